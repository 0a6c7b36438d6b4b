#pragma once

// One copy of the program per user session. The guard is an exclusive flock on a file
// named after the guard in the session's runtime directory ($XDG_RUNTIME_DIR); without
// a usable one, in a private directory of the user's own. The guard is taken before
// anything else runs, and every copy started with the same environment reaches the same
// lock. The kernel drops the lock when the process ends, however it ends, so a crash
// never blocks the next start.

#include <QByteArray>

enum class InstanceClaim {
    First,          // no other copy holds the guard; this one now does, until it ends
    AlreadyRunning, // another copy in this session holds it
    Unavailable,    // the guard could not be made
};

struct InstanceGuard {
    InstanceClaim claim;
    // The private directory that holds the guard, where the copies of one session also
    // meet to talk; empty when the claim is Unavailable.
    QByteArray directory;
};

// Takes the guard `name`; the lock is held for the rest of the process's life.
InstanceGuard claimSingleInstance(const QByteArray &name);
