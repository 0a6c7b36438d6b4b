// One copy per session, seen from outside: the built program is started as a real process.
// This is the guard's contract: a second start ends at once, silently, with code 0, the first
// runs on, and a killed or ending copy never blocks the next start. Where the lock lives and many
// copies at once are the robustness test's; that the second copy shows no window on a real
// display is the real-window suite's.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secondStartEndsAtOnceAndFirstRunsOn();
    void startSucceedsAfterTheRunningCopyIsKilled();
    void startTakesOverFromACopyThatWasEnding();
    void aHungCopyDoesNotHoldANewStart();
    void qtOptionsAreIgnoredLikeAnyArgument_data();
    void qtOptionsAreIgnoredLikeAnyArgument();

private:
    std::unique_ptr<QProcess> start(const QStringList &arguments = {});
    bool guardIsHeld() const;
    bool waitUntilGuardIsHeld() const;

    QTemporaryDir m_runtimeDirectory;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void SingleInstanceTest::init()
{
    QVERIFY(m_runtimeDirectory.isValid());
    QVERIFY(!qEnvironmentVariableIsEmpty("TESSARYN_PROGRAM"));
}

void SingleInstanceTest::cleanup()
{
    for (auto &process : m_processes) {
        process->kill();
        process->waitForFinished();
    }
    m_processes.clear();
}

std::unique_ptr<QProcess> SingleInstanceTest::start(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDirectory.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    process->setProgram(qEnvironmentVariable("TESSARYN_PROGRAM"));
    process->setArguments(arguments);
    process->start();
    if (!process->waitForStarted())
        qWarning("could not start the program: %s", qPrintable(process->errorString()));
    return process;
}

// Whether some process holds the guard, asked the way a second copy would.
bool SingleInstanceTest::guardIsHeld() const
{
    const QByteArray path = QFile::encodeName(m_runtimeDirectory.filePath(QStringLiteral("title")));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

bool SingleInstanceTest::waitUntilGuardIsHeld() const
{
    return QTest::qWaitFor([this] { return guardIsHeld(); }, 10000);
}

void SingleInstanceTest::secondStartEndsAtOnceAndFirstRunsOn()
{
    QProcess *first = m_processes.emplace_back(start()).get();
    QVERIFY(waitUntilGuardIsHeld());

    QProcess *second = m_processes.emplace_back(start()).get();
    QVERIFY(second->waitForFinished(5000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(second->readAllStandardError(), QByteArray());

    QTest::qWait(200);
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(guardIsHeld());
}

void SingleInstanceTest::startSucceedsAfterTheRunningCopyIsKilled()
{
    QProcess *first = m_processes.emplace_back(start()).get();
    QVERIFY(waitUntilGuardIsHeld());
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(5000));
    QVERIFY(!guardIsHeld());

    QProcess *next = m_processes.emplace_back(start()).get();
    QVERIFY(waitUntilGuardIsHeld());
    QTest::qWait(200);
    QCOMPARE(next->state(), QProcess::Running);
}

// A copy that holds the guard but no longer listens, as one does in its last moments: the
// new start cannot hand its request over, and once the guard is free it runs itself.
void SingleInstanceTest::startTakesOverFromACopyThatWasEnding()
{
    const QByteArray path = QFile::encodeName(m_runtimeDirectory.filePath(QStringLiteral("title")));
    const QString channel = m_runtimeDirectory.filePath(QStringLiteral("title.hand-over"));
    QFile::remove(channel); // left by a copy an earlier test killed
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    QProcess *next = m_processes.emplace_back(start()).get();
    QTest::qWait(300);
    QCOMPARE(next->state(), QProcess::Running);
    ::close(fd);

    // Its channel appears once it runs as the first copy; asking the guard could race it.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(channel), 20000);
    QCOMPARE(next->state(), QProcess::Running);
    QVERIFY(guardIsHeld());
}

// A copy that holds the guard and its channel but no longer accepts, its backlog full: a
// new start gives up after a while and ends as a second start does, with code 0.
void SingleInstanceTest::aHungCopyDoesNotHoldANewStart()
{
    const QByteArray path = QFile::encodeName(m_runtimeDirectory.filePath(QStringLiteral("title")));
    const int lock = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(lock >= 0);
    QCOMPARE(::flock(lock, LOCK_EX | LOCK_NB), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray channel = path + ".hand-over";
    std::memcpy(address.sun_path, channel.constData(), size_t(channel.size()));
    ::unlink(channel.constData());
    std::vector<int> sockets{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    QCOMPARE(::bind(sockets[0], reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(sockets[0], 0), 0);
    for (;;) {
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockets.push_back(client);
        if (::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            break;
    }

    QProcess *next = m_processes.emplace_back(start()).get();
    const bool ended = next->waitForFinished(30000);
    for (const int fd : sockets)
        ::close(fd);
    ::close(lock);
    QVERIFY(ended);
    QCOMPARE(next->exitStatus(), QProcess::NormalExit);
    QCOMPARE(next->exitCode(), 0);
}

void SingleInstanceTest::qtOptionsAreIgnoredLikeAnyArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-platform") << QStringList{"-platform", "no-such-platform"};
    QTest::newRow("-stylesheet") << QStringList{"-stylesheet=/no/such/file.qss"};
}

// The program starts as it does without arguments: Qt must not take them for its own.
void SingleInstanceTest::qtOptionsAreIgnoredLikeAnyArgument()
{
    QFETCH(QStringList, arguments);
    QProcess *copy = m_processes.emplace_back(start(arguments)).get();
    QVERIFY(waitUntilGuardIsHeld());
    QVERIFY(!copy->waitForFinished(500));
    QCOMPARE(copy->state(), QProcess::Running);
    QCOMPARE(copy->readAllStandardError(), QByteArray());
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
