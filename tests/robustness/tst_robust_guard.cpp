// The single-instance guard under stress, seen from outside: many copies of the built
// program started at once, with and without a session runtime directory, and runtime or
// guard directories that are missing, read-only or that another user could control: every
// copy started with the same environment must reach the same lock.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int simultaneousStarts = 20;
// Generous: the copies that give way end before they make a window, but twenty starting
// at once on a small, busy machine (or in a sanitizer build) take a while.
constexpr int startTimeoutMs = 30000;

const QString userSuffix = QStringLiteral("tessaryn-%1").arg(::getuid());

} // namespace

class GuardStressTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void simultaneousStartsLeaveOneRunning_data();
    void simultaneousStartsLeaveOneRunning();
    void everyCopyReachesTheSameLock_data();
    void everyCopyReachesTheSameLock();

private:
    QString path(const QString &relative) const { return m_root->filePath(relative); }
    QProcess *start();
    // Whether some process holds the lock in `file`, asked the way a second copy would.
    static bool isHeld(const QString &file);
    // Starts the copies at once and waits until all but one have ended; that one is returned.
    QProcess *raceStarts();

    std::unique_ptr<QTemporaryDir> m_root;
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void GuardStressTest::init()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("TESSARYN_PROGRAM"));
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    const QDir root(m_root->path());
    QVERIFY(root.mkdir(QStringLiteral("runtime")));
    QVERIFY(root.mkdir(QStringLiteral("tmp")));
    // No ~/.cache yet, as on a fresh account.
    QVERIFY(root.mkdir(QStringLiteral("home")));
    QVERIFY(QFile::setPermissions(path(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The fallback directories are private to the test, so no other run can hold them.
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    m_environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
    m_environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
}

void GuardStressTest::cleanup()
{
    for (auto &process : m_processes) {
        process->kill();
        process->waitForFinished();
    }
    m_processes.clear();
    m_root.reset();
}

QProcess *GuardStressTest::start()
{
    auto &process = m_processes.emplace_back(std::make_unique<QProcess>());
    process->setProcessEnvironment(m_environment);
    process->setProgram(qEnvironmentVariable("TESSARYN_PROGRAM"));
    process->start();
    return process.get();
}

bool GuardStressTest::isHeld(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

QProcess *GuardStressTest::raceStarts()
{
    std::vector<QProcess *> copies;
    for (int i = 0; i < simultaneousStarts; ++i)
        copies.push_back(start());
    const auto running = [&] {
        return std::count_if(copies.begin(), copies.end(),
                             [](QProcess *p) { return p->state() != QProcess::NotRunning; });
    };
    const bool settled = QTest::qWaitFor([&] { return running() <= 1; }, startTimeoutMs);
    // Give a copy that would end late, or a second one that would stay, time to show it.
    QTest::qWait(500);
    [&] {
        QVERIFY2(settled, qPrintable(QStringLiteral("%1 copies still running").arg(running())));
        QCOMPARE(running(), 1);
    }();

    QProcess *survivor = nullptr;
    for (QProcess *copy : copies) {
        if (copy->state() != QProcess::NotRunning) {
            survivor = copy;
            continue;
        }
        if (copy->error() == QProcess::FailedToStart ||
            copy->exitStatus() != QProcess::NormalExit || copy->exitCode() != 0) {
            qWarning("a copy ended badly: %s\n%s", qPrintable(copy->errorString()),
                     copy->readAllStandardError().constData());
            return nullptr;
        }
    }
    return survivor;
}

void GuardStressTest::simultaneousStartsLeaveOneRunning_data()
{
    QTest::addColumn<bool>("sessionDirectory");
    QTest::addColumn<QString>("lockFile");

    QTest::newRow("in the session runtime directory") << true << QStringLiteral("runtime/title");
    QTest::newRow("without XDG_RUNTIME_DIR")
        << false << QStringLiteral("tmp/%1/title").arg(userSuffix);
}

void GuardStressTest::simultaneousStartsLeaveOneRunning()
{
    QFETCH(bool, sessionDirectory);
    QFETCH(QString, lockFile);
    if (!sessionDirectory)
        m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));

    // Twice: after the survivor is killed outright, the next race has a winner again.
    for (int round = 0; round < 2; ++round) {
        QProcess *survivor = raceStarts();
        QVERIFY(survivor);
        QVERIFY(isHeld(path(lockFile)));
        if (!sessionDirectory) {
            struct stat directory {};
            QCOMPARE(
                ::stat(QFile::encodeName(QFileInfo(path(lockFile)).path()).constData(), &directory),
                0);
            QCOMPARE(directory.st_uid, ::getuid());
            QCOMPARE(directory.st_mode & 0777, mode_t(0700));
        }
        ::kill(pid_t(survivor->processId()), SIGKILL);
        QVERIFY(survivor->waitForFinished(5000));
        QVERIFY(!isHeld(path(lockFile)));
    }
}

void GuardStressTest::everyCopyReachesTheSameLock_data()
{
    QTest::addColumn<bool>("sessionDirectory");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("lockFile");

    const QString tmpFallback = QStringLiteral("tmp/") + userSuffix;
    const QString homeFallback = QStringLiteral("home/.cache/") + userSuffix;
    QTest::newRow("runtime directory missing")
        << true << QStringLiteral("runtime") << QStringLiteral("missing")
        << QStringLiteral("runtime/title");
    QTest::newRow("runtime directory read-only")
        << true << QStringLiteral("runtime") << QStringLiteral("read-only")
        << tmpFallback + "/title";
    QTest::newRow("runtime directory of another user")
        << true << QStringLiteral("runtime") << QStringLiteral("owner") << tmpFallback + "/title";
    QTest::newRow("fallback directory of another user")
        << false << tmpFallback << QStringLiteral("owner") << homeFallback + "/title";
    QTest::newRow("fallback directory anyone may write to")
        << false << tmpFallback << QStringLiteral("writable") << homeFallback + "/title";
    QTest::newRow("fallback name is a symlink")
        << false << tmpFallback << QStringLiteral("symlink") << homeFallback + "/title";
}

void GuardStressTest::everyCopyReachesTheSameLock()
{
    QFETCH(bool, sessionDirectory);
    QFETCH(QString, directory);
    QFETCH(QString, how);
    QFETCH(QString, lockFile);
    if (!sessionDirectory)
        m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));

    const QByteArray directoryPath = QFile::encodeName(path(directory));
    if (how == QLatin1String("owner")) {
        // Giving a directory away needs root; the tests normally run as root.
        if (::geteuid() != 0)
            QSKIP("only root can make a directory that belongs to another user");
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("there is no user 'nobody' to give the directory to");
        QVERIFY(QFileInfo::exists(path(directory)) || QDir().mkpath(path(directory)));
        QCOMPARE(::chmod(directoryPath.constData(), 0700), 0);
        QCOMPARE(::chown(directoryPath.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    } else if (how == QLatin1String("missing")) {
        QVERIFY(QDir(path(directory)).removeRecursively());
    } else if (how == QLatin1String("read-only")) {
        QCOMPARE(::chmod(directoryPath.constData(), 0500), 0);
    } else if (how == QLatin1String("writable")) {
        QVERIFY(QDir().mkpath(path(directory)));
        QCOMPARE(::chmod(directoryPath.constData(), 0777), 0);
    } else {
        QVERIFY(QDir().mkpath(path(QStringLiteral("elsewhere"))));
        QCOMPARE(::symlink(QFile::encodeName(path(QStringLiteral("elsewhere"))).constData(),
                           directoryPath.constData()),
                 0);
    }

    QProcess *first = start();
    QVERIFY(QTest::qWaitFor([&] { return isHeld(path(lockFile)); }, startTimeoutMs));
    if (how != QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(path(directory + QStringLiteral("/title"))));
    // Qt makes a missing runtime directory when it first asks for it; the next copy must
    // still find the lock the first one took.
    if (sessionDirectory)
        ::mkdir(QFile::encodeName(path(QStringLiteral("runtime"))).constData(), 0700);

    QProcess *second = start();
    QVERIFY(second->waitForFinished(startTimeoutMs));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(GuardStressTest)
#include "tst_robust_guard.moc"
