/*
 * Joins the slots' letters in array order and tests the result: a single '?' or a wrong length
 * makes a code incomplete.
 */
#include "HandCode.h"

namespace fingers {

QString handCode(const Hand &hand)
{
    QString code;
    for (const SlotState &slot : hand)
        code += slot.letter();
    return code;
}

bool isCompleteCode(const QString &code)
{
    if (code.size() != FingerCount)
        return false;
    for (QChar letter : code)
        if (letter != u'o' && letter != u'x')
            return false;
    return true;
}

} // namespace fingers
