#include "PixelBudget.h"

#include <utility>

namespace fingers {

PixelBudget::Room::Room(Room &&other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr))
    , m_pixels(other.m_pixels)
{
}

// The room held before goes with `other`.
PixelBudget::Room &PixelBudget::Room::operator=(Room &&other) noexcept
{
    std::swap(m_budget, other.m_budget);
    std::swap(m_pixels, other.m_pixels);
    return *this;
}

PixelBudget::Room::~Room()
{
    if (m_budget)
        m_budget->giveBack(m_pixels);
}

std::optional<PixelBudget::Room> PixelBudget::wait(std::uint64_t pixels,
                                                   const std::function<bool()> &unwanted)
{
    std::unique_lock lock(m_mutex);
    const auto place = m_waiting.insert(m_waiting.end(), pixels);
    bool endedEarly = false;
    // In turn: a large picture first in line is not overtaken by small ones that would fit
    // beside the pictures in hand, which could otherwise keep it waiting for good.
    m_changed.wait(lock, [&] {
        endedEarly = m_closed || unwanted();
        return endedEarly || (place == m_waiting.begin() && fits(pixels));
    });
    m_waiting.erase(place);
    // The next in line may fit beside this one, or now be first.
    m_changed.notify_all();
    if (endedEarly)
        return std::nullopt;
    m_inUse += pixels;
    return Room(*this, pixels);
}

void PixelBudget::giveBack(std::uint64_t pixels)
{
    const std::lock_guard lock(m_mutex);
    m_inUse -= pixels;
    m_changed.notify_all();
}

// Under the lock, so that a job that has just found itself wanted, and not yet begun to
// wait, still hears it.
void PixelBudget::recheck()
{
    const std::lock_guard lock(m_mutex);
    m_changed.notify_all();
}

void PixelBudget::close()
{
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

std::uint64_t PixelBudget::pixels() const
{
    const std::lock_guard lock(m_mutex);
    return m_pixels;
}

void PixelBudget::setPixels(std::uint64_t pixels)
{
    const std::lock_guard lock(m_mutex);
    m_pixels = pixels;
    m_changed.notify_all();
}

std::uint64_t PixelBudget::inUse() const
{
    const std::lock_guard lock(m_mutex);
    return m_inUse;
}

} // namespace fingers
