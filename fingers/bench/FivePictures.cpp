// How long pictures given to the window all at once take until every slot has its call,
// and how much memory the process took at its peak, with the same slots and thread pool
// as the window, on the offscreen platform:
//   fingers-five-bench FILE...   up to five, thumb first, as tessaryn-fingers takes them
// Prints the figures and each slot's outcome; it passes or fails nothing. The peak is the
// kernel's high-water mark of the resident set (VmHWM), the figure `/usr/bin/time -v`
// gives as its maximum resident set size.

#include "Classification.h"
#include "FingerWindow.h"
#include "SlotWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// In MiB, from /proc/self/status; 0 where it cannot be read.
double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression peak(QStringLiteral("^VmHWM:\\s+(\\d+) kB"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = peak.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : 0;
}

bool settled(const fingers::FingerWindow &window)
{
    for (int finger = 0; finger < fingers::FingerCount; ++finger)
        if (window.slot(finger)->state().pictureState() == fingers::PictureState::Busy)
            return false;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    classify::setUpOpenCv();
    QStringList paths = application.arguments().mid(1);
    if (paths.isEmpty() || paths.size() > fingers::FingerCount) {
        std::fprintf(stderr, "usage: %s FILE... (one to five)\n", argv[0]);
        return 2;
    }

    fingers::FingerWindow window;
    QEventLoop loop;
    QElapsedTimer timer;
    double firstCall = 0;
    for (int finger = 0; finger < fingers::FingerCount; ++finger)
        QObject::connect(window.slot(finger), &fingers::SlotWidget::changed, &loop, [&, finger] {
            if (firstCall == 0 &&
                window.slot(finger)->state().pictureState() != fingers::PictureState::Busy)
                firstCall = double(timer.nsecsElapsed()) * 1e-9;
            if (settled(window))
                loop.quit();
        });
    const double cpuStart = cpuSeconds();
    timer.start();
    window.fillEmptySlots(paths);
    loop.exec();
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;

    std::printf("%lld pictures to all their calls: wall %.2f s (the first %.2f s), CPU %.2f s; "
                "peak resident %.0f MiB\n",
                qlonglong(paths.size()), seconds, firstCall, cpuSeconds() - cpuStart,
                peakResidentMiB());
    for (int finger = 0; finger < int(paths.size()); ++finger) {
        const fingers::SlotState &state = window.slot(finger)->state();
        std::printf("  %s: %s\n", qPrintable(paths[finger]),
                    qPrintable(state.failure().isEmpty() ? state.callLine() : state.failure()));
    }
    return 0;
}
