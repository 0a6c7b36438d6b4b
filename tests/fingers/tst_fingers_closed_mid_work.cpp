// The recognition window closed while its pictures are worked on: the program goes on only
// with the picture at work, and drops those queued or waiting for room, so that it ends soon
// after its window. A program of its own, since the application quits.

#include "FingerWindow.h"
#include "PicturePool.h"
#include "SlotState.h"
#include "SlotWidget.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

using namespace fingers;

namespace {

constexpr int ClassifyWaitMs = 60'000;

// Stripes, which take the classifier a while.
QString slowPicture(const QTemporaryDir &dir)
{
    QImage stripes(3000, 3000, QImage::Format_Grayscale8);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.scanLine(y)[x] = uchar((x * 7 + y * 13) % 255);
    const QString path = dir.filePath(QStringLiteral("slow.png"));
    return stripes.save(path) ? path : QString();
}

} // namespace

class ClosedMidWorkTest : public QObject {
    Q_OBJECT

private slots:
    void endsWithThePictureAtWork()
    {
        QTemporaryDir dir;
        const QString slow = slowPicture(dir);
        QVERIFY(!slow.isEmpty());
        picturePool().budget().setPixels(1); // one picture at a time; the others wait
        FingerWindow window;
        window.show();
        window.fillEmptySlots(QStringList(FingerCount, slow));
        QTRY_VERIFY_WITH_TIMEOUT(picturePool().budget().inUse() > 0, ClassifyWaitMs);

        QTimer::singleShot(0, &window, &QWidget::close);
        QApplication::exec();
        auto *pool = qApp->findChild<QThreadPool *>();
        QVERIFY(pool);
        QVERIFY(pool->waitForDone(ClassifyWaitMs));
        // The outcomes that came meanwhile.
        QCoreApplication::processEvents();
        int called = 0;
        for (int finger = 0; finger < FingerCount; ++finger)
            called += window.slot(finger)->state().pictureState() != PictureState::Busy;
        QCOMPARE(called, 1);
    }
};

QTEST_MAIN(ClosedMidWorkTest)
#include "tst_fingers_closed_mid_work.moc"
