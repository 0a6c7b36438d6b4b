// Whatever sits under a reading file's name, choosing its code in the real window gives
// either the whole decoded text or one error naming the file and the reason, and an empty
// box; never a hang, a crash or a half-filled box.

#include "FingerprintCodes.h"
#include "FormInTemporaryDirectory.h"
#include "TestApplication.h"
#include "TextDecoding.h"
#include "TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString code = QStringLiteral("xoxox");
const QString fileName = QStringLiteral("xoxox.txt");
const QString previousText = QStringLiteral("上一次的解读");

enum class Fixture {
    Missing,
    Directory,
    Fifo,
    SymlinkToDevZero,
    DanglingSymlink,
    SymlinkLoop,
    LockedByWriter,
    TooLarge,
    NulBytes,
    SymlinkToReading,
};

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes a descriptor when it goes, releasing the lock held through it.
struct HeldFile {
    explicit HeldFile(int fd)
        : fd(fd)
    {
    }
    ~HeldFile() { ::close(fd); }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;
    const int fd;
};

// While it lives, the calling thread opens files as another user would: root's power to
// read any file whatever its mode goes with the change of file-system user.
class FileSystemUser {
public:
    explicit FileSystemUser(uid_t uid)
        : m_previous(uid_t(::setfsuid(uid)))
    {
    }
    ~FileSystemUser() { ::setfsuid(m_previous); }
    FileSystemUser(const FileSystemUser &) = delete;
    FileSystemUser &operator=(const FileSystemUser &) = delete;
    // setfsuid() answers with the old id even when it fails; asking again tells.
    bool is(uid_t uid) const { return uid_t(::setfsuid(uid)) == uid; }

private:
    uid_t m_previous;
};

// A reading of many lines, every character `letter`, so that a mix of two is visible.
QByteArray version(char letter)
{
    QByteArray line(63, letter);
    line.append('\n');
    return QByteArray("\xEF\xBB\xBF") + line.repeated(2048);
}

} // namespace

Q_DECLARE_METATYPE(Fixture)

class BadReadingFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachFileGivesItsTextOrOneClearError_data();
    void eachFileGivesItsTextOrOneClearError();
    void unreadableFileGivesOneError();
    void overlongWordShowsPromptlyAndLaterReadingsWrapAtWords();
    void fileChangingWhileReadGivesAWholeVersionOrOneError_data();
    void fileChangingWhileReadGivesAWholeVersionOrOneError();

private:
    TestApplication &application() { return TestApplication::instance(); }
    TForm1 *form() const { return m_window->form(); }
    QString fixturePath() const { return QDir(m_window->path()).filePath(fileName); }
    QByteArray nativeFixturePath() const { return QFile::encodeName(fixturePath()); }
    void write(const QString &name, const QByteArray &bytes);
    void make(Fixture fixture);
    // Chooses the code with the box holding an earlier reading.
    void lookUp();
    // Either `text` is shown and there was no error, or (`text` null) the box is empty and
    // there was exactly one error naming the file and `because`.
    void verifyOutcome(const QString &text, const QString &because);

    std::unique_ptr<FormInTemporaryDirectory> m_window;
    std::unique_ptr<HeldFile> m_writer;
};

void BadReadingFilesTest::init()
{
    m_window = std::make_unique<FormInTemporaryDirectory>();
    QVERIFY(m_window->isValid());
    QVERIFY(QTest::qWaitForWindowExposed(form()));
    application().takeErrors();
}

void BadReadingFilesTest::cleanup()
{
    m_writer.reset();
    m_window.reset();
    application().takeErrors();
}

void BadReadingFilesTest::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_window->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void BadReadingFilesTest::make(Fixture fixture)
{
    const QByteArray path = nativeFixturePath();
    switch (fixture) {
    case Fixture::Missing:
        break;
    case Fixture::Directory:
        QVERIFY(QDir(m_window->path()).mkdir(fileName));
        break;
    case Fixture::Fifo:
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        break;
    case Fixture::SymlinkToDevZero:
        QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
        break;
    case Fixture::DanglingSymlink:
        QCOMPARE(::symlink("nowhere.txt", path.constData()), 0);
        break;
    case Fixture::SymlinkLoop:
        QCOMPARE(::symlink(fileName.toLatin1().constData(), path.constData()), 0);
        break;
    case Fixture::LockedByWriter: {
        write(fileName, "being written");
        // flock() locks belong to an open file, so a second open in this process conflicts
        // with it just as another program's would.
        m_writer = std::make_unique<HeldFile>(::open(path.constData(), O_WRONLY | O_CLOEXEC));
        QCOMPARE(::flock(m_writer->fd, LOCK_EX | LOCK_NB), 0);
        break;
    }
    case Fixture::TooLarge:
        write(fileName, QByteArray());
        // Sparse: the bound is checked before a byte is read.
        QCOMPARE(::truncate(path.constData(), MaxTextFileSize + 1), 0);
        break;
    case Fixture::NulBytes:
        write(fileName, QByteArray("\xEF\xBB\xBF"
                                   "a\0b\r\n",
                                   8));
        break;
    case Fixture::SymlinkToReading:
        write(QStringLiteral("real.txt"), "\xEF\xBB\xBF斗\r\n");
        QCOMPARE(::symlink("real.txt", path.constData()), 0);
        break;
    }
}

void BadReadingFilesTest::lookUp()
{
    const int index = int(reading::codeList().indexOf(code));
    QVERIFY(index > 0);
    form()->ComboBox->setCurrentIndex(0);
    form()->Memo_show->setPlainText(previousText);
    form()->ComboBox->setCurrentIndex(index);
    QCOMPARE(form()->ComboBox->currentText(), code);
}

void BadReadingFilesTest::verifyOutcome(const QString &text, const QString &because)
{
    const QStringList errors = application().takeErrors();
    const QString shown = form()->Memo_show->toPlainText();
    if (!text.isNull()) {
        QCOMPARE(errors, QStringList());
        QCOMPARE(shown, text);
        return;
    }
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(fixturePath()), qPrintable(errors.first()));
    QVERIFY2(errors.first().contains(because), qPrintable(errors.first()));
    QCOMPARE(shown, QString());
}

void BadReadingFilesTest::eachFileGivesItsTextOrOneClearError_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("because");

    QTest::newRow("missing") << Fixture::Missing << QString() << reason(ENOENT);
    QTest::newRow("directory") << Fixture::Directory << QString() << reason(EISDIR);
    QTest::newRow("FIFO, no writer") << Fixture::Fifo << QString() << QStringLiteral("管道");
    QTest::newRow("symlink to /dev/zero")
        << Fixture::SymlinkToDevZero << QString() << QStringLiteral("设备");
    QTest::newRow("dangling symlink") << Fixture::DanglingSymlink << QString() << reason(ENOENT);
    QTest::newRow("symlink loop") << Fixture::SymlinkLoop << QString() << reason(ELOOP);
    QTest::newRow("locked by a writer")
        << Fixture::LockedByWriter << QString() << QStringLiteral("另一个程序正在写入");
    QTest::newRow("larger than the bound")
        << Fixture::TooLarge << QString() << QStringLiteral("超过 64 MiB");
    QTest::newRow("NUL bytes") << Fixture::NulBytes
                               << QStringLiteral("a").append(QChar(0)).append(u"b\n") << QString();
    QTest::newRow("symlink to a reading")
        << Fixture::SymlinkToReading << QStringLiteral("斗\n") << QString();
}

void BadReadingFilesTest::eachFileGivesItsTextOrOneClearError()
{
    QFETCH(Fixture, fixture);
    QFETCH(QString, text);
    QFETCH(QString, because);

    make(fixture);
    if (QTest::currentTestFailed())
        return;
    lookUp();
    verifyOutcome(text, because);
}

void BadReadingFilesTest::unreadableFileGivesOneError()
{
    write(fileName, "secret");
    QCOMPARE(::chmod(nativeFixturePath().constData(), 0), 0);

    std::unique_ptr<FileSystemUser> asOrdinaryUser;
    if (::geteuid() == 0) {
        // Root reads a file of mode 000 all the same; an ordinary user is refused, so look
        // with an ordinary user's file-system identity, through a directory it may enter.
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("running as root and there is no user 'nobody' to look as");
        QCOMPARE(::chmod(QFile::encodeName(m_window->path()).constData(), 0755), 0);
        asOrdinaryUser = std::make_unique<FileSystemUser>(nobody->pw_uid);
        if (!asOrdinaryUser->is(nobody->pw_uid))
            QSKIP("running as root without the right to take another file-system user");
    }
    lookUp();
    asOrdinaryUser.reset();
    verifyOutcome(QString(), reason(EACCES));
}

void BadReadingFilesTest::overlongWordShowsPromptlyAndLaterReadingsWrapAtWords()
{
    const auto lines = [this] { return form()->Memo_show->document()->firstBlock().layout(); };
    // A megabyte with nowhere to break a line: wrapped at words, it took minutes.
    const QString word(1'000'000, u'a');
    write(fileName, word.toLatin1());
    QElapsedTimer timer;
    timer.start();
    lookUp();
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    verifyOutcome(word, QString());
    const int width = form()->Memo_show->viewport()->width();
    QVERIFY(lines()->lineCount() > 1);
    for (int i = 0; i < lines()->lineCount(); ++i)
        QVERIFY2(lines()->lineAt(i).naturalTextWidth() <= width, qPrintable(QString::number(i)));

    const QString words = QStringLiteral("abcdefghij ").repeated(200);
    const auto verifyWrappedAtWords = [&] {
        QVERIFY(lines()->lineCount() > 1);
        for (int i = 0; i < lines()->lineCount(); ++i)
            QCOMPARE(lines()->lineAt(i).textStart() % 11, 0);
    };
    // What the user types into the box the placeholder emptied wraps between words.
    form()->ComboBox->setCurrentIndex(0);
    form()->Memo_show->setPlainText(words);
    verifyWrappedAtWords();

    // The next reading breaks its lines between words again.
    write(fileName, words.toLatin1());
    lookUp();
    verifyOutcome(words, QString());
    verifyWrappedAtWords();
}

void BadReadingFilesTest::fileChangingWhileReadGivesAWholeVersionOrOneError_data()
{
    QTest::addColumn<bool>("inPlace");
    // An editor that saves by writing a new file and renaming it over the old one.
    QTest::newRow("replaced by rename") << false;
    // A writer that rewrites the file itself, holding an exclusive lock meanwhile.
    QTest::newRow("rewritten in place under a lock") << true;
}

void BadReadingFilesTest::fileChangingWhileReadGivesAWholeVersionOrOneError()
{
    QFETCH(bool, inPlace);
    const QByteArray versions[] = {version('a'), version('b')};
    const QString texts[] = {decodeText(versions[0], "UTF-8"), decodeText(versions[1], "UTF-8")};
    write(fileName, versions[0]);

    const QByteArray path = nativeFixturePath();
    const QByteArray spare = QFile::encodeName(m_window->filePath("xoxox.new"));
    std::atomic<bool> stop = false;
    std::atomic<bool> writeFailed = false;
    std::thread writer([&] {
        for (int round = 0; !stop; ++round) {
            const QByteArray &bytes = versions[round % 2];
            const int fd = ::open(inPlace ? path.constData() : spare.constData(),
                                  O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (inPlace)
                ::flock(fd, LOCK_EX);
            if (::ftruncate(fd, 0) != 0)
                writeFailed = true;
            // In small pieces, so that a reader has time to come upon a half-written file.
            for (qsizetype done = 0; done < bytes.size(); done += 4096)
                if (::pwrite(fd, bytes.constData() + done,
                             size_t(qMin<qsizetype>(4096, bytes.size() - done)), done) < 0)
                    writeFailed = true;
            ::close(fd);
            if (!inPlace)
                ::rename(spare.constData(), path.constData());
        }
    });
    const auto stopWriter = qScopeGuard([&] {
        stop = true;
        writer.join();
    });

    for (int i = 0; i < 40; ++i) {
        lookUp();
        const QStringList errors = application().takeErrors();
        const QString shown = form()->Memo_show->toPlainText();
        if (errors.isEmpty()) {
            QVERIFY2(shown == texts[0] || shown == texts[1],
                     qPrintable(QStringLiteral("a mix of %1 characters").arg(shown.size())));
        } else {
            QVERIFY2(inPlace, qPrintable(errors.first()));
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().contains(QStringLiteral("另一个程序正在写入")),
                     qPrintable(errors.first()));
            QCOMPARE(shown, QString());
        }
    }
    QVERIFY(!writeFailed);
}

TESSARYN_TEST_MAIN(BadReadingFilesTest)
#include "tst_robust_bad_files.moc"
