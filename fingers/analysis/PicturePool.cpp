#include "PicturePool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace fingers {

namespace {

// At the least, five phone photos of 12 or 24 megapixels are worked on side by side, two of
// 50, and one of 100 (the most the reader takes) with at most a small one beside it.
constexpr std::uint64_t LeastPixelsAtOnce = 120'000'000;
// A picture in work takes up to about 8 bytes a pixel (a HEIC's decoder 7.5), and the
// pictures in work may take a quarter of the machine's memory: a machine with room to spare
// works on more of them side by side.
constexpr std::uint64_t MemoryPerPixelInWork = 8 * 4;

std::uint64_t pixelsAtOnce()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return LeastPixelsAtOnce;
    return std::max(LeastPixelsAtOnce,
                    std::uint64_t(pages) * std::uint64_t(pageSize) / MemoryPerPixelInWork);
}

} // namespace

PicturePool::PicturePool(QObject *application)
    : QObject(application)
    , m_budget(pixelsAtOnce())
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
