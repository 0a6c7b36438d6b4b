// The recognition window in a process that makes its application twice, as a test program
// may: the second application's window classifies on a thread pool of its own too, not on
// the one the first application took with it.

#include "FingerWindow.h"
#include "SlotState.h"
#include "SlotWidget.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace fingers;

class SecondApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void pictureIsClassified()
    {
        QTemporaryDir dir;
        QImage blank(300, 300, QImage::Format_Grayscale8);
        blank.fill(Qt::white);
        const QString path = dir.filePath(QStringLiteral("blank.png"));
        QVERIFY(blank.save(path));
        FingerWindow window;
        window.fillEmptySlots({path});
        QCOMPARE(window.slot(0)->state().pictureState(), PictureState::Busy);
        QTRY_VERIFY_WITH_TIMEOUT(window.slot(0)->state().pictureState() != PictureState::Busy,
                                 60'000);
    }
};

int main(int argc, char *argv[])
{
    int failures = 0;
    for (int round = 0; round < 2; ++round) {
        QApplication application(argc, argv);
        SecondApplicationTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}

#include "tst_fingers_second_application.moc"
