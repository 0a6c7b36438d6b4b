// The progress line on a terminal: "3/7 name" rewritten in place while many pictures are
// read, and taken away before each message, but never on a terminal that cannot clear a
// line. Standard error is a pseudo-terminal made here.

#include "PictureFixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// What the classifier wrote to a terminal on its standard error, run with `arguments`
// and TERM as given (unset when null).
QByteArray onTerminal(const QStringList &arguments, const QString &term)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return "no pseudo-terminal";
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("TERM");
    if (!term.isNull())
        environment.insert("TERM", term);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setChildProcessModifier([terminal] { ::dup2(terminal, STDERR_FILENO); });
    process.start(qEnvironmentVariable("TESSARYN_CLASSIFY"), arguments);
    process.waitForFinished(240000);
    ::close(terminal);
    // Once no one holds the terminal's other side, reading ends with EIO.
    QByteArray written;
    char buffer[4096];
    for (ssize_t count; (count = ::read(master, buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        written.append(buffer, count);
    }
    ::close(master);
    return written;
}

} // namespace

class ProgressTest : public QObject {
    Q_OBJECT

private slots:
    void progressLine_data();
    void progressLine();
};

void ProgressTest::progressLine_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("shown");
    QTest::newRow("xterm") << "xterm" << true;
    QTest::newRow("dumb") << "dumb" << false;
    QTest::newRow("unset") << QString() << false;
}

void ProgressTest::progressLine()
{
    QFETCH(QString, term);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList arguments{"--json"};
    for (int i = 1; i <= 6; ++i) {
        arguments.append(dir.filePath(QString("print%1.png").arg(i)));
        QVERIFY(writeFile(arguments.last(), encoded(syntheticPrint(), "PNG")));
    }
    const QString missing = dir.filePath("missing.png");
    arguments.append(missing);

    const QByteArray written = onTerminal(arguments, term);
    const QByteArray message = "tessaryn-classify: " + missing.toUtf8() + ": ";
    QVERIFY2(written.contains(message), written.constData());
    if (shown) {
        QVERIFY2(written.contains("\r\033[K1/7 ") && written.contains("\r\033[K6/7 "),
                 written.constData());
        QVERIFY2(written.contains("\r\033[K" + message), "a message follows the progress line");
    } else {
        QVERIFY2(!written.contains('\033') && !written.contains("1/7"), written.constData());
    }
}

QTEST_GUILESS_MAIN(ProgressTest)
#include "tst_classify_progress.moc"
