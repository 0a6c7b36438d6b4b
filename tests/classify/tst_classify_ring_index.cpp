// The turn of the ridge angle round a wide ring, on made-up orientation fields: a full
// turn round a whorl's centre, half round a core, half back round a delta, none over
// parallel ridges or round a core and delta that both lie inside the ring, and no answer
// for a ring that leaves the print.

#include "RingIndex.h"

#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(cv::Mat)

namespace {

constexpr int kSize = 41;
const cv::Point kCentre(20, 20);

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

} // namespace

class RingIndexTest : public QObject {
    Q_OBJECT

private slots:
    void turnsRoundTheRing_data();
    void turnsRoundTheRing();
    void ringOffThePrintHasNoAnswer();
};

void RingIndexTest::turnsRoundTheRing_data()
{
    const cv::Point2f middle(20.3f, 20.3f); // off the cell centres, as real points are
    QTest::addColumn<cv::Mat>("angle");
    QTest::addColumn<double>("turns");
    QTest::newRow("whorl") << field({{middle, 2}}) << 1.0;
    QTest::newRow("loop core") << field({{middle, 1}}) << 0.5;
    QTest::newRow("delta") << field({{middle, -1}}) << -0.5;
    QTest::newRow("parallel ridges") << field({}) << 0.0;
    QTest::newRow("core and delta of a crease")
        << field({{{18.3f, 20.3f}, 1}, {{22.3f, 20.3f}, -1}}) << 0.0;
    QTest::newRow("core inside, its delta outside")
        << field({{middle, 1}, {{20.3f, 33.3f}, -1}}) << 0.5;
}

void RingIndexTest::turnsRoundTheRing()
{
    QFETCH(cv::Mat, angle);
    QFETCH(double, turns);
    const cv::Mat print(angle.size(), CV_8U, cv::Scalar(255));
    const double got = classify::turnsAround(angle, print, kCentre, 10);
    QVERIFY2(std::abs(got - turns) < 1e-6, qPrintable(QString::number(got)));
}

void RingIndexTest::ringOffThePrintHasNoAnswer()
{
    const cv::Mat angle = field({{{20.3f, 20.3f}, 1}});
    cv::Mat print(angle.size(), CV_8U, cv::Scalar(255));
    print.colRange(0, 12) = 0;
    QVERIFY(std::isnan(classify::turnsAround(angle, print, kCentre, 10)));
    QVERIFY(std::isnan(classify::turnsAround(angle, print, {kSize - 3, kSize / 2}, 10)));
    // Past the field's lower edge: the sanitizer build catches a read beyond it.
    QVERIFY(std::isnan(classify::turnsAround(angle, print, {kSize / 2, kSize - 3}, 10)));
    QVERIFY(!std::isnan(classify::turnsAround(angle, print, {28, 20}, 7)));
}

QTEST_GUILESS_MAIN(RingIndexTest)
#include "tst_classify_ring_index.moc"
