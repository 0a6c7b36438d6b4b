#include "SessionEnd.h"

#include <QApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The signal handler may only write to a pipe; the message loop reads the other end.
int signalPipe[2] = {-1, -1};

std::atomic<bool> messageLoopRunning = false;

void onSignal(int signal)
{
    const int savedErrno = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

// Qt's X11 backend calls exit(1) when it loses the X connection, from inside the message
// loop; nothing else in the program calls exit(). Ending here with _exit(0) reports the end
// as the normal one it is and skips the static destructors, which would still talk to the
// lost display.
void onExit()
{
    if (messageLoopRunning) {
        std::fflush(nullptr);
        ::_exit(0);
    }
}

} // namespace

SessionEnd::SessionEnd(QObject *parent)
    : QObject(parent)
{
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    static const bool exitHandled = std::atexit(onExit) == 0;
    Q_UNUSED(exitHandled);

    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::closeWindows);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

SessionEnd::~SessionEnd()
{
    if (!m_notifier)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

void SessionEnd::setMessageLoopRunning(bool running)
{
    messageLoopRunning = running;
}

void SessionEnd::closeWindows()
{
    char bytes[64];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // An error box over the window closes first, as a person would close it.
    QApplication::closeAllWindows();
}
