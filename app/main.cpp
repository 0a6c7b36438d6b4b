// The program's entry: one copy per session, then the main window until it closes. A code
// as the only argument opens that code's reading; a start while a copy runs hands its code,
// or just a request to come to the front, to that copy and ends, passing on the tokens the
// desktop started it with so that the window it brings up may take the focus.

#include "HandOverChannel.h"
#include "HandOverRequest.h"
#include "LaunchActivation.h"
#include "LaunchAnnouncement.h"
#include "MainWindowRequests.h"
#include "SingleInstance.h"
#include "TApplication.h"
#include "Unit1.h"

namespace {

QStringList arguments(int argc, char *argv[])
{
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    HandOverRequest request = requestFromArguments(arguments(argc, argv));
    request.launch = launchTokensFromEnvironment();
    // A second copy, or one that cannot make the guard, ends at once with code 0 and shows
    // nothing; a second copy first passes its request on. A copy that could not be reached
    // may have been ending just then: if the guard is free now, this start takes over.
    InstanceGuard guard = claimSingleInstance("title");
    const auto channel = [&guard] { return guard.directory + "/title.hand-over"; };
    if (guard.claim == InstanceClaim::AlreadyRunning) {
        if (sendHandOver(channel(), request))
            return 0;
        guard = claimSingleInstance("title");
    }
    if (guard.claim != InstanceClaim::First) {
        // Nothing of this start shows: the desktop's busy cursor for it can stop.
        if (!request.launch.startupId.isEmpty())
            abandonLaunch(request.launch.startupId);
        return 0;
    }

    // Qt reads options of its own from the command line (-reverse, -stylesheet, -platform,
    // ...); the program takes none, so Qt is given the program's name alone.
    int qtArgumentCount = 1;
    TApplication application(qtArgumentCount, argv);
    Application->Initialize();
    Application->Title = QStringLiteral("Tessaryn查询");
    Application->CreateForm(Form1);
    markLaunchedWindow(*Form1, request.launch);
    HandOverListener listener(channel());
    QObject::connect(&listener, &HandOverListener::requested, Form1,
                     [](const HandOverRequest &next) { followHandOver(*Form1, next); });
    if (!request.code.isEmpty())
        chooseCodeWhenShown(*Form1, request.code);
    Application->Run();
    return 0;
}
