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
    static QString x11Tool(const QString &display, const QString &program,
                           const QStringList &arguments);
    static bool windowIsShown(const QString &display);
};

// The output of an X11 tool run on `display`; empty when it fails.
QString LostDisplayTest::x11Tool(const QString &display, const QString &program,
                                 const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// Whether the program's window is mapped on `display`.
bool LostDisplayTest::windowIsShown(const QString &display)
{
    return !x11Tool(display, QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("^Tessaryn查询$")})
                .isEmpty();
}

void LostDisplayTest::endsWithZeroWhenTheDisplayGoesAway()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());

    // A private server for this test alone; it reports its display number on fd 3, and
    // -noreset keeps it from refusing clients for a moment each time its last one leaves.
    const QString numberFile = directory.filePath(QStringLiteral("display"));
    QProcess server;
    server.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 800x600x24 3>'%1'")
             .arg(numberFile)});
    QVERIFY(server.waitForStarted());
    QFile number(numberFile);
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (number.open(QIODevice::ReadOnly) && number.size() > 0)
                return true;
            number.close();
            return false;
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
    const bool shown = QTest::qWaitFor(
        [&] { return program.state() != QProcess::Running || windowIsShown(display); }, 30000);
    QVERIFY2(shown && program.state() == QProcess::Running,
             qPrintable(display + u' ' + QString::fromLocal8Bit(program.readAllStandardError())));

    server.kill();
    QVERIFY(server.waitForFinished(10000));
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(LostDisplayTest)
#include "tst_lost_display.moc"
