// What must not change a print's call. The analysis finds its own scale: a labelled 500 ppi
// print enlarged to the size of a 12-megapixel fingertip photo, or shrunk like a coarse scan,
// gets the same call, and its cores come back where they are in that picture's own pixels.
// And a print seen in a mirror (a left hand's loop is a right hand's seen so) gets the same
// call with the same confidence, and so does a card scanned sideways or upside down: its field
// is turned back upright first, and so does a phone photo of a card held upside down.
// Skipped (77) without the labelled prints.

#include "ClassifierRun.h"
#include "PatternModel.h"
#include "PictureEvidence.h"
#include "PrintAnalysis.h"
#include "TurnModel.h"

#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

using classify::Pattern;

class SameCallTest : public QObject {
    Q_OBJECT

private slots:
    void resizedPrintKeepsItsCall_data();
    void resizedPrintKeepsItsCall();
    void mirroredPrintKeepsItsCall_data();
    void mirroredPrintKeepsItsCall();
    void turnedFieldIsTheTurnedCardsField_data();
    void turnedFieldIsTheTurnedCardsField();
    void turnedCardKeepsItsCall_data();
    void turnedCardKeepsItsCall();
    void photographedCardUpsideDownKeepsItsCall_data();
    void photographedCardUpsideDownKeepsItsCall();

private:
    static cv::Mat print(const QString &file);
};

cv::Mat SameCallTest::print(const QString &file)
{
    return cv::imread((fingerprintsDir() + "/" + file).toStdString(), cv::IMREAD_GRAYSCALE);
}

void SameCallTest::resizedPrintKeepsItsCall_data()
{
    QTest::addColumn<QString>("print");
    QTest::addColumn<double>("factor");
    for (const char *print : {"s0024861.png", "s0025609.png", "s0025113.png"}) {
        QTest::addRow("%s shrunk to a coarse scan", print) << print << 0.6;
        QTest::addRow("%s enlarged to a phone photo", print) << print << 4.5;
    }
}

void SameCallTest::resizedPrintKeepsItsCall()
{
    QFETCH(QString, print);
    QFETCH(double, factor);
    const cv::Mat original = SameCallTest::print(print);
    QVERIFY(!original.empty());
    cv::Mat resized;
    cv::resize(original, resized, {}, factor, factor,
               factor < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);

    const classify::PrintAnalysis before = classify::analysePrint(original);
    const classify::PrintAnalysis after = classify::analysePrint(resized);
    QVERIFY(before.pattern != Pattern::Unsure);
    QCOMPARE(after.pattern, before.pattern);
    QCOMPARE(after.foreground.size(), resized.size());
    QCOMPARE(after.cores.size(), before.cores.size());
    // A core may move by a cell or two of the analysis, no more.
    const double tolerance = 2.5 * before.cellSize * factor;
    for (size_t i = 0; i < before.cores.size(); ++i)
        QVERIFY2(cv::norm(after.cores[i] - before.cores[i] * factor) < tolerance,
                 qPrintable(QString("core %1 moved from (%2, %3) to (%4, %5)")
                                .arg(i)
                                .arg(before.cores[i].x * factor)
                                .arg(before.cores[i].y * factor)
                                .arg(after.cores[i].x)
                                .arg(after.cores[i].y)));
}

namespace {

// One row per labelled print.
void printRows(std::initializer_list<const char *> files)
{
    QTest::addColumn<QString>("file");
    for (const char *file : files)
        QTest::newRow(file) << file;
}

} // namespace

void SameCallTest::mirroredPrintKeepsItsCall_data()
{
    // A whorl, a left and a right loop, a tented arch, and prints the network is least sure of.
    printRows({"s0025181.png", "s0026969.png", "s0024355.png", "s0024367.png", "s0026041.png",
               "s0025609.png"});
}

void SameCallTest::mirroredPrintKeepsItsCall()
{
    QFETCH(QString, file);
    const cv::Mat original = print(file);
    QVERIFY(!original.empty());
    cv::Mat mirrored;
    cv::flip(original, mirrored, 1);
    const classify::PrintAnalysis own = classify::analysePrint(original);
    const classify::PrintAnalysis seen = classify::analysePrint(mirrored);
    QVERIFY(own.confidence > 0);
    QCOMPARE(seen.pattern, own.pattern);
    QVERIFY2(std::abs(seen.confidence - own.confidence) < 1e-3,
             qPrintable(QString("%1 against %2").arg(seen.confidence).arg(own.confidence)));
}

namespace {

cv::Mat turnedBy(const cv::Mat &picture, int quarters)
{
    static const cv::RotateFlags clockwise[] = {cv::ROTATE_90_CLOCKWISE, cv::ROTATE_180,
                                                cv::ROTATE_90_COUNTERCLOCKWISE};
    cv::Mat turned;
    cv::rotate(picture, turned, clockwise[quarters - 1]);
    return turned;
}

void turns(std::initializer_list<const char *> files)
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("quarters"); // clockwise
    for (const char *file : files)
        for (int quarters = 1; quarters <= 3; ++quarters)
            QTest::addRow("%s turned by %d°", file, 90 * quarters) << file << quarters;
}

cv::Mat cardField(const cv::Mat &picture)
{
    const classify::PictureEvidence seen = classify::examinePicture(picture);
    return classify::patternField(seen.evidence, classify::fieldGrid(classify::Network::Card));
}

} // namespace

void SameCallTest::turnedFieldIsTheTurnedCardsField_data()
{
    // Clear prints: a faint one's noisy blocks change with how its cells fall.
    turns({"s0025181.png", "s0026969.png", "s0024355.png", "s0026907.png"});
}

// Turning the field is what turning the card does to it, block by block, angles included,
// but for how the card's cells fall.
void SameCallTest::turnedFieldIsTheTurnedCardsField()
{
    QFETCH(QString, file);
    QFETCH(int, quarters);
    const cv::Mat original = print(file);
    QVERIFY(!original.empty());
    const cv::Mat expected = classify::turnedField(cardField(original), quarters);
    const cv::Mat measured = cardField(turnedBy(original, quarters));
    QVERIFY(!expected.empty() && !measured.empty());
    // The field's doubled-angle channels: a wrong turn or a wrong sign leaves them far apart.
    const int angles = 2 * expected.size[2] * expected.size[3];
    const cv::Mat a = expected.reshape(1, 1).colRange(0, angles);
    const cv::Mat b = measured.reshape(1, 1).colRange(0, angles);
    const double agreement = a.dot(b) / (cv::norm(a) * cv::norm(b));
    QVERIFY2(agreement > 0.9, qPrintable(QString::number(agreement)));
    // Quarters count round: turning back is turning on, and two half turns lose nothing.
    QCOMPARE(cv::norm(classify::turnedField(measured, -quarters),
                      classify::turnedField(measured, 4 - quarters), cv::NORM_INF),
             0.0);
    QCOMPARE(cv::norm(classify::turnedField(classify::turnedField(measured, 2), 2), measured,
                      cv::NORM_INF),
             0.0);
}

void SameCallTest::turnedCardKeepsItsCall_data()
{
    // A whorl, a left and a right loop, a plain and a faint tented arch.
    turns({"s0025181.png", "s0026969.png", "s0024355.png", "s0026907.png", "s0024367.png"});
}

void SameCallTest::turnedCardKeepsItsCall()
{
    QFETCH(QString, file);
    QFETCH(int, quarters);
    const cv::Mat original = print(file);
    QVERIFY(!original.empty());
    const classify::PrintAnalysis own = classify::analysePrint(original);
    const classify::PrintAnalysis seen = classify::analysePrint(turnedBy(original, quarters));
    QCOMPARE(seen.pattern, own.pattern);
    QCOMPARE(own.readTurned, 0);
    QCOMPARE(seen.readTurned, quarters);
}

void SameCallTest::photographedCardUpsideDownKeepsItsCall_data()
{
    // Loops of both slants that were called whorl so.
    printRows({"s0026809.png", "s0026865.png", "s0025119.png"});
}

// A phone photo of a card is read as a photo, by its fingertip, which the fingertip finder
// may stand on its head when no finger shows.
void SameCallTest::photographedCardUpsideDownKeepsItsCall()
{
    QFETCH(QString, file);
    const cv::Mat original = print(file);
    QVERIFY(!original.empty());
    cv::Mat photo;
    cv::resize(turnedBy(original, 2), photo, {}, 2.5, 2.5, cv::INTER_CUBIC);
    cv::GaussianBlur(photo, photo, {}, 1.2);
    const classify::PrintAnalysis own = classify::analysePrint(original);
    const classify::PrintAnalysis seen = classify::analysePrint(photo);
    QCOMPARE(own.pattern, Pattern::Loop);
    QCOMPARE(seen.pattern, own.pattern);
    QCOMPARE(seen.readTurned, 0); // the turn is the fingertip finder's view's, not the photo's
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    SameCallTest test;
    return execWithPrints(test, argc, argv);
}

#include "tst_classify_same_call.moc"
