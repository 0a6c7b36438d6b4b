#include "SingleInstance.h"

#include <QByteArrayList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory may hold the guard only if it is a real directory of ours that no one else
// can write to; otherwise another user could hold our lock and block every start.
bool isPrivateDirectory(const QByteArray &path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool makePrivateDirectory(const QByteArray &path)
{
    // The parent may be missing too: a fresh account has no ~/.cache yet.
    ::mkdir(path.left(path.lastIndexOf('/')).constData(), 0700);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateDirectory(path);
}

QByteArray environment(const char *name)
{
    const char *value = std::getenv(name);
    return value && value[0] == '/' ? QByteArray(value) : QByteArray();
}

// Candidates for the guard's directory, in order of preference, from the environment.
QByteArrayList guardDirectories()
{
    QByteArrayList candidates;
    if (const QByteArray runtime = environment("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        candidates.append(runtime);
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray tmp = environment("TMPDIR");
    candidates.append((tmp.isEmpty() ? QByteArray("/tmp") : tmp) + "/tessaryn-" + uid);
    if (const QByteArray home = environment("HOME"); !home.isEmpty())
        candidates.append(home + "/.cache/tessaryn-" + uid);
    return candidates;
}

} // namespace

InstanceClaim ClaimSingleInstance(const QByteArray &name)
{
    const QByteArray runtime = environment("XDG_RUNTIME_DIR");
    for (const QByteArray &directory : guardDirectories()) {
        // The session's own directory is made by the system; ours are made here.
        const bool sessionDirectory = !runtime.isEmpty() && directory == runtime;
        if (!(sessionDirectory ? isPrivateDirectory(directory) : makePrivateDirectory(directory)))
            continue;
        // Held open, and so locked, until the process ends; never inherited by the
        // programs it starts, such as a browser, which would outlive it.
        const int fd = ::open((directory + '/' + name).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return InstanceClaim::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return InstanceClaim::First;
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? InstanceClaim::AlreadyRunning : InstanceClaim::Unavailable;
    }
    return InstanceClaim::Unavailable;
}
