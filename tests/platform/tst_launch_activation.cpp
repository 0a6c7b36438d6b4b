// Launches on a real X server: this test is also the desktop, with a connection of its own
// that hears what the program tells the root window. For a window brought up for a start
// from a launcher, it sees the startup id put on the window, the launch told complete (the
// message that ends a launcher's busy cursor), and, where a window manager activates
// windows, the request made with the launch's time. For a program this one launches, it
// hears the launch announced with a startup id of the server's time, and abandoned; and for
// a start of the program that shows nothing, the launch ended.

#include "LaunchActivation.h"
#include "LaunchAnnouncement.h"
#include "XcbAtoms.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <vector>

namespace {

struct ActivationRequest {
    xcb_window_t window;
    uint32_t source;
    uint32_t time;
};

// The desktop's side: what reaches the root window, as a launcher and a window manager would
// hear it.
class Desktop {
public:
    Desktop()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (!isConnected())
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
        m_begin = xcb::atom(m_connection, "_NET_STARTUP_INFO_BEGIN");
        m_more = xcb::atom(m_connection, "_NET_STARTUP_INFO");
        m_activate = xcb::atom(m_connection, "_NET_ACTIVE_WINDOW");
        xcb_flush(m_connection);
    }
    ~Desktop()
    {
        if (isConnected())
            pretendWindowManager(false);
        xcb_disconnect(m_connection);
    }
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    bool isConnected() const { return !xcb_connection_has_error(m_connection); }

    // Says on the root window, as a window manager does, that windows are activated on
    // request; or takes it back.
    void pretendWindowManager(bool activates)
    {
        if (activates)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root,
                                xcb::atom(m_connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1,
                                &m_activate);
        else
            xcb_delete_property(m_connection, m_root, xcb::atom(m_connection, "_NET_SUPPORTED"));
        xcb_flush(m_connection);
    }

    // Reads what has arrived.
    void listen()
    {
        std::vector<xcb::ReplyPointer<xcb_generic_event_t>> events = std::move(m_early);
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            events.emplace_back(event);
        for (const auto &event : events) {
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                continue;
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
            if (message->type == m_begin || message->type == m_more)
                takeStartupPiece(*message);
            else if (message->type == m_activate)
                activations.push_back(
                    {message->window, message->data.data32[0], message->data.data32[1]});
        }
    }

    // The server's time now, from the event an empty change to a property of the root brings.
    xcb_timestamp_t serverTime()
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_root,
                            xcb::atom(m_connection, "_TESSARYN_TEST_CLOCK"), XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(m_connection);
        while (xcb::ReplyPointer<xcb_generic_event_t> event{xcb_wait_for_event(m_connection)}) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                return reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time;
            m_early.emplace_back(event.release());
        }
        return XCB_CURRENT_TIME;
    }

    QByteArray startupIdOf(xcb_window_t window)
    {
        const xcb::ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, false, window,
                             xcb::atom(m_connection, "_NET_STARTUP_ID"),
                             xcb::atom(m_connection, "UTF8_STRING"), 0, 1024),
            nullptr));
        if (!reply)
            return {};
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    // Whole startup messages, with the window they came from.
    std::vector<std::pair<xcb_window_t, QByteArray>> startupMessages;
    std::vector<ActivationRequest> activations;

private:
    void takeStartupPiece(const xcb_client_message_event_t &message)
    {
        if (message.type == m_begin)
            m_partial = {message.window, QByteArray()};
        const auto *bytes = reinterpret_cast<const char *>(message.data.data8);
        const qsizetype end = QByteArrayView(bytes, 20).indexOf('\0');
        m_partial.second.append(bytes, end < 0 ? 20 : end);
        if (end >= 0)
            startupMessages.push_back(m_partial);
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_begin = XCB_ATOM_NONE;
    xcb_atom_t m_more = XCB_ATOM_NONE;
    xcb_atom_t m_activate = XCB_ATOM_NONE;
    std::pair<xcb_window_t, QByteArray> m_partial;
    // Events that came while the server's time was awaited, for the next listen().
    std::vector<xcb::ReplyPointer<xcb_generic_event_t>> m_early;
};

} // namespace

class LaunchActivationTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void launchIsToldComplete_data();
    void launchIsToldComplete();
    void windowManagerIsAskedWithTheLaunchTime();
    void noStartupIdSaysNothing();
    void launchIsAnnouncedAndAbandoned();
    void startThatShowsNothingEndsItsLaunch();

private:
    std::unique_ptr<QWidget> m_window;
};

void LaunchActivationTest::init()
{
    QVERIFY(xcb::applicationConnection());
    m_window = std::make_unique<QWidget>();
    m_window->resize(200, 100);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void LaunchActivationTest::launchIsToldComplete_data()
{
    QTest::addColumn<QByteArray>("startupId");
    // "remove: ID=" is 11 bytes; the message goes in pieces of 20, its closing NUL included.
    QTest::newRow("one piece") << QByteArray("s_TIME7");
    QTest::newRow("NUL alone in the last piece") << QByteArray(29, 'a');
    QTest::newRow("as desktops make them")
        << QByteArray("gnome-shell-1422-host-tessaryn-3_TIME1829340");
    QTest::newRow("no time") << QByteArray("launcher-8");
}

void LaunchActivationTest::launchIsToldComplete()
{
    QFETCH(QByteArray, startupId);
    Desktop desktop;
    QVERIFY(desktop.isConnected());
    const xcb_window_t window = xcb_window_t(m_window->winId());

    activateForLaunch(*m_window, {startupId, "for-wayland-only"});

    QTRY_COMPARE((desktop.listen(), desktop.startupMessages.size()), size_t(1));
    QCOMPARE(desktop.startupMessages.front().first, window);
    QCOMPARE(desktop.startupMessages.front().second, "remove: ID=" + startupId);
    QCOMPARE(desktop.startupIdOf(window), startupId);
    // No window manager runs that activates windows on request.
    QVERIFY(desktop.activations.empty());
}

void LaunchActivationTest::windowManagerIsAskedWithTheLaunchTime()
{
    Desktop desktop;
    QVERIFY(desktop.isConnected());
    desktop.pretendWindowManager(true);

    activateForLaunch(*m_window, {"menu-2_TIME1829340", {}});

    QTRY_VERIFY((desktop.listen(), !desktop.activations.empty()));
    QCOMPARE(desktop.activations.size(), size_t(1));
    const ActivationRequest request = desktop.activations.front();
    QCOMPARE(request.window, xcb_window_t(m_window->winId()));
    QCOMPARE(request.source, 1u);
    QCOMPARE(request.time, 1829340u);
    QTRY_COMPARE((desktop.listen(), desktop.startupMessages.size()), size_t(1));
}

void LaunchActivationTest::noStartupIdSaysNothing()
{
    Desktop desktop;
    QVERIFY(desktop.isConnected());

    activateForLaunch(*m_window, {});

    QTest::qWait(200);
    desktop.listen();
    QVERIFY(desktop.startupMessages.empty());
    QCOMPARE(desktop.startupIdOf(xcb_window_t(m_window->winId())), QByteArray());
}

void LaunchActivationTest::launchIsAnnouncedAndAbandoned()
{
    Desktop desktop;
    QVERIFY(desktop.isConnected());
    const xcb_timestamp_t before = desktop.serverTime();

    const QByteArray startupId = announceLaunch(QStringLiteral("Tessaryn查询 \"1\""));

    const xcb_timestamp_t after = desktop.serverTime();
    const QRegularExpressionMatch parts =
        QRegularExpression(QStringLiteral("^tst_launch_activation-[^_]+-%1-\\d+_TIME(\\d+)$")
                               .arg(QCoreApplication::applicationPid()))
            .match(QString::fromLatin1(startupId));
    QVERIFY2(parts.hasMatch(), startupId.constData());
    const uint time = parts.captured(1).toUInt();
    QVERIFY(before <= time && time <= after);
    QVERIFY(isUsableLaunchToken(startupId));
    QTRY_COMPARE((desktop.listen(), desktop.startupMessages.size()), size_t(1));
    QCOMPARE(desktop.startupMessages.front().second,
             "new: ID=" + startupId + " NAME=\"Tessaryn查询 \\\"1\\\"\" SCREEN=0");

    QVERIFY(announceLaunch(QStringLiteral("again")) != startupId);
    abandonLaunch(startupId);
    QTRY_COMPARE((desktop.listen(), desktop.startupMessages.size()), size_t(3));
    QCOMPARE(desktop.startupMessages.back().second, "remove: ID=" + startupId);
}

// With nowhere to keep the single-instance lock, the built program ends at once and shows
// nothing; it must still tell the desktop that its launch is over.
void LaunchActivationTest::startThatShowsNothingEndsItsLaunch()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString notAFolder = scratch.filePath(QStringLiteral("file"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Desktop desktop;
    QVERIFY(desktop.isConnected());

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR", "HOME"})
        environment.insert(QString::fromLatin1(name), notAFolder);
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("menu-9_TIME77"));
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("TESSARYN_PROGRAM"), QStringList());
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);

    QTRY_COMPARE((desktop.listen(), desktop.startupMessages.size()), size_t(1));
    QCOMPARE(desktop.startupMessages.front().second, QByteArray("remove: ID=menu-9_TIME77"));
}

QTEST_MAIN(LaunchActivationTest)
#include "tst_launch_activation.moc"
