// A run with --overlay stopped by a signal while an overlay is being written: no file of it
// is left in the overlay folder, neither under its name nor as a hidden temporary one, and
// the program ends as the signal ends it. StopWhileWriting, preloaded, sends the signal, just
// after the temporary file is made or just before it is renamed into place.

#include "PictureFixtures.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class StoppedTest : public QObject {
    Q_OBJECT

private slots:
    void stoppedWhileWritingAnOverlay_data();
    void stoppedWhileWritingAnOverlay();
};

void StoppedTest::stoppedWhileWritingAnOverlay_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignored"); // by the program's parent, as for a background job
    QTest::newRow("Ctrl-C") << "rename" << SIGINT << false;
    QTest::newRow("kill") << "rename" << SIGTERM << false;
    QTest::newRow("terminal closed") << "rename" << SIGHUP << false;
    QTest::newRow("Ctrl-C ignored") << "rename" << SIGINT << true;
    // Stopped as the temporary file has just been made, before the handler knows its name.
    QTest::newRow("kill as it is made") << "create" << SIGTERM << false;
}

void StoppedTest::stoppedWhileWritingAnOverlay()
{
    QFETCH(QString, step);
    QFETCH(int, signal);
    QFETCH(bool, ignored);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString print = dir.filePath("print.png");
    QVERIFY(writeFile(print, encoded(syntheticPrint(), "PNG")));
    const QString overlays = dir.filePath("overlays");

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", qEnvironmentVariable("STOP_WHILE_WRITING"));
    environment.insert("STOP_AT", step);
    environment.insert("STOP_SIGNAL", QString::number(signal));
    // In the sanitizers' build their runtime cannot come first with a library preloaded.
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS",
                       (asan.isEmpty() ? QString() : asan + ':') + "verify_asan_link_order=0");
    process.setProcessEnvironment(environment);
    if (ignored)
        process.setChildProcessModifier([signal] { std::signal(signal, SIG_IGN); });
    process.start(qEnvironmentVariable("TESSARYN_CLASSIFY"), {"--overlay", overlays, print});
    QVERIFY(process.waitForFinished(240000));

    const QStringList left =
        QDir(overlays).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (ignored) {
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(left, QStringList{"print.overlay.png"});
    } else {
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), signal);
        QVERIFY2(left.isEmpty(), qPrintable("left behind: " + left.join(", ")));
    }
}

QTEST_GUILESS_MAIN(StoppedTest)
#include "tst_classify_stopped.moc"
