// Photos rather than cards: the renderer lays the whole print on the finger and the whole
// fingertip in the frame, photo-like pictures rendered from labelled prints keep the
// print's call, the fingertip finder finds the fingertip where the renderer put it and at
// its ridge spacing, pictures with no print in them say so, and cards are read by the
// network trained on cards. Skipped (77) without the labelled prints.

#include "CameraPicture.h"
#include "ClassifierRun.h"
#include "Fingertip.h"
#include "PatternField.h"
#include "PatternModel.h"
#include "PhotoRenderer.h"
#include "PictureEvidence.h"
#include "PrintAnalysis.h"

#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>

using classify::Pattern;
namespace render = classify::render;

Q_DECLARE_METATYPE(cv::Mat)

namespace {

cv::Mat loadPrint(const QString &print)
{
    return cv::imread((fingerprintsDir() + '/' + print).toStdString(), cv::IMREAD_GRAYSCALE);
}

render::PhotoStyle style(bool phone, unsigned seed)
{
    std::mt19937 random(seed);
    return phone ? render::randomPhoneStyle(random) : render::randomPhotoStyle(random);
}

cv::Mat grey(const cv::Mat &colour)
{
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

// A photo rendered from a labelled print, and the fingertip the finder takes from it.
struct FoundFingertip {
    render::PhotoStyle style;
    render::RenderedPhoto photo;
    classify::Fingertip tip;
};

FoundFingertip findRenderedFingertip(const QString &print, bool phone, unsigned seed)
{
    FoundFingertip found;
    found.style = style(phone, seed);
    found.photo = render::renderPhoto(loadPrint(print), found.style);
    found.tip = classify::findFingertip(grey(found.photo.picture()));
    return found;
}

// Clouds: the same random field summed at halving sizes, like a plasma fractal.
cv::Mat cloudPicture()
{
    cv::RNG rng(1);
    cv::Mat cloud = cv::Mat::zeros(900, 1200, CV_32F);
    for (int cells = 3, weight = 64; cells <= 600; cells *= 2, weight /= 2) {
        cv::Mat coarse(cells * 3 / 4 + 1, cells, CV_32F), smooth;
        rng.fill(coarse, cv::RNG::NORMAL, 0, std::max(weight, 1));
        cv::resize(coarse, smooth, cloud.size(), 0, 0, cv::INTER_CUBIC);
        cloud += smooth;
    }
    cv::Mat bytes;
    cv::normalize(cloud, cloud, 0, 255, cv::NORM_MINMAX);
    cloud.convertTo(bytes, CV_8U);
    return bytes;
}

// A plain skin-coloured picture as a camera saves it: faint noise, JPEG.
cv::Mat plainSkinPicture()
{
    cv::Mat skin(900, 1200, CV_8UC3, cv::Scalar(150, 180, 225));
    cv::Mat noise(skin.size(), CV_8UC3);
    cv::RNG(2).fill(noise, cv::RNG::NORMAL, 0, 3);
    skin += noise;
    std::vector<uchar> coded;
    cv::imencode(".jpg", skin, coded, {cv::IMWRITE_JPEG_QUALITY, 85});
    return grey(cv::imdecode(coded, cv::IMREAD_COLOR));
}

} // namespace

class PhotosTest : public QObject {
    Q_OBJECT

private slots:
    void reliefTakesTheWholePrint_data();
    void reliefTakesTheWholePrint();
    void printIsInsideTheFrame_data();
    void printIsInsideTheFrame();
    void renderedPhotoKeepsItsCall_data();
    void renderedPhotoKeepsItsCall();
    void fingertipIsFoundWhereItWasPut_data();
    void fingertipIsFoundWhereItWasPut();
    void viewIsTurnedTipUp_data();
    void viewIsTurnedTipUp();
    void enlargedTurnedCardKeepsItsCall_data();
    void enlargedTurnedCardKeepsItsCall();
    void cardIsTakenAsItIs();
    void cardIsReadByTheCardNetwork_data();
    void cardIsReadByTheCardNetwork();
    void smallPhotoIsSearchedAsAPhoto_data();
    void smallPhotoIsSearchedAsAPhoto();
    void smallFrameAsksForACloserPhoto_data();
    void smallFrameAsksForACloserPhoto();
    void lowResolutionScanAsksForAFinerScan_data();
    void lowResolutionScanAsksForAFinerScan();
    void unsureCallIsUnderTheThreshold_data();
    void unsureCallIsUnderTheThreshold();
    void pictureWithoutPrintSaysSo_data();
    void pictureWithoutPrintSaysSo();
};

// Faintly inked cards once gave a strip of card line or border
// for the print, and the photo showed a thin finger with no print on it.
void PhotosTest::reliefTakesTheWholePrint_data()
{
    QTest::addColumn<QString>("print");
    for (const char *print : {"s0025699.png", "s0026141.png", "s0025979.png", "s0026969.png"})
        QTest::newRow(print) << print;
}

void PhotosTest::reliefTakesTheWholePrint()
{
    QFETCH(QString, print);
    const cv::Mat card = loadPrint(print);
    const render::PrintRelief relief = render::printRelief(card);
    // A print covers a third to two thirds of its card's box, and is wider than a stroke.
    QVERIFY2(cv::countNonZero(relief.area) > 0.2 * card.total(),
             qPrintable(QString("print area %1 of %2 pixels")
                            .arg(cv::countNonZero(relief.area))
                            .arg(card.total())));
    QVERIFY(relief.bounds.width > card.cols / 4 && relief.bounds.height > card.rows / 4);
}

// Turned far, filling half the frame, placed off centre: the print stays in sight.
void PhotosTest::printIsInsideTheFrame_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 24; ++seed)
        QTest::addRow("%s %u", seed % 4 ? "fingertip" : "phone style", seed)
            << (seed % 4 == 0) << seed;
}

void PhotosTest::printIsInsideTheFrame()
{
    QFETCH(bool, phone);
    QFETCH(unsigned, seed);
    render::PhotoStyle photoStyle = style(phone, seed);
    photoStyle.fingertipShare = 0.5;
    photoStyle.place = {seed % 2 ? 0.35 : 0.65, seed % 3 ? 0.65 : 0.35};
    const cv::Mat card = loadPrint("s0026969.png");
    const render::PrintRelief relief = render::printRelief(card);
    const render::RenderedPhoto photo = render::renderPhoto(relief, photoStyle);
    const cv::Rect frame({}, photo.printArea.size());
    int seen = 0, inFrame = 0;
    for (int y = 0; y < card.rows; y += 8)
        for (int x = 0; x < card.cols; x += 8) {
            cv::Point2d placed;
            if (!relief.area.at<uchar>(y, x) || !photo.toPicture({double(x), double(y)}, placed))
                continue;
            ++seen;
            inFrame += frame.contains(placed);
        }
    QVERIFY(seen > 0);
    QVERIFY2(inFrame == seen,
             qPrintable(QString("%1 of %2 print points in the frame").arg(inFrame).arg(seen)));
}

void PhotosTest::renderedPhotoKeepsItsCall_data()
{
    QTest::addColumn<QString>("print");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<unsigned>("seed");
    // On lit relief the network is often unsure; it must never name another pattern.
    QTest::addColumn<bool>("mayBeUnsure");
    QTest::newRow("loop, fingertip turned over") << "s0026969.png" << false << 1u << true;
    QTest::newRow("loop, phone style") << "s0026969.png" << true << 1u << false;
    QTest::newRow("other loop, phone style") << "s0024355.png" << true << 1u << false;
}

void PhotosTest::renderedPhotoKeepsItsCall()
{
    QFETCH(QString, print);
    QFETCH(bool, phone);
    QFETCH(unsigned, seed);
    QFETCH(bool, mayBeUnsure);
    const cv::Mat card = loadPrint(print);
    QVERIFY(!card.empty());
    const render::PhotoStyle photoStyle = style(phone, seed);
    const render::RenderedPhoto photo = render::renderPhoto(card, photoStyle);
    const classify::PrintAnalysis before = classify::analysePrint(card);
    const classify::PrintAnalysis after = classify::analysePrint(grey(photo.picture()));
    QVERIFY(before.pattern != Pattern::Unsure);
    // The photo's ridge spacing is reported in its pixels (the window asks for a closer photo
    // when it is small); a card has none.
    QCOMPARE(before.ridgePeriod, 0.0);
    const double expected = 11 * photoStyle.enlargement;
    QVERIFY2(
        std::abs(after.ridgePeriod - expected) < 0.3 * expected,
        qPrintable(
            QString("ridge period %1, expected about %2").arg(after.ridgePeriod).arg(expected)));
    if (mayBeUnsure && after.pattern == Pattern::Unsure)
        return;
    QCOMPARE(after.pattern, before.pattern);
    // Its cores come back in the picture's pixels where the renderer put the card's cores.
    // On lit relief the field still gives a core away from the loop's own.
    QEXPECT_FAIL("loop, fingertip turned over", "a core found off the print's own on relief",
                 Abort);
    for (const cv::Point2f &core : after.cores) {
        double nearest = HUGE_VAL;
        for (const cv::Point2f &cardCore : before.cores) {
            cv::Point2d placed;
            if (photo.toPicture(cardCore, placed))
                nearest = std::min(nearest, cv::norm(cv::Point2d(core) - placed));
        }
        QVERIFY2(nearest < 4 * after.cellSize,
                 qPrintable(QString("a core %1 pixels from the print's").arg(nearest)));
    }
}

void PhotosTest::fingertipIsFoundWhereItWasPut_data()
{
    QTest::addColumn<QString>("print");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<unsigned>("seed");
    for (const char *print : {"s0026969.png", "s0025181.png", "s0026041.png"})
        for (const unsigned seed : {1u, 2u})
            for (const bool phone : {false, true})
                QTest::addRow("%s %s %u", print, phone ? "phone style" : "fingertip", seed)
                    << print << phone << seed;
}

// A card enlarged twice and turned, on white: once its print area was found as a sliver at
// the edge and it was called an arch with confidence.
void PhotosTest::enlargedTurnedCardKeepsItsCall_data()
{
    QTest::addColumn<QString>("print");
    for (const char *print : {"s0026969.png", "s0025181.png", "s0025609.png"})
        QTest::newRow(print) << print;
}

void PhotosTest::enlargedTurnedCardKeepsItsCall()
{
    QFETCH(QString, print);
    const cv::Mat card = loadPrint(print);
    cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(card.cols / 2.0f, card.rows / 2.0f), 30, 2);
    turn.at<double>(0, 2) += card.cols / 2.0;
    turn.at<double>(1, 2) += card.rows / 2.0;
    cv::Mat turned;
    cv::warpAffine(card, turned, turn, card.size() * 2, cv::INTER_CUBIC, cv::BORDER_CONSTANT, 255);
    const classify::PrintAnalysis before = classify::analysePrint(card);
    const classify::PrintAnalysis after = classify::analysePrint(turned);
    QCOMPARE(after.pattern, before.pattern);
    QVERIFY(cv::countNonZero(after.foreground) > 0.1 * turned.total());
}

void PhotosTest::fingertipIsFoundWhereItWasPut()
{
    QFETCH(QString, print);
    QFETCH(bool, phone);
    QFETCH(unsigned, seed);
    const auto [photoStyle, photo, tip] = findRenderedFingertip(print, phone, seed);
    QVERIFY(tip.found);
    QVERIFY(tip.photo);
    const double inside = cv::countNonZero(photo.printArea(tip.region));
    QVERIFY2(inside >= 0.8 * cv::countNonZero(photo.printArea),
             qPrintable(QString("only %1 of the print in the region").arg(inside)));
    // The region is the fingertip, not the frame: no more than twice its size.
    QVERIFY(tip.region.area() < 2 * photo.fingertip.area());
    // Cards' ridges lie about 10 to 12 pixels apart.
    const double expected = 11 * photoStyle.enlargement;
    QVERIFY2(std::abs(tip.ridgePeriod - expected) < 0.3 * expected,
             qPrintable(
                 QString("ridge period %1, expected about %2").arg(tip.ridgePeriod).arg(expected)));
    // The view comes back onto the picture: its centre lies on the finger.
    const cv::Point2f centre = tip.toInput({tip.view.cols / 2.0f, tip.view.rows / 2.0f});
    QVERIFY(cv::Rect({}, photo.printArea.size()).contains(centre));
}

// Photos whose print reaches nearer one edge of the frame at the tip than at the hand's end,
// or narrows toward the hand: once each of these was turned tip down.
void PhotosTest::viewIsTurnedTipUp_data()
{
    QTest::addColumn<QString>("print");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("loop, phone style") << "s0026969.png" << true << 5u;
    QTest::newRow("other loop, phone style") << "s0025181.png" << true << 5u;
    QTest::newRow("whorl, phone style") << "s0025145.png" << true << 1u;
    QTest::newRow("whorl, fingertip") << "s0024803.png" << false << 4u;
    QTest::newRow("other whorl, fingertip") << "s0025145.png" << false << 4u;
}

void PhotosTest::viewIsTurnedTipUp()
{
    QFETCH(QString, print);
    QFETCH(bool, phone);
    QFETCH(unsigned, seed);
    const auto [photoStyle, photo, tip] = findRenderedFingertip(print, phone, seed);
    QVERIFY(tip.photo);
    // Turns of up to 30 degrees are left to the analysis.
    const double off = std::remainder(tip.turn * 180 / CV_PI - photoStyle.turn, 360);
    QVERIFY2(std::abs(off) < 45, qPrintable(QString("%1 degrees from tip up").arg(off)));
}

// A small camera frame: the classifier's answer comes with a note asking for a closer photo
// when it is doubtful, and without one when it names a whorl or a loop.
void PhotosTest::smallFrameAsksForACloserPhoto_data()
{
    QTest::addColumn<QString>("print");
    QTest::addColumn<unsigned>("seed");
    // Today the first of each print's frames is doubtful, the second answered; their ridges lie
    // 4.7 to 6.9 pixels apart.
    QTest::newRow("whorl 1") << "s0024803.png" << 1u;
    QTest::newRow("whorl 2") << "s0024803.png" << 2u;
    QTest::newRow("loop 4") << "s0026969.png" << 4u;
    QTest::newRow("loop 5") << "s0026969.png" << 5u;
}

void PhotosTest::smallFrameAsksForACloserPhoto()
{
    QFETCH(QString, print);
    QFETCH(unsigned, seed);
    render::PhotoStyle photoStyle = style(false, seed);
    photoStyle.megapixels = 0.3;
    const render::RenderedPhoto photo = render::renderPhoto(loadPrint(print), photoStyle);
    QVERIFY(classify::findFingertip(grey(photo.picture()), true).ridgePeriod < 8);
    QTemporaryDir folder;
    QFile file(folder.filePath("frame.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(photo.jpeg.data()), qint64(photo.jpeg.size()));
    file.close();
    const ClassifierRun run = runClassifier({"--json", file.fileName()});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject answer = run.jsonLines().value(0);
    const QString call = answer.value("class").toString();
    const bool doubtful = call == "unsure" || call == "arch";
    QCOMPARE(answer.contains("note"), doubtful);
    const QString note = answer.value("note").toString();
    if (doubtful)
        QVERIFY2(note.contains("a photo taken closer") && !note.contains("scan"), qPrintable(note));
}

// A card scanned at half the usual resolution is grey and no larger than a card: its note,
// when it is doubtful, asks for a finer scan as well as a closer photo.
void PhotosTest::lowResolutionScanAsksForAFinerScan_data()
{
    QTest::addColumn<QString>("print");
    // Both doubtful today at 250 dpi, their ridges 5 to 6 pixels apart.
    for (const char *print : {"s0024387.png", "s0024393.png"})
        QTest::newRow(print) << print;
}

void PhotosTest::lowResolutionScanAsksForAFinerScan()
{
    QFETCH(QString, print);
    cv::Mat scan;
    cv::resize(loadPrint(print), scan, {}, 0.5, 0.5, cv::INTER_AREA);
    QTemporaryDir folder;
    const QString file = folder.filePath("scan.png");
    QVERIFY(cv::imwrite(file.toStdString(), scan));
    const ClassifierRun run = runClassifier({"--json", file});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject answer = run.jsonLines().value(0);
    const QString call = answer.value("class").toString();
    if (call != "unsure" && call != "arch")
        QSKIP("the network names this scan now");
    const QString note = answer.value("note").toString();
    QVERIFY2(note.contains("a scan at 500 dpi or more"), run.out.constData());
}

// Cards whose ridges lie farther apart than most are searched as photos, and read at a
// second scale; where the two readings disagree, the call is unsure. It once kept the first
// reading's confidence, and a JSON answer read "unsure" at 0.94.
void PhotosTest::unsureCallIsUnderTheThreshold_data()
{
    QTest::addColumn<QString>("print");
    for (const char *print : {"s0024693.png", "s0024699.png", "s0025293.png"})
        QTest::newRow(print) << print;
}

void PhotosTest::unsureCallIsUnderTheThreshold()
{
    QFETCH(QString, print);
    const classify::PrintAnalysis analysis = classify::analysePrint(loadPrint(print));
    if (analysis.pattern != Pattern::Unsure)
        QSKIP("the network calls this print now");
    QVERIFY2(analysis.confidence < classify::confidenceThreshold(classify::Network::Photo),
             qPrintable(QString("unsure at %1").arg(analysis.confidence)));
}

void PhotosTest::cardIsTakenAsItIs()
{
    const cv::Mat card = loadPrint("s0026969.png");
    const classify::Fingertip tip = classify::findFingertip(card);
    QVERIFY(tip.found);
    QVERIFY(!tip.photo);
    QCOMPARE(tip.scale, 1.0);
    QCOMPARE(tip.view.size(), card.size());
    QVERIFY(!classify::knownPhoto(card));
}

// Cards have a network of their own; the photo network reads them less well.
void PhotosTest::cardIsReadByTheCardNetwork_data()
{
    QTest::addColumn<QString>("print");
    for (const char *print : {"s0026969.png", "s0024337.png", "s0025609.png"})
        QTest::newRow(print) << print;
}

void PhotosTest::cardIsReadByTheCardNetwork()
{
    QFETCH(QString, print);
    const cv::Mat card = loadPrint(print);
    using classify::Network;
    const classify::PrintEvidence evidence = classify::examinePicture(card).evidence;
    const cv::Mat cardField = classify::patternField(evidence, classify::fieldGrid(Network::Card));
    const cv::Mat photoField =
        classify::patternField(evidence, classify::fieldGrid(Network::Photo));
    QVERIFY(!cardField.empty() && !photoField.empty());
    const double byCard = classify::bundledModel(Network::Card).call(cardField).confidence;
    const double byPhoto = classify::bundledModel(Network::Photo).call(photoField).confidence;
    QVERIFY(byCard != byPhoto); // else this test could not tell the two apart
    QCOMPARE(classify::analysePrint(card).confidence, byCard);
}

// A photo no larger than a card, its ridges as far apart as a card's: taken for a card, its
// turned finger and the backdrop around it were once read as a print and called wrongly.
// Its colour tells it from a card.
void PhotosTest::smallPhotoIsSearchedAsAPhoto_data()
{
    QTest::addColumn<QString>("print");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("loop") << "s0026969.png" << 3u;
    QTest::newRow("whorl") << "s0024729.png" << 3u;
}

void PhotosTest::smallPhotoIsSearchedAsAPhoto()
{
    QFETCH(QString, print);
    QFETCH(unsigned, seed);
    const cv::Mat card = loadPrint(print);
    render::PhotoStyle photoStyle = style(false, seed);
    photoStyle.megapixels = 0.8;
    const render::RenderedPhoto photo = render::renderPhoto(card, photoStyle);
    const cv::Mat colour = photo.picture();
    QVERIFY(std::max(colour.cols, colour.rows) <= classify::kLargestCardSide);
    QVERIFY(classify::knownPhoto(colour));
    const cv::Mat picture = grey(colour);
    const classify::Fingertip tip = classify::findFingertip(picture, true);
    QVERIFY(tip.found);
    QVERIFY(tip.photo);
    // Unsure is allowed, as on any lit relief; another pattern is not.
    const Pattern called = classify::analysePrint(picture, true).pattern;
    if (called != Pattern::Unsure)
        QCOMPARE(called, classify::analysePrint(card).pattern);
}

void PhotosTest::pictureWithoutPrintSaysSo_data()
{
    QTest::addColumn<cv::Mat>("picture");
    QTest::newRow("clouds") << cloudPicture();
    QTest::newRow("plain skin") << plainSkinPicture();
}

void PhotosTest::pictureWithoutPrintSaysSo()
{
    QFETCH(cv::Mat, picture);
    QVERIFY(!classify::findFingertip(picture).found);
    const classify::PrintAnalysis analysis = classify::analysePrint(picture);
    QCOMPARE(analysis.pattern, Pattern::Unsure);
    QCOMPARE(analysis.confidence, 0.0);
    QCOMPARE(analysis.foreground.size(), picture.size());
    QCOMPARE(cv::countNonZero(analysis.foreground), 0);
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    PhotosTest test;
    return execWithPrints(test, argc, argv);
}

#include "tst_classify_photos.moc"
