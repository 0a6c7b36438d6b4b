/*
 * Carries one finger's call through the stages Empty, Busy, Ready and Failed and words it for the
 * slot. startWork opens a piece of work and hands out its number; finish or fail closes it with
 * that same number. The user's own call is stored beside the finding, not over it, so taking it
 * back brings the classifier's answer up again without a new reading.
 */
#include "SlotState.h"

#include "SmallPhoto.h"

namespace fingers {
namespace {

// For a card read turned upright: which way it lay, and the button that stands it upright.
QString turnedAdvice(int quarters)
{
    switch (quarters) {
    case 1:
        return QStringLiteral("指纹似乎顺时针转了 90 度，已按转正后的方向判断；"
                              "按“↺ 左转”可把图片转正。");
    case 2:
        return QStringLiteral("指纹似乎倒过来了，已按转正后的方向判断；"
                              "按两次“右转 ↻”可把图片转正。");
    // Three quarter turns clockwise lie the same as one anticlockwise, so a single right turn
    // mends it.
    case 3:
        return QStringLiteral("指纹似乎逆时针转了 90 度，已按转正后的方向判断；"
                              "按“右转 ↻”可把图片转正。");
    default:
        return {};
    }
}

} // namespace

int SlotState::startWork(bool newPicture)
{
    if (newPicture)
        m_usersCall.reset();
    m_state = PictureState::Busy;
    m_finding = {};
    m_failure.clear();
    // Counted up before it is returned, so the first work is 1. A picture turned while work 1 runs
    // starts work 2: finish(1, …) then returns false and finish(2, …) is taken.
    return ++m_generation;
}

bool SlotState::finish(int generation, const Finding &finding)
{
    // The Busy test lets a generation settle once: a second finish or fail with the same number
    // changes nothing.
    if (generation != m_generation || m_state != PictureState::Busy)
        return false;
    m_state = PictureState::Ready;
    m_finding = finding;
    return true;
}

bool SlotState::fail(int generation, const QString &reason)
{
    if (generation != m_generation || m_state != PictureState::Busy)
        return false;
    m_state = PictureState::Failed;
    m_failure = reason;
    return true;
}

void SlotState::setUsersCall(std::optional<Call> call)
{
    // Arch and Unsure are dropped and an earlier call stays; nullopt passes this test and clears
    // it.
    if (call && *call != Call::Whorl && *call != Call::Loop)
        return;
    m_usersCall = call;
}

Call SlotState::call() const
{
    if (m_usersCall)
        return *m_usersCall;
    if (m_state == PictureState::Ready && m_finding.printFound)
        return m_finding.call;
    return Call::Unsure;
}

QString SlotState::callLine() const
{
    if (m_usersCall)
        return callText(*m_usersCall);
    switch (m_state) {
    case PictureState::Empty:
        return QStringLiteral("还没有图片");
    case PictureState::Busy:
        return QStringLiteral("正在识别…");
    case PictureState::Failed:
        return QStringLiteral("无法识别");
    case PictureState::Ready:
        break;
    }
    return callText(call());
}

QString SlotState::confidenceLine() const
{
    if (m_usersCall)
        return QStringLiteral("由你自己判定");
    if (m_state != PictureState::Ready || !m_finding.printFound)
        return {};
    if (m_finding.call == Call::Unsure)
        return QStringLiteral("没把握");
    return confidenceWords(m_finding.confidence);
}

QString SlotState::advice() const
{
    if (m_state == PictureState::Failed)
        return m_failure;
    if (m_state != PictureState::Ready)
        return {};
    // Tested before the user's call, so this advice stays even when the user has judged the
    // finger.
    if (!m_finding.printFound)
        return QStringLiteral("图片中没有找到指纹。请拍得更近、更清楚，或框出指尖。");
    if (m_usersCall)
        return {};
    if (m_finding.call != Call::Arch && m_finding.call != Call::Unsure)
        return turnedAdvice(m_finding.readTurned);
    // The plea for a closer photo leaves room for only the rule itself beside it: the slot
    // has five lines for its advice.
    if (classify::tooSmallInFrame(m_finding.ridgePeriod))
        return (m_finding.mayBeScan
                    ? QStringLiteral("指纹在图片里太小，纹线只隔约 %1 个像素：请用 500 dpi "
                                     "以上重新扫描，或移近重拍。")
                    : QStringLiteral("指尖在照片里太小，纹线只隔约 %1 个像素：请移近重拍，"
                                     "让指尖占画面一半以上。"))
                   .arg(classify::ridgePixels(m_finding.ridgePeriod)) +
               QStringLiteral("也可用眼睛判断：簸箕有 1 个三角，斗有 2 个，弓形纹没有。");
    return QStringLiteral("请用眼睛判断：簸箕有 1 个三角，斗有 2 个，弓形纹没有。"
                          "图中找到 %1 个三角（蓝色）、%2 个中心（红色）。"
                          "判断后点“定为斗”或“定为簸箕”。")
        .arg(m_finding.deltas)
        .arg(m_finding.cores);
}

} // namespace fingers
