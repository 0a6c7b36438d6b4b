/*
 * Finds the program that shows a reading and starts it on its own; the path may come back empty,
 * so a caller checks it before starting.
 */
#include "MainProgram.h"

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
    return QProcess::startDetached(program, {code});
}

} // namespace fingers
