#include "SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory may hold the guard only if it is a real directory of ours that we may write
// to and no one else can; otherwise another user could hold our lock and block every start.
// Every fact checked here stays as it is for the whole session: neither this program nor
// Qt ever changes the owner, the kind or the mode of a directory that already exists.
bool isPrivateDirectory(const QByteArray &path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid() && (status.st_mode & S_IRWXU) == S_IRWXU &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool makePrivateDirectory(const QByteArray &path)
{
    // The parent may be missing too: a fresh account has no ~/.cache yet.
    ::mkdir(path.left(path.lastIndexOf('/')).constData(), 0700);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateDirectory(path);
}

// The session's runtime directory, if it can hold the guard. The answer must be the same
// for every copy started with this environment, whatever an earlier copy did meanwhile.
// A missing directory is the one thing that changes: Qt creates it (mode 0700, without
// parents) when it first asks for the runtime location, so a first copy that fell back
// elsewhere would see a second copy lock here. So a missing one is created now, before
// Qt exists, exactly as Qt would; where that fails it fails for Qt too, and the directory
// stays missing for every copy. Read-only, foreign-owned or shared directories are left
// to the fallback: Qt never changes their mode or owner, so every copy falls back alike.
bool sessionDirectoryHoldsGuard(const QByteArray &runtime)
{
    ::mkdir(runtime.constData(), 0700);
    return isPrivateDirectory(runtime);
}

QByteArray environment(const char *name)
{
    const char *value = std::getenv(name);
    return value && value[0] == '/' ? QByteArray(value) : QByteArray();
}

// The directory of the guard, chosen from the environment alone: the session's runtime
// directory, else a private directory of the user's own under TMPDIR, else under HOME.
QByteArray guardDirectory()
{
    if (const QByteArray runtime = environment("XDG_RUNTIME_DIR");
        !runtime.isEmpty() && sessionDirectoryHoldsGuard(runtime))
        return runtime;
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray tmp = environment("TMPDIR");
    if (const QByteArray own = (tmp.isEmpty() ? QByteArray("/tmp") : tmp) + "/tessaryn-" + uid;
        makePrivateDirectory(own))
        return own;
    if (const QByteArray home = environment("HOME"); !home.isEmpty()) {
        if (const QByteArray own = home + "/.cache/tessaryn-" + uid; makePrivateDirectory(own))
            return own;
    }
    return {};
}

} // namespace

InstanceGuard claimSingleInstance(const QByteArray &name)
{
    const QByteArray directory = guardDirectory();
    if (directory.isEmpty())
        return {InstanceClaim::Unavailable, {}};
    // Held open, and so locked, until the process ends; never inherited by the programs it
    // starts, such as a browser, which would outlive it.
    const int fd = ::open((directory + '/' + name).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {InstanceClaim::Unavailable, {}};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return {InstanceClaim::First, directory};
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? InstanceGuard{InstanceClaim::AlreadyRunning, directory}
                : InstanceGuard{InstanceClaim::Unavailable, {}};
}
