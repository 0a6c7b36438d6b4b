// An installation without the classifier's networks: a picture with a print in it gets a
// reason that sends the user to reinstall, not one that blames the picture.

#include "PictureJob.h"

#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/imgproc.hpp>

class MissingNetworkTest : public QObject {
    Q_OBJECT

private slots:
    void printAsksForAReinstall();
};

void MissingNetworkTest::printAsksForAReinstall()
{
    // Rings spaced as a card's ridges, which the analysis takes for a print and hands to a
    // network.
    cv::Mat rings(512, 512, CV_8U);
    for (int y = 0; y < rings.rows; ++y)
        for (int x = 0; x < rings.cols; ++x)
            rings.at<uchar>(y, x) =
                cv::saturate_cast<uchar>(128 + 100 * std::cos(std::hypot(x - 256, y - 256) / 1.5));
    fingers::PictureRequest request;
    request.grey = rings;
    const fingers::PictureResult result = fingers::runPictureJob(request);
    QVERIFY2(result.failure.contains(QStringLiteral("重新安装")) &&
                 result.failure.contains(QStringLiteral("-model.onnx")),
             qPrintable(result.failure));
    QVERIFY(result.overlay.isNull());
    // The next picture hears the same reason, though the network is not looked for again.
    QCOMPARE(fingers::runPictureJob(request).failure, result.failure);
}

int main(int argc, char *argv[])
{
    // Before the analysis first looks for its networks: an empty folder holds none.
    QTemporaryDir noNetworks;
    qputenv("TESSARYN_CLASSIFY_MODELS", noNetworks.path().toLocal8Bit());
    QCoreApplication application(argc, argv);
    MissingNetworkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fingers_missing_network.moc"
