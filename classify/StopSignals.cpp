#include "StopSignals.h"

#include "OverlayFile.h"

#include <csignal>

namespace classify {

namespace {

void stop(int signal)
{
    removeOverlayBeingWritten();
    // SA_RESETHAND has put back the default action, which the signal raised again takes.
    std::raise(signal);
}

} // namespace

void removeOverlayWhenStopped()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = stop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace classify
