#include "TextFile.h"

#include "SysUtils.h"
#include "TextDecoding.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor() { ::close(m_fd); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The system's messages are in the locale's character set, like everything it names.
QString systemReason(int error)
{
    return decodeSystemText(std::strerror(error));
}

// The file's full path as the system spells it. The working directory's name is kept as
// the bytes the system gives: in a locale whose character set is not UTF-8 it need not be
// UTF-8, and a round trip through Qt's file-name encoding would change it.
QByteArray fullPath(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    if (name.startsWith('/'))
        return name;
    char *directory = ::getcwd(nullptr, 0);
    if (!directory)
        return name;
    QByteArray path(directory);
    std::free(directory);
    return path + '/' + name;
}

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw EFOpenError(QStringLiteral("无法打开文件“%1”：%2").arg(path, reason));
}

QString notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return systemReason(EISDIR);
    if (S_ISFIFO(mode) || S_ISSOCK(mode))
        return QStringLiteral("这是管道或套接字，不是普通文件");
    return QStringLiteral("这是设备，不是普通文件");
}

QString tooLargeReason()
{
    return QStringLiteral("文件超过 %1 MiB，太大了").arg(MaxTextFileSize / (1024 * 1024));
}

QByteArray readAll(const QString &path, int fd, qint64 sizeHint)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(sizeHint));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0)
            return bytes;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail(path, systemReason(errno));
        }
        if (bytes.size() + count > MaxTextFileSize)
            fail(path, tooLargeReason());
        bytes.append(buffer, count);
    }
}

} // namespace

QString loadTextFile(const QString &fileName)
{
    const QByteArray systemPath = fullPath(fileName);
    const QString path = decodeSystemText(systemPath);
    const int fd = ::open(systemPath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        fail(path, systemReason(errno));
    const FileDescriptor file(fd);

    struct stat status {};
    if (::fstat(fd, &status) != 0)
        fail(path, systemReason(errno));
    if (!S_ISREG(status.st_mode))
        fail(path, notRegularReason(status.st_mode));
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        fail(path, errno == EWOULDBLOCK ? QStringLiteral("另一个程序正在写入这个文件")
                                        : systemReason(errno));
    if (status.st_size > MaxTextFileSize)
        fail(path, tooLargeReason());

    return decodeText(readAll(path, fd, status.st_size));
}
