// How long a 12-megapixel phone photo takes from the drop to its call in the slot, on
// the offscreen platform, with the same slot, thread pool and classifier as the window.
//   fingers-drop-bench PRINT.png [RUNS]
// The photo is made from PRINT: scaled up to a fingertip's size in a 4032 × 3024 colour
// frame on a skin-toned, lightly textured ground, saved as a JPEG at quality 92. Prints
// the figures; it passes or fails nothing. Beside the wall time it gives the process's CPU
// time, which a machine busy with other work does not inflate.

#include "Classification.h"
#include "FingerWindow.h"
#include "SlotWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QImage phonePhoto(const QImage &print)
{
    QImage photo(4032, 3024, QImage::Format_RGB32);
    photo.fill(QColor(214, 170, 140));
    QPainter painter(&photo);
    QRandomGenerator noise(19);
    for (int spot = 0; spot < 20000; ++spot)
        painter.fillRect(int(noise.bounded(4032)), int(noise.bounded(3024)), 6, 6,
                         QColor(200 + int(noise.bounded(30)), 160, 130));
    const QImage tip = print.scaled(2400, 2400, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage((4032 - tip.width()) / 2, (3024 - tip.height()) / 2, tip);
    return photo;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    classify::setUpOpenCv();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PRINT.png [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const QImage print(QString::fromLocal8Bit(argv[1]));
    if (print.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("phone.jpg"));
    phonePhoto(print).save(photo, "JPEG", 92);

    fingers::FingerWindow window;
    fingers::SlotWidget *slot = window.slot(0);
    std::vector<double> seconds, cpu;
    for (int run = 0; run < runs; ++run) {
        QEventLoop loop;
        QObject::connect(slot, &fingers::SlotWidget::changed, &loop, [&] {
            if (slot->state().pictureState() != fingers::PictureState::Busy)
                loop.quit();
        });
        QElapsedTimer timer;
        const double cpuStart = cpuSeconds();
        timer.start();
        slot->loadFile(photo);
        loop.exec();
        seconds.push_back(double(timer.nsecsElapsed()) * 1e-9);
        cpu.push_back(cpuSeconds() - cpuStart);
    }
    std::printf("12-megapixel JPEG (4032 x 3024), drop to call, %d runs: wall median %.3f s "
                "(fastest %.3f s, slowest %.3f s), CPU median %.3f s; call %s\n",
                runs, median(seconds), *std::min_element(seconds.begin(), seconds.end()),
                *std::max_element(seconds.begin(), seconds.end()), median(cpu),
                qPrintable(slot->state().callLine()));
    return 0;
}
