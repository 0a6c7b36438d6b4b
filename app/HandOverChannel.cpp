#include "HandOverChannel.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// How long a starting copy may take to listen, and how long a sender may take to finish
// its message. Both are far beyond what either needs; they only bound a failure.
constexpr auto ListenerStartTime = 5s;
constexpr auto MessageTime = 2s;
// Connections being read at once; more are closed unread, so a flood costs no descriptors.
constexpr int MaxPendingMessages = 8;

bool socketAddress(const QByteArray &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// The other end of a connected socket runs as this process's user.
bool peerIsOwnUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials && credentials.uid == ::getuid();
}

// Non-blocking, so a copy that hangs with a full backlog cannot hold a new start: a local
// connect then fails with EAGAIN at once, and is tried again until the deadline.
int connectTo(const sockaddr_un &address)
{
    const auto deadline = std::chrono::steady_clock::now() + ListenerStartTime;
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        if ((error != ENOENT && error != ECONNREFUSED && error != EAGAIN && error != EINTR) ||
            std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(20ms);
    }
}

bool writeAll(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t count = ::send(fd, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes = bytes.sliced(count);
    }
    return true;
}

// Closes a descriptor once whatever watches it is gone.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor() { ::close(m_fd); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// One connection being read: it becomes a request when its sender closes it after a whole
// message, and goes away unheard otherwise.
class PendingMessage : public QObject {
public:
    PendingMessage(int fd, HandOverListener *listener, QObject *parent)
        : QObject(parent)
        , m_fd(fd)
        , m_listener(listener)
        , m_notifier(fd, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { finish(); });
        m_deadline.start(MessageTime);
    }

private:
    void readAvailable()
    {
        char buffer[MaxHandOverMessageSize + 1];
        for (;;) {
            const ssize_t count = ::read(m_fd.get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && errno == EAGAIN)
                return;
            if (count > 0) {
                m_message.append(buffer, count);
                if (m_message.size() > MaxHandOverMessageSize)
                    return finish();
                continue;
            }
            if (count == 0) {
                if (const auto request = decodeHandOver(m_message))
                    emit m_listener->requested(*request);
            }
            return finish();
        }
    }

    void finish()
    {
        m_notifier.setEnabled(false);
        m_deadline.stop();
        deleteLater();
    }

    Descriptor m_fd; // made first, closed last
    HandOverListener *m_listener;
    QByteArray m_message;
    QSocketNotifier m_notifier;
    QTimer m_deadline;
};

} // namespace

bool sendHandOver(const QByteArray &socketPath, const HandOverRequest &request)
{
    sockaddr_un address;
    if (!socketAddress(socketPath, address))
        return false;
    const int fd = connectTo(address);
    if (fd < 0)
        return false;
    const bool sent = peerIsOwnUser(fd) && writeAll(fd, encodeHandOver(request));
    ::close(fd);
    return sent;
}

HandOverListener::HandOverListener(const QByteArray &socketPath, QObject *parent)
    : QObject(parent)
    , m_path(socketPath)
{
    sockaddr_un address;
    if (!socketAddress(m_path, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // The directory is the user's alone, so nobody else can reach the socket between its
    // making and its mode being set.
    ::unlink(m_path.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::chmod(m_path.constData(), 0600) != 0 || ::listen(fd, MaxPendingMessages) != 0) {
        ::close(fd);
        return;
    }
    m_socket = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &HandOverListener::acceptConnections);
}

HandOverListener::~HandOverListener()
{
    if (m_socket < 0)
        return;
    delete m_notifier;
    ::close(m_socket);
    ::unlink(m_path.constData());
}

void HandOverListener::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!peerIsOwnUser(fd) || m_pending.children().size() >= MaxPendingMessages) {
            ::close(fd);
            continue;
        }
        new PendingMessage(fd, this, &m_pending);
    }
}
