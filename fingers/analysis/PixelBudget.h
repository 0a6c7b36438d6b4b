#pragma once
// A bound on the pixels of the pictures being worked on at once. Decoding and classifying a
// picture takes several bytes a pixel, and a decoder may take more besides (libheif about
// 0.75 GiB for a 100-megapixel HEIC), so five large photos worked on side by side could take
// more memory than a small laptop has. A job waits for room before it decodes its picture,
// in the order the jobs asked, and gives the room back when it is done. Pictures that fit in
// the budget together are worked on side by side; one larger than the whole budget waits
// until it can be worked on alone.
//
// The wait blocks the job's own thread, never the GUI thread. It ends early when the job is
// no longer wanted (its slot got a newer picture) or the budget is closed (the program is
// ending); the job then gives its picture up undecoded.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>

namespace fingers {

class PixelBudget {
public:
    explicit PixelBudget(std::uint64_t pixels)
        : m_pixels(pixels)
    {
    }

    // One picture's room, given back when it goes.
    class Room {
    public:
        Room(Room &&other) noexcept;
        Room &operator=(Room &&other) noexcept;
        ~Room();

    private:
        friend class PixelBudget;
        Room(PixelBudget &budget, std::uint64_t pixels)
            : m_budget(&budget)
            , m_pixels(pixels)
        {
        }

        PixelBudget *m_budget;
        std::uint64_t m_pixels;
    };

    // Waits for room for `pixels`. Nothing, with no room taken, when the wait ends early:
    // `unwanted` said so (it is asked again on recheck()), or the budget was closed.
    std::optional<Room> wait(std::uint64_t pixels, const std::function<bool()> &unwanted);
    // Has the waiting jobs ask their `unwanted` again.
    void recheck();
    // Ends every wait, now and later, early.
    void close();

    std::uint64_t pixels() const;
    void setPixels(std::uint64_t pixels);
    // The pixels of the pictures that have room now.
    std::uint64_t inUse() const;

private:
    bool fits(std::uint64_t pixels) const { return m_inUse == 0 || m_inUse + pixels <= m_pixels; }
    void giveBack(std::uint64_t pixels);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_pixels;
    std::uint64_t m_inUse = 0;
    std::list<std::uint64_t> m_waiting; // the waiting jobs' pixels, in the order they asked
    bool m_closed = false;
};

} // namespace fingers
