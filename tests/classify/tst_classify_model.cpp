// The classifier's parts that need no labelled prints: singular points on made-up
// orientation fields, the way a made-up finger points, and the networks' files,
// whose SHA-256 must be the one the build expects, checked with a hash of our own that must
// agree with Qt's.

#include "FieldNetwork.h"
#include "FingerOutline.h"
#include "Sha256.h"
#include "SingularPoints.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <cmath>

Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(classify::Network)

namespace {

constexpr int kSize = 41;

// Ridge angle (0..pi) per cell, given the polar angle round each of the points with the
// weight each turns by (1 core, -1 delta, 2 whorl centre; halved, as ridges have no sense).
cv::Mat field(const std::vector<std::pair<cv::Point2f, double>> &turning)
{
    cv::Mat angle(kSize, kSize, CV_32F);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            double a = CV_PI / 2;
            for (const auto &[point, weight] : turning)
                a += weight / 2 * std::atan2(y - point.y, x - point.x);
            angle.at<float>(y, x) = static_cast<float>(std::fmod(a + 8 * CV_PI, CV_PI));
        }
    return angle;
}

// A light finger on a dark backdrop, 240 pixels wide down the middle of a 640 x 800 frame,
// from a rounded end at row `top` to one at row `bottom`; an end past the frame's edge runs
// off it.
cv::Mat finger(int top, int bottom)
{
    constexpr int kHalfWidth = 120, kCap = 130;
    cv::Mat picture(800, 640, CV_8U, cv::Scalar(40));
    for (const int end : {top + kCap, bottom - kCap})
        cv::ellipse(picture, {320, end}, {kHalfWidth, kCap}, 0, 0, 360, 180, cv::FILLED);
    cv::rectangle(picture, cv::Point(320 - kHalfWidth, top + kCap),
                  cv::Point(320 + kHalfWidth, bottom - kCap), 180, cv::FILLED);
    cv::GaussianBlur(picture, picture, {}, 2);
    return picture;
}

QByteArray modelBytes(classify::Network network)
{
    QFile file(QString::fromStdString(classify::bundledModelPath(network).string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string ownSha256(const QByteArray &bytes)
{
    return classify::sha256Hex(
        {reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size())});
}

} // namespace

class ModelTest : public QObject {
    Q_OBJECT

private slots:
    void singularPoints_data();
    void singularPoints();
    void fingerPointsAwayFromTheFramesEdge_data();
    void fingerPointsAwayFromTheFramesEdge();
    void ownHashAgreesWithQt_data();
    void ownHashAgreesWithQt();
    void modelFileIsTheExpectedOne_data();
    void modelFileIsTheExpectedOne();
    void changedModelFileIsRefused_data();
    void changedModelFileIsRefused();
};

namespace {

void networks()
{
    QTest::addColumn<classify::Network>("network");
    QTest::newRow("card") << classify::Network::Card;
    QTest::newRow("photo") << classify::Network::Photo;
    QTest::newRow("turn") << classify::Network::Turn;
}

} // namespace

void ModelTest::singularPoints_data()
{
    const cv::Point2f middle(20.3f, 20.3f); // off the cell centres, as real points are
    QTest::addColumn<cv::Mat>("angle");
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("deltas");
    QTest::newRow("whorl: the two cores of a spiral")
        << field({{{17.3f, 20.3f}, 1}, {{23.3f, 20.3f}, 1}}) << 2 << 0;
    QTest::newRow("loop: a core above a delta")
        << field({{{20.3f, 12.3f}, 1}, {{26.3f, 28.3f}, -1}}) << 1 << 1;
    QTest::newRow("lone delta") << field({{middle, -1}}) << 0 << 1;
    QTest::newRow("parallel ridges") << field({}) << 0 << 0;
    QTest::newRow("core and delta of a crease cancel")
        << field({{{18.3f, 20.3f}, 1}, {{21.3f, 20.3f}, -1}}) << 0 << 0;
}

void ModelTest::singularPoints()
{
    QFETCH(cv::Mat, angle);
    QFETCH(int, cores);
    QFETCH(int, deltas);
    const cv::Mat everywhere(angle.size(), CV_8U, cv::Scalar(255));
    const classify::SingularPoints points = classify::findSingularPoints(angle, everywhere);
    QCOMPARE(int(points.cores.size()), cores);
    QCOMPARE(int(points.deltas.size()), deltas);
    // Each point lies within a cell of where the field turns round it.
    const auto near = [](const std::vector<cv::Point2f> &found, cv::Point2f at) {
        return std::any_of(found.begin(), found.end(),
                           [at](const cv::Point2f &p) { return cv::norm(p - at) < 1.5; });
    };
    if (QByteArray(QTest::currentDataTag()).startsWith("loop")) {
        QVERIFY(near(points.cores, {20.3f, 12.3f}));
        QVERIFY(near(points.deltas, {26.3f, 28.3f}));
    }
}

// Asked along the frame's downward axis: +1 tip down, -1 tip up, 0 cannot tell.
void ModelTest::fingerPointsAwayFromTheFramesEdge_data()
{
    QTest::addColumn<cv::Mat>("picture");
    QTest::addColumn<int>("side");
    QTest::newRow("tip up, off the bottom") << finger(150, 1100) << -1;
    QTest::newRow("tip down, off the top") << finger(-300, 650) << 1;
    // A print enlarged this far reaches the top while ending well above the bottom, which
    // once turned such photos tip down.
    QTest::newRow("tip touching the top edge") << finger(2, 1100) << -1;
    QTest::newRow("across the whole frame") << finger(-300, 1100) << 0;
    QTest::newRow("the whole finger in the frame") << finger(100, 700) << 0;
}

void ModelTest::fingerPointsAwayFromTheFramesEdge()
{
    QFETCH(cv::Mat, picture);
    QFETCH(int, side);
    QCOMPARE(classify::outlineTipSide(picture, {320, 400}, {0, 1}, 120), side);
}

// Lengths round the 64-byte block and its 56-byte padding edge, where a hash goes wrong.
void ModelTest::ownHashAgreesWithQt_data()
{
    QTest::addColumn<int>("length");
    for (const int length : {0, 1, 55, 56, 63, 64, 65, 119, 120, 1000})
        QTest::addRow("%d bytes", length) << length;
}

void ModelTest::ownHashAgreesWithQt()
{
    QFETCH(int, length);
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(i * 7 + 3);
    QCOMPARE(QByteArray::fromStdString(ownSha256(bytes)),
             QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

void ModelTest::modelFileIsTheExpectedOne_data()
{
    networks();
}

void ModelTest::modelFileIsTheExpectedOne()
{
    QFETCH(classify::Network, network);
    const QByteArray bytes = modelBytes(network);
    QVERIFY2(!bytes.isEmpty(), classify::bundledModelPath(network).c_str());
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
             QByteArray::fromStdString(classify::expectedModelSha256(network)));
    QCOMPARE(ownSha256(bytes), classify::expectedModelSha256(network));
    classify::FieldNetwork model(classify::bundledModelPath(network), network); // loads
}

void ModelTest::changedModelFileIsRefused_data()
{
    networks();
}

// A changed file is refused, and so is the other network's file in its place, no file at
// all, or a folder.
void ModelTest::changedModelFileIsRefused()
{
    QFETCH(classify::Network, network);
    const classify::Network other =
        network == classify::Network::Card ? classify::Network::Photo : classify::Network::Card;
    QByteArray bytes = modelBytes(network);
    QVERIFY(!bytes.isEmpty());
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    QTemporaryDir dir;
    QFile changed(dir.filePath(classify::modelFileName(network)));
    QVERIFY(changed.open(QIODevice::WriteOnly) && changed.write(bytes) == bytes.size());
    changed.close();
    QVERIFY_THROWS_EXCEPTION(classify::ModelUnavailable,
                             classify::FieldNetwork(changed.fileName().toStdString(), network));
    QVERIFY_THROWS_EXCEPTION(classify::ModelUnavailable,
                             classify::FieldNetwork(classify::bundledModelPath(other), network));
    QVERIFY_THROWS_EXCEPTION(
        classify::ModelUnavailable,
        classify::FieldNetwork(dir.filePath("missing.onnx").toStdString(), network));
    QVERIFY_THROWS_EXCEPTION(classify::ModelUnavailable,
                             classify::FieldNetwork(dir.path().toStdString(), network));
}

QTEST_GUILESS_MAIN(ModelTest)

#include "tst_classify_model.moc"
