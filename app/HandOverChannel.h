#pragma once

// The channel on which a new start hands its request to the copy that already runs: a Unix
// stream socket in the guard's private directory (mode 0700, the user's own), itself mode
// 0600, and each side checks that the other runs as the same user. The running copy holds
// the guard, so it alone may make the socket, and one left over from a copy that crashed is
// simply replaced. The first copy learns from the guard alone that none runs, so its start
// costs no round trip; only a second start talks.
//
// The running copy never waits on a sender: a connection is read as data arrives, and one
// that is not a whole message when its sender closes it, grows past the longest message,
// or stays open too long, is closed and changes nothing.

#include "HandOverRequest.h"

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// Sends `request` to the copy that listens at `socketPath`. That copy may still be starting
// (it takes the guard before it can listen), so a missing or refusing socket is tried
// again for a few seconds. False when no copy could be reached.
bool sendHandOver(const QByteArray &socketPath, const HandOverRequest &request);

class HandOverListener : public QObject {
    Q_OBJECT

public:
    // Listens at `socketPath` from the moment it is made; the caller holds the guard.
    explicit HandOverListener(const QByteArray &socketPath, QObject *parent = nullptr);
    ~HandOverListener() override;

    // False when the socket could not be made; the program then runs on without it.
    bool isListening() const { return m_socket >= 0; }

signals:
    void requested(const HandOverRequest &request);

private:
    void acceptConnections();

    QByteArray m_path;
    int m_socket = -1;
    QSocketNotifier *m_notifier = nullptr;
    // The parent of the connections being read.
    QObject m_pending;
};
