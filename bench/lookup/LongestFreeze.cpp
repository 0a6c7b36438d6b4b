/*
 * Runs the change in a local event loop and keeps the widest gap between timer beats.
 */
#include "LongestFreeze.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int settleBeforeMs = 20;
constexpr int quietAfterMs = 200;

} // namespace

double longestFreezeSeconds(const std::function<void()> &change)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = 0;
    qint64 longestGap = 0;
    bool changed = false;

    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // lastBeat still holds the beat before the change, so beats at 20 and 70 ms count as 50.
        if (changed)
            longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
    });

    QEventLoop loop;
    QTimer::singleShot(settleBeforeMs, [&] {
        changed = true;
        change();
        // Armed after the change returns, so a slow change keeps its full quiet spell.
        QTimer::singleShot(quietAfterMs, &loop, &QEventLoop::quit);
    });
    heartbeat.start();
    loop.exec();
    return double(longestGap) / 1e9;
}
