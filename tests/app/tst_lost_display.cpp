// The display goes away under the running program, as when an X server dies or a remote
// session drops: the program ends at once, normally and with exit code 0.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class LostDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void endsWithZeroWhenTheDisplayGoesAway();

private:
    bool windowIsShown(const QString &display);
};

// Whether the program's window is mapped on `display`.
bool LostDisplayTest::windowIsShown(const QString &display)
{
    QProcess search;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QStringLiteral("^Tessaryn查询$")});
    return search.waitForFinished(10000) && !search.readAllStandardOutput().trimmed().isEmpty();
}

void LostDisplayTest::endsWithZeroWhenTheDisplayGoesAway()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());

    // A private server for this test alone; it reports its display number on fd 3.
    const QString numberFile = directory.filePath(QStringLiteral("display"));
    QProcess server;
    server.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>'%1'")
                      .arg(numberFile)});
    QVERIFY(server.waitForStarted());
    QFile number(numberFile);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return number.open(QIODevice::ReadOnly) && number.size() > 0 || (number.close(), false);
        },
        20000));
    const QString display = u':' + QString::fromLatin1(number.readAll().trimmed());

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), directory.path());
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("TESSARYN_PROGRAM"), {});
    QVERIFY(program.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return windowIsShown(display); }, 30000));

    server.kill();
    QVERIFY(server.waitForFinished(10000));
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(LostDisplayTest)
#include "tst_lost_display.moc"
