#pragma once

// How the program ends when its session, rather than the user, ends it. A logout asks
// with SIGTERM, a closed terminal with SIGHUP: the windows then close as their close boxes
// close them, and the program ends normally, with exit code 0. A display that goes away
// ends the program at once, also with exit code 0 and without a core.

#include <QObject>

class QSocketNotifier;

class SessionEnd : public QObject {
    Q_OBJECT

public:
    // Call once the Qt application exists.
    explicit SessionEnd(QObject *parent = nullptr);
    ~SessionEnd() override;

    // Marks the message loop as running: only then does an exit from inside Qt mean that
    // the display went away.
    static void setMessageLoopRunning(bool running);

private:
    void closeWindows();

    QSocketNotifier *m_notifier = nullptr;
};
