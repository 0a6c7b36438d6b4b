#include "MainProgram.h"

#include "LaunchAnnouncement.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace fingers {

QString findMainProgram()
{
    const QFileInfo beside(QCoreApplication::applicationDirPath() + QStringLiteral("/tessaryn"));
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    return QStandardPaths::findExecutable(QStringLiteral("tessaryn"));
}

bool startMainProgram(const QString &program, const QString &code)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments({code});
    // The tokens this program was itself started with are spent; the main window gets one
    // of its own launch, so that it may come to the front over this window.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    const QByteArray startupId = announceLaunch(MainProgramName);
    if (!startupId.isEmpty())
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLatin1(startupId));
    process.setProcessEnvironment(environment);
    const bool started = process.startDetached();
    if (!started && !startupId.isEmpty())
        abandonLaunch(startupId);
    return started;
}

} // namespace fingers
