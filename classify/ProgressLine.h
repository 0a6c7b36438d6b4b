#pragma once
// "3/40 name.png" on standard error while many pictures are read, rewritten in place, for a
// person watching a terminal; nothing when standard error is a file or a pipe, or a
// terminal that cannot clear a line (TERM unset or dumb).

#include <cstddef>
#include <string>

namespace classify {

class ProgressLine {
public:
    // Shown only for at least `MinPictures` pictures and a terminal on standard error that
    // can clear a line.
    explicit ProgressLine(std::size_t pictures);
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // Before picture `index` (from 0) is read.
    void show(std::size_t index, const std::string &file);
    // Takes the line away, so that a message can be written in its place.
    void clear();

    static constexpr std::size_t MinPictures = 6;

private:
    std::size_t m_pictures;
    bool m_enabled;
    bool m_shown = false;
};

} // namespace classify
