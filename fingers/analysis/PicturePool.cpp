#include "PicturePool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace fingers {

namespace {

// Five phone photos of 12 or 24 megapixels are worked on side by side, two of 50, and one of
// 100 (the most the reader takes) with at most a small one beside it.
constexpr std::uint64_t PixelsAtOnce = 120'000'000;

} // namespace

PicturePool::PicturePool(QObject *application)
    : QObject(application)
    , m_budget(PixelsAtOnce)
    , m_threads(this)
{
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PicturePool::dropWaiting);
}

PicturePool::~PicturePool()
{
    dropWaiting();
}

QFuture<PictureResult> PicturePool::classify(PictureRequest request)
{
    return QtConcurrent::run(
        &m_threads,
        [this](QPromise<PictureResult> &promise, const PictureRequest &request) {
            std::optional<PixelBudget::Room> room;
            const PictureResult result = runPictureJob(request, [&](std::uint64_t pixels) {
                room = m_budget.wait(pixels, [&promise] { return promise.isCanceled(); });
                return room.has_value();
            });
            if (!result.dropped)
                promise.addResult(result);
        },
        std::move(request));
}

void PicturePool::drop(QFuture<PictureResult> job)
{
    job.cancel();
    m_budget.recheck();
}

void PicturePool::dropWaiting()
{
    m_threads.clear();
    m_budget.close();
}

PicturePool &picturePool()
{
    static QPointer<PicturePool> pool;
    if (!pool)
        pool = new PicturePool(QCoreApplication::instance());
    return *pool;
}

} // namespace fingers
