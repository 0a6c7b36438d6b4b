// The hand-over, end to end: this test is the running copy (it holds the guard, listens on
// the channel and shows the real main window), and the built program, started as a second
// copy, hands it its request. Then raw connections play a hostile or broken sender.

#include "FingerprintCodes.h"
#include "FormInTemporaryDirectory.h"
#include "HandOverChannel.h"
#include "MainWindowRequests.h"
#include "SingleInstance.h"
#include "TestApplication.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

// Plays the running copy inside the test process and checks what reaches its window through the
// hand-over channel. The runtime directory and the claim are set up once, while init gives each
// test row a fresh window, listener and signal spy. Requests go from the listener through
// followHandOver to the form; they come from the built program, from sendHandOver or from a raw
// socket. The tests read the outcome from the combo box, the memo and the count of choice signals,
// and that count exposes a wrong choice even after a later good one has replaced it.
Q_DECLARE_METATYPE(LaunchTokens)
Q_DECLARE_METATYPE(HandOverRequest)

class HandOverTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void secondStartBringsTheWindowBack_data();
    void secondStartBringsTheWindowBack();
    void launchTokensAreHandedOver_data();
    void launchTokensAreHandedOver();
    void theChosenCodeIsShownAfresh();
    void aCodeShowsTheQueryPage();
    void badMessagesChangeNothing_data();
    void badMessagesChangeNothing();
    void anotherUserIsNotHeard();

private:
    TForm1 *form() const { return m_window->form(); }
    void writeReading(const QString &code, const QByteArray &bytes);
    // A connection to the channel, made as any program of the user's could.
    int connectToChannel() const;
    // Hands over `code` as a second start does and waits until the window has chosen it.
    void handOverAndWaitFor(const QString &code);

    QTemporaryDir m_runtime;
    QByteArray m_channel;
    // Declared in the order init creates them, so destruction runs the other way round: spy,
    // listener, then the window both refer to.
    std::unique_ptr<FormInTemporaryDirectory> m_window;
    std::unique_ptr<HandOverListener> m_listener;
    std::unique_ptr<QSignalSpy> m_choices;
};

void HandOverTest::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    // Has to come before the claim, which places the guard and the channel by this variable. The
    // started copies get the same path and so meet this process's guard.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    const InstanceGuard guard = claimSingleInstance("title");
    QCOMPARE(guard.claim, InstanceClaim::First);
    m_channel = guard.directory + "/title.hand-over";
}

void HandOverTest::init()
{
    m_window = std::make_unique<FormInTemporaryDirectory>();
    QVERIFY(m_window->isValid());
    QVERIFY(QTest::qWaitForWindowExposed(form()));
    m_listener = std::make_unique<HandOverListener>(m_channel);
    QVERIFY(m_listener->isListening());
    // The window is also the connection's context object, so the lambda, which holds a raw pointer
    // to it, is disconnected when the window is destroyed.
    TForm1 *window = form();
    connect(m_listener.get(), &HandOverListener::requested, window,
            [window](const HandOverRequest &request) { followHandOver(*window, request); });
    // Made after the window, so choices made while the form was being built are not counted.
    m_choices = std::make_unique<QSignalSpy>(form()->ComboBox, &QComboBox::currentTextChanged);
    // Each file's text names its code ("oxoxo reading"), so the memo shows which file was loaded.
    for (const char *code : {"oxoxo", "xxxxx"})
        writeReading(QString::fromLatin1(code), QByteArray(code) + " reading");
    // Drops what setting up has collected; cleanup then judges the test's own errors alone.
    TestApplication::instance().takeErrors();
}

void HandOverTest::cleanup()
{
    // The listener goes before the window, so no request can reach a form that is being torn down.
    m_choices.reset();
    m_listener.reset();
    m_window.reset();
    QCOMPARE(TestApplication::instance().takeErrors(), QStringList());
}

void HandOverTest::writeReading(const QString &code, const QByteArray &bytes)
{
    QFile file(m_window->filePath(code + QStringLiteral(".txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The caller owns the returned descriptor; -1 means the connection failed. It reports by value and
// not with QVERIFY because anotherUserIsNotHeard also calls it in a forked child, which can answer
// only through its exit status.
int HandOverTest::connectToChannel() const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_channel.constData(), size_t(m_channel.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Useful only while another entry is chosen: if the combo box already shows `code`, the wait
// passes before the request has been followed.
void HandOverTest::handOverAndWaitFor(const QString &code)
{
    QVERIFY(sendHandOver(m_channel, {code}));
    QTRY_COMPARE(form()->ComboBox->currentText(), code);
}

void HandOverTest::secondStartBringsTheWindowBack_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Empty means that the start only raises the window and chooses nothing.
    QTest::addColumn<QString>("chosen");

    QTest::newRow("a code") << QStringList{"oxoxo"} << QStringLiteral("oxoxo");
    QTest::newRow("no argument") << QStringList() << QString();
    QTest::newRow("not a code") << QStringList{"OXOXO"} << QString();
    QTest::newRow("two codes") << QStringList{"oxoxo", "xxxxx"} << QString();
}

void HandOverTest::secondStartBringsTheWindowBack()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, chosen);
    const QString instructions = form()->Memo_show->toPlainText();
    form()->showMinimized();
    // Without this wait the later check for a restored window could pass before it had ever been
    // minimized.
    QTRY_VERIFY(form()->isMinimized());

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(qEnvironmentVariable("TESSARYN_PROGRAM"), arguments);
    // Blocks without running the event loop, so the window cannot react until the QTRY below. The
    // second copy must therefore end without waiting for the window.
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAll(), QByteArray());

    QTRY_VERIFY(!form()->isMinimized() && form()->isVisible());
    if (chosen.isEmpty()) {
        // Any code would have been chosen right after the window came back.
        QTest::qWait(100);
        QCOMPARE(form()->ComboBox->currentText(), reading::PlaceholderEntry);
        QCOMPARE(form()->Memo_show->toPlainText(), instructions);
    } else {
        QTRY_COMPARE(form()->ComboBox->currentText(), chosen);
        QCOMPARE(form()->Memo_show->toPlainText(), chosen + QStringLiteral(" reading"));
    }
}

void HandOverTest::launchTokensAreHandedOver_data()
{
    QTest::addColumn<QByteArray>("startupId");
    QTest::addColumn<QByteArray>("activationToken");
    QTest::addColumn<LaunchTokens>("handedOver");

    QTest::newRow("both") << QByteArray("menu-41_TIME8812") << QByteArray("5c0f-ae")
                          << LaunchTokens{"menu-41_TIME8812", "5c0f-ae"};
    QTest::newRow("startup id alone")
        << QByteArray("menu-41_TIME8812") << QByteArray() << LaunchTokens{"menu-41_TIME8812", {}};
    // Tokens are judged one by one: the bad startup id comes out empty while the activation token
    // beside it is kept.
    QTest::newRow("a token with a space is dropped")
        << QByteArray("menu 41") << QByteArray("5c0f-ae") << LaunchTokens{{}, "5c0f-ae"};
    QTest::newRow("none") << QByteArray() << QByteArray() << LaunchTokens{};
}

// A start from a launcher passes the tokens its environment holds on to the running copy.
void HandOverTest::launchTokensAreHandedOver()
{
    QFETCH(QByteArray, startupId);
    QFETCH(QByteArray, activationToken);
    QFETCH(LaunchTokens, handedOver);
    // Watches the listener itself, since the tokens cannot be read back from the window.
    QSignalSpy requests(m_listener.get(), &HandOverListener::requested);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // The test's own session may have set these; inherited values would spoil the rows that expect
    // an empty token.
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    if (!startupId.isEmpty())
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLatin1(startupId));
    if (!activationToken.isEmpty())
        environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"),
                           QString::fromLatin1(activationToken));
    second.setProcessEnvironment(environment);
    second.start(qEnvironmentVariable("TESSARYN_PROGRAM"), {QStringLiteral("xxxxx")});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);

    QTRY_COMPARE(requests.size(), 1);
    const auto request = requests.first().first().value<HandOverRequest>();
    QCOMPARE(request.code, QStringLiteral("xxxxx"));
    QCOMPARE(request.launch, handedOver);
}

// The user typed over the reading, then asks for the same code again.
void HandOverTest::theChosenCodeIsShownAfresh()
{
    handOverAndWaitFor(QStringLiteral("oxoxo"));
    QTRY_COMPARE(form()->Memo_show->toPlainText(), QStringLiteral("oxoxo reading"));
    form()->Memo_show->setPlainText(QStringLiteral("typed"));

    // Sent directly, because handOverAndWaitFor would return at once with this code already
    // chosen. The memo is what has to change, from "typed" back to the file's text.
    QVERIFY(sendHandOver(m_channel, {QStringLiteral("oxoxo")}));
    QTRY_COMPARE(form()->Memo_show->toPlainText(), QStringLiteral("oxoxo reading"));
    // The second request leaves the combo box text as it was, so currentTextChanged fired for the
    // first one only; the reading is loaded again without that signal.
    QCOMPARE(m_choices->size(), 1);
}

// The user had gone to the about page: a code brings the query page back with its reading,
// a start without one leaves the page as it was.
void HandOverTest::aCodeShowsTheQueryPage()
{
    form()->PageControl1->setCurrentWidget(form()->TabSheet2);
    QVERIFY(sendHandOver(m_channel, {}));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a wrong
    // page change time to show.
    QTest::qWait(100);
    QCOMPARE(form()->PageControl1->currentWidget(), form()->TabSheet2);

    handOverAndWaitFor(QStringLiteral("oxoxo"));
    QCOMPARE(form()->PageControl1->currentWidget(), form()->TabSheet1);
    QCOMPARE(form()->Memo_show->toPlainText(), QStringLiteral("oxoxo reading"));
}

void HandOverTest::badMessagesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("heldOpen");

    QTest::newRow("cut short") << QByteArray("code ox") << false;
    QTest::newRow("no end of line") << QByteArray("code oxoxo") << false;
    QTest::newRow("upper case") << QByteArray("code OXOXO\n") << false;
    QTest::newRow("two messages") << QByteArray("code oxoxo\nraise\n") << false;
    QTest::newRow("oversized") << QByteArray(4096, 'o') << false;
    QTest::newRow("cut short, sender stalls") << QByteArray("code ox") << true;
    // A correct message whose sender keeps the connection open must not be followed either: the
    // line feed alone does not complete it.
    QTest::newRow("whole, never closed") << QByteArray("code oxoxo\n") << true;
}

// A sender that stalls holds nothing up: a good message that comes after it is followed at
// once, and the stalled one is dropped after a short while.
void HandOverTest::badMessagesChangeNothing()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, heldOpen);
    const int fd = connectToChannel();
    QVERIFY(fd >= 0);
    // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would end the whole
    // test program.
    QCOMPARE(::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL),
             ssize_t(message.size()));
    if (!heldOpen)
        ::close(fd);

    // Sent after the bad message, so that one is already waiting when the event loop runs. Had it
    // been followed, oxoxo and then xxxxx would have been chosen, and the count below would be 2.
    handOverAndWaitFor(QStringLiteral("xxxxx"));
    if (heldOpen) {
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        char byte;
        // While the connection is open the non-blocking read gives -1; it gives 0 once the
        // listener has closed its end. A blocking read would stop the event loop the listener
        // needs to do so.
        QTRY_COMPARE_WITH_TIMEOUT(::read(fd, &byte, 1), ssize_t(0), 5000);
        ::close(fd);
    }
    QTest::qWait(50);
    QCOMPARE(m_choices->size(), 1);
    QCOMPARE(form()->Memo_show->toPlainText(), QStringLiteral("xxxxx reading"));
}

// The channel lies in the user's private folder; were it reachable, another user's
// message is still not heard. Needs root, to be another user for a moment.
void HandOverTest::anotherUserIsNotHeard()
{
    if (::getuid() != 0)
        QSKIP("only root can send as another user");
    const QByteArray directory = QFile::encodeName(m_runtime.path());
    // Others may now pass through the directory, and the socket's write permission lets them
    // connect, so file permissions no longer keep the message out and the listener itself has to
    // refuse it.
    QCOMPARE(::chmod(directory.constData(), 0711), 0);
    QCOMPARE(::chmod(m_channel.constData(), 0666), 0);
    const pid_t child = ::fork();
    // The group is changed first, as the process may no longer do so once it has given up root.
    // The child leaves through _exit, which skips the exit handlers and destructors of the Qt
    // state it shares by copy with the parent.
    if (child == 0) {
        const bool became = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        const int fd = became ? connectToChannel() : -1;
        const bool sent = fd >= 0 && ::send(fd, "code oxoxo\n", 11, MSG_NOSIGNAL) == 11;
        ::_exit(sent ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    ::chmod(directory.constData(), 0700);
    // If the child never got its message out, the count below would be 1 without anything having
    // been refused.
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the other user could not send");

    handOverAndWaitFor(QStringLiteral("xxxxx"));
    QTest::qWait(50);
    QCOMPARE(m_choices->size(), 1);
}

TESSARYN_TEST_MAIN(HandOverTest)
#include "tst_hand_over.moc"
