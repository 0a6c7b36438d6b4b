/*
 * Runs the classifier as a child process and hands its exit state and both output streams to the
 * tests as raw bytes. The accessors split or parse those bytes only when asked, so one run can be
 * examined in several ways. A run that never starts or ends abnormally has exit code -1, which no
 * expected code matches. Tests that need the labelled prints enter through execWithPrints(), which
 * looks for them before any test function runs.
 */
#include "ClassifierRun.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include <cstdio>

namespace {

QStringList lines(const QByteArray &text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QStringList ClassifierRun::outLines() const
{
    return lines(out);
}

QStringList ClassifierRun::errLines() const
{
    return lines(err);
}

QList<QJsonObject> ClassifierRun::jsonLines() const
{
    QList<QJsonObject> objects;
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            qWarning("not a JSON object: %s", line.constData());
        objects.append(document.object());
    }
    return objects;
}

ClassifierRun runClassifier(const QStringList &arguments, const QStringList &environment)
{
    ClassifierRun run;
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : environment) {
        // Only the first '=' divides name from value: "A=b=c" sets A to "b=c".
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        variables.insert(variable.left(equals), variable.mid(equals + 1));
    }
    process.setProcessEnvironment(variables);
    process.start(qEnvironmentVariable("TESSARYN_CLASSIFY"), arguments);
    if (!process.waitForStarted(60000)) {
        qWarning("could not start the classifier: %s", qPrintable(process.errorString()));
        return run;
    }
    if (!process.waitForFinished(240000)) {
        qWarning("the classifier did not finish");
        // A killed process reports CrashExit, so a hang reaches the caller as crashed, with exit
        // code -1. The second wait reaps it before its output is read.
        process.kill();
        process.waitForFinished();
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = run.crashed ? -1 : process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString fingerprintsDir()
{
    const QString dir = qEnvironmentVariable("TESSARYN_FINGERPRINTS");
    return QFileInfo::exists(dir + QStringLiteral("/labels.tsv")) ? dir : QString();
}

int execWithPrints(QObject &test, int argc, char *argv[])
{
    if (fingerprintsDir().isEmpty()) {
        std::printf("SKIP: the labelled prints are not in %s (set TESSARYN_FINGERPRINTS_DIR)\n",
                    qPrintable(qEnvironmentVariable("TESSARYN_FINGERPRINTS")));
        return 77;
    }
    return QTest::qExec(&test, argc, argv);
}
