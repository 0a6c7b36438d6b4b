// A finger slot's call, the user's own call and the code line, as tables.

#include "HandCode.h"

#include <QTest>

using namespace fingers;

// Checks, in tables and short sequences, how a slot turns a classifier's finding and the user's
// own call into its shown lines, letter and advice, and how five slots make up a code. The tables
// go through a helper that brings a fresh slot to a wanted step by startWork and then finish or
// fail, and sets the user's call last. The other slot tests drive the slot directly, where the
// order of the work or the finer values of a finding matter. Findings are written out by hand, so
// no picture is classified.
Q_DECLARE_METATYPE(fingers::Call)

namespace {

// Nothing starts no work, Busy starts it and leaves it open, and the other three end it: Found
// with a finding that has a print, NoPrint with one that has none, Failed with a reason in place
// of a finding. The call given along with a step therefore matters only for Found and NoPrint.
enum class Step { Nothing, Busy, Found, NoPrint, Failed };

// A slot brought to `step` with the classifier finding `call`, then the user's `own` call.
SlotState slotAt(Step step, Call call, std::optional<Call> own = std::nullopt)
{
    SlotState slot;
    if (step != Step::Nothing) {
        // finish and fail want this number back and refuse one that newer work has overtaken, so
        // it is held until the work ends.
        const int generation = slot.startWork(true);
        if (step == Step::Found)
            slot.finish(generation, {call, 0.9, 1, 1, true});
        else if (step == Step::NoPrint)
            slot.finish(generation, {call, 0.9, 0, 0, false});
        else if (step == Step::Failed)
            slot.fail(generation, QStringLiteral("文件是空的"));
    }
    // This comes after the work because startWork(true) stands for a new picture and drops a
    // user's call set earlier.
    slot.setUsersCall(own);
    return slot;
}

} // namespace

// The macro specialises a Qt template at global scope, so it has to wait until the anonymous
// namespace that holds Step is closed.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(std::optional<fingers::Call>)

class SlotStateTest : public QObject {
    Q_OBJECT

private slots:
    // Advice is expected just where work has ended without a letter: an arch, an unsure call, no
    // print, or a failure. An empty or busy slot shows '?' as well but has nothing to advise yet.
    void callAndLetter_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<Call>("found");
        QTest::addColumn<std::optional<Call>>("own");
        QTest::addColumn<QString>("callLine");
        QTest::addColumn<QString>("confidence");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<bool>("advises");

        // A row's values must have exactly their column's type, so the missing call is a typed
        // empty optional; a bare std::nullopt would not match the column.
        const std::optional<Call> none;
        QTest::newRow("empty") << Step::Nothing << Call::Whorl << none << "还没有图片"
                               << "" << QChar('?') << false;
        QTest::newRow("busy") << Step::Busy << Call::Whorl << none << "正在识别…"
                              << "" << QChar('?') << false;
        QTest::newRow("whorl") << Step::Found << Call::Whorl << none << "斗 (o)"
                               << "很有把握" << QChar('o') << false;
        QTest::newRow("loop") << Step::Found << Call::Loop << none << "簸箕 (x)"
                              << "很有把握" << QChar('x') << false;
        // An arch is a confident finding and still gives '?', since the code knows only o and x.
        QTest::newRow("arch") << Step::Found << Call::Arch << none << "弓形纹"
                              << "很有把握" << QChar('?') << true;
        // The finding carries the same 0.9 as the rows above, yet the line reads 没把握: an unsure
        // call outweighs the number.
        QTest::newRow("unsure") << Step::Found << Call::Unsure << none << "无法判断"
                                << "没把握" << QChar('?') << true;
        // Without a print the finding's whorl and its 0.9 must both be ignored, hence no letter
        // and an empty confidence line.
        QTest::newRow("no print") << Step::NoPrint << Call::Whorl << none << "无法判断"
                                  << "" << QChar('?') << true;
        QTest::newRow("failed") << Step::Failed << Call::Whorl << none << "无法识别"
                                << "" << QChar('?') << true;
        const std::optional<Call> whorl = Call::Whorl, loop = Call::Loop, arch = Call::Arch;
        QTest::newRow("own over unsure") << Step::Found << Call::Unsure << loop << "簸箕 (x)"
                                         << "由你自己判定" << QChar('x') << false;
        QTest::newRow("own over whorl") << Step::Found << Call::Whorl << loop << "簸箕 (x)"
                                        << "由你自己判定" << QChar('x') << false;
        // The user's call counts at once and hides the busy line; it waits for neither a result
        // nor, in the next row, a picture.
        QTest::newRow("own while busy") << Step::Busy << Call::Whorl << whorl << "斗 (o)"
                                        << "由你自己判定" << QChar('o') << false;
        QTest::newRow("own without picture") << Step::Nothing << Call::Whorl << whorl << "斗 (o)"
                                             << "由你自己判定" << QChar('o') << false;
        // Only a whorl or a loop can be set by hand. The arch is not taken, so the found loop
        // stays along with the classifier's own confidence words.
        QTest::newRow("own arch refused") << Step::Found << Call::Loop << arch << "簸箕 (x)"
                                          << "很有把握" << QChar('x') << false;
    }

    void callAndLetter()
    {
        QFETCH(Step, step);
        QFETCH(Call, found);
        QFETCH(std::optional<Call>, own);
        const SlotState slot = slotAt(step, found, own);
        QFETCH(QString, callLine);
        QFETCH(QString, confidence);
        QFETCH(QChar, letter);
        QFETCH(bool, advises);
        QCOMPARE(slot.callLine(), callLine);
        QCOMPARE(slot.confidenceLine(), confidence);
        QCOMPARE(slot.letter(), letter);
        // Only whether there is advice is compared here; its wording is checked by the tests
        // below.
        QCOMPARE(!slot.advice().isEmpty(), advises);
    }

    // The advice for a doubtful finger names what the overlay found.
    void adviceCountsTheOverlaysPoints()
    {
        SlotState slot;
        // The third value counts the centres and the fourth the triangles, while the advice names
        // the triangles first. The counts differ, 2 and 1, so that swapping them would fail.
        slot.finish(slot.startWork(true), {Call::Unsure, 0.4, 2, 1, true});
        QVERIFY2(slot.advice().contains(QStringLiteral("找到 1 个三角（蓝色）、2 个中心（红色）")),
                 qPrintable(slot.advice()));
    }

    // A sure call on a card that lay turned says it was read turned upright, until the
    // user makes the call their own.
    void cardReadTurnedSaysSo()
    {
        SlotState slot;
        Finding turned{Call::Loop, 0.95, 1, 1, true};
        // Three quarter turns come out as 90 degrees anticlockwise, not 270 clockwise, and the
        // remedy named is one press of 右转.
        turned.readTurned = 3;
        slot.finish(slot.startWork(true), turned);
        QVERIFY2(slot.advice().contains(QStringLiteral("逆时针转了 90 度")) &&
                     slot.advice().contains(QStringLiteral("右转")),
                 qPrintable(slot.advice()));
        slot.setUsersCall(Call::Whorl);
        QVERIFY(slot.advice().isEmpty());
    }

    // A doubtful photo whose ridges lie only a few pixels apart asks for a closer photo
    // before the advice to judge by eye, and a grey one that may be a scan for a finer scan
    // as well; a sure call, or a larger photo, does not.
    void closerPhotoAskedForWhenRidgesAreSmall_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<double>("ridgePeriod");
        QTest::addColumn<bool>("mayBeScan");
        QTest::addColumn<QString>("asked");
        const QString closer = QStringLiteral("请移近重拍");
        const QString finerScan = QStringLiteral("请用 500 dpi 以上重新扫描");
        QTest::newRow("unsure, small photo") << Call::Unsure << 5.4 << false << closer;
        // Together with the 8.0 row this pins the limit: 7.9 still asks for a closer photo, 8.0 no
        // longer does.
        QTest::newRow("arch, small photo") << Call::Arch << 7.9 << false << closer;
        QTest::newRow("unsure, small grey picture") << Call::Unsure << 4.6 << true << finerScan;
        QTest::newRow("unsure, large photo") << Call::Unsure << 8.0 << false << QString();
        // A period of 0.0 lies below the limit but must not count as small ridges, so nothing is
        // asked even though the picture may be a scan.
        QTest::newRow("unsure, card") << Call::Unsure << 0.0 << true << QString();
        QTest::newRow("loop, small photo") << Call::Loop << 5.4 << false << QString();
    }

    void closerPhotoAskedForWhenRidgesAreSmall()
    {
        QFETCH(Call, call);
        QFETCH(double, ridgePeriod);
        QFETCH(bool, mayBeScan);
        QFETCH(QString, asked);
        SlotState slot;
        // The confidence is 0.6 in every row, so the differences come from the call, the ridge
        // period and the scan flag alone.
        slot.finish(slot.startWork(true), {call, 0.6, 1, 1, true, ridgePeriod, mayBeScan});
        const QString advice = slot.advice();
        // Rows that ask for nothing look for 个像素, the words that go with the measured distance, so
        // a request worded differently from both texts in the table is caught too.
        QVERIFY2(asked.isEmpty() ? !advice.contains(QStringLiteral("个像素"))
                                 : advice.contains(asked),
                 qPrintable(advice));
        if (!asked.isEmpty()) {
            // The advice gives the distance in whole pixels: 5.4 and 4.6 both read 约 5 个像素, and
            // 7.9 reads 约 8 个像素.
            QVERIFY2(advice.contains(QStringLiteral("约 %1 个像素").arg(qRound(ridgePeriod))),
                     qPrintable(advice));
            QVERIFY(advice.contains(QStringLiteral("用眼睛判断")));
        }
    }

    // A result of older work is dropped: the slot shows only the latest picture's.
    void olderWorkIsIgnored()
    {
        SlotState slot;
        const int first = slot.startWork(true);
        const int second = slot.startWork(true);
        // The older number is refused while the second work is still open, and the refusal must
        // not end the busy state.
        QVERIFY(!slot.finish(first, {Call::Whorl, 0.99, 2, 2, true}));
        QCOMPARE(slot.pictureState(), PictureState::Busy);
        QVERIFY(slot.fail(second, QStringLiteral("文件是空的")));
        // Tried again once the slot is no longer busy: it is the number that decides, not whether
        // work is open. Had it been taken, the letter would be 'o' instead of '?'.
        QVERIFY(!slot.finish(first, {Call::Whorl, 0.99, 2, 2, true}));
        QCOMPARE(slot.pictureState(), PictureState::Failed);
        QCOMPARE(slot.letter(), QChar('?'));
    }

    // A new picture drops the user's call; a turn or a box on the same one keeps it.
    void usersCallAcrossWork()
    {
        SlotState slot;
        slot.finish(slot.startWork(true), {Call::Unsure, 0.4, 0, 0, true});
        slot.setUsersCall(Call::Whorl);
        // A sure loop arrives for the same picture, but the letter stays the user's 'o'.
        slot.finish(slot.startWork(false), {Call::Loop, 0.9, 1, 1, true});
        QCOMPARE(slot.letter(), QChar('o'));
        QVERIFY(slot.isUsersOwn());
        // The same finding as before, now for a new picture: the user's whorl is gone and the
        // loop's 'x' shows.
        slot.finish(slot.startWork(true), {Call::Loop, 0.9, 1, 1, true});
        QCOMPARE(slot.letter(), QChar('x'));
        QVERIFY(!slot.isUsersOwn());
    }

    // Both input strings hold one character per finger, in the order of the code. The code is
    // complete once no '?' is left, whether the letters were found or set by hand.
    void codeLine_data()
    {
        QTest::addColumn<QString>("found"); // per finger: o x a(rch) u(nsure) -(empty)
        QTest::addColumn<QString>("own");   // per finger: o x or . for none
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("complete");

        QTest::newRow("nothing yet") << "-----"
                                     << "....."
                                     << "?????" << false;
        QTest::newRow("all found") << "oxxoo"
                                   << "....."
                                   << "oxxoo" << true;
        QTest::newRow("one unsure") << "oxxuo"
                                    << "....."
                                    << "oxx?o" << false;
        QTest::newRow("unsure set by hand") << "oxxuo"
                                            << "...x."
                                            << "oxxxo" << true;
        QTest::newRow("arch set by hand") << "axxoo"
                                          << "o...."
                                          << "oxxoo" << true;
        QTest::newRow("one empty") << "oxxo-"
                                   << "....."
                                   << "oxxo?" << false;
        QTest::newRow("all by hand") << "-----"
                                     << "xoxox"
                                     << "xoxox" << true;
        QTest::newRow("hand overrides found") << "ooooo"
                                              << "xxxxx"
                                              << "xxxxx" << true;
    }

    void codeLine()
    {
        QFETCH(QString, found);
        QFETCH(QString, own);
        Hand hand;
        for (int finger = 0; finger < FingerCount; ++finger) {
            // The strings are indexed without a check, so a new row needs FingerCount characters
            // in both `found` and `own`.
            const QChar f = found[finger];
            const Call call = f == u'o'   ? Call::Whorl
                              : f == u'x' ? Call::Loop
                              : f == u'a' ? Call::Arch
                                          : Call::Unsure;
            const QChar o = own[finger];
            const std::optional<Call> users = o == u'o'   ? std::optional(Call::Whorl)
                                              : o == u'x' ? std::optional(Call::Loop)
                                                          : std::nullopt;
            // A '-' has become Unsure above, but slotAt ignores the call for Step::Nothing, so the
            // slot really stays empty.
            hand[std::size_t(finger)] =
                slotAt(f == u'-' ? Step::Nothing : Step::Found, call, users);
        }
        QFETCH(QString, code);
        QFETCH(bool, complete);
        QCOMPARE(handCode(hand), code);
        // Run on the expected text, which the line before has shown to equal the hand's code.
        QCOMPARE(isCompleteCode(code), complete);
    }

    // Complete means exactly five characters, each a small o or x. The rows break one condition at
    // a time: the length by one either way, a capital, a '?', and no text at all.
    void completeCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("complete");
        QTest::newRow("five") << "oxoxo" << true;
        QTest::newRow("four") << "oxox" << false;
        QTest::newRow("six") << "oxoxox" << false;
        QTest::newRow("capital") << "oxoXo" << false;
        QTest::newRow("question") << "ox?xo" << false;
        QTest::newRow("empty") << "" << false;
    }

    void completeCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, complete);
        QCOMPARE(isCompleteCode(code), complete);
    }
};

// Runs without an application object, which suffices as these tests use no widgets and no event
// loop.
QTEST_APPLESS_MAIN(SlotStateTest)
#include "tst_fingers_slot_state.moc"
