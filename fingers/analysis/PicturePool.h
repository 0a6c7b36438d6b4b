#pragma once
// The threads the slots' pictures are read and classified on, and the bound on the pixels
// they work on at once (PixelBudget.h).
//
// The pictures' work has a pool of its own. Qt's global pool also runs the pieces of Qt's
// own painting (blending, conversions, smooth scaling), which the GUI thread waits for:
// with every thread of that pool classifying, the window would not paint, nor close, until
// the last queued picture was done. The application owns it, so that on quitting it waits
// for the pictures in hand while the classifier's own static data are still there; those
// not begun, queued or waiting for room, are dropped, so that the program ends soon after
// its window. A later application in the same process (a test's) gets a pool of its own.

#include "PictureJob.h"
#include "PixelBudget.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>

namespace fingers {

class PicturePool : public QObject {
    Q_OBJECT
public:
    ~PicturePool() override;

    // `request`'s job, run once its picture has room. A job dropped or cancelled brings no
    // result.
    QFuture<PictureResult> classify(PictureRequest request);
    // Gives `job` up if it has not begun on its picture: still queued, or waiting for room.
    // One at work goes on to its end, but its result is not kept.
    void drop(QFuture<PictureResult> job);

    PixelBudget &budget() { return m_budget; }

private:
    friend PicturePool &picturePool();
    explicit PicturePool(QObject *application);
    void dropWaiting();

    // Before the threads, which may still hold room when they are waited for.
    PixelBudget m_budget;
    QThreadPool m_threads;
};

// The running application's pool, made on first use. For the GUI thread.
PicturePool &picturePool();

} // namespace fingers
