/*
 * Turns a call or a confidence into the words and the code letter for a slot; a call without a
 * case of its own gets the undecided answer after the switch.
 */
#include "FingerCall.h"

#include "ConfidenceSteps.h"

namespace fingers {

QString callText(Call call)
{
    switch (call) {
    case Call::Whorl:
        return QStringLiteral("斗 (o)");
    case Call::Loop:
        return QStringLiteral("簸箕 (x)");
    case Call::Arch:
        return QStringLiteral("弓形纹");
    case Call::Unsure:
        break;
    }
    return QStringLiteral("无法判断");
}

QChar codeLetter(Call call)
{
    switch (call) {
    case Call::Whorl:
        return u'o';
    case Call::Loop:
        return u'x';
    case Call::Arch:
    case Call::Unsure:
        break;
    }
    return u'?';
}

QString confidenceWords(double confidence)
{
    // Tested from the higher threshold down, because a confidence that reaches SureFrom would pass
    // the second test as well.
    if (confidence >= classify::SureFrom)
        return QStringLiteral("很有把握");
    if (confidence >= classify::FairlySureFrom)
        return QStringLiteral("比较有把握");
    return QStringLiteral("没把握");
}

} // namespace fingers
