#pragma once
// Where overlays go and how they are written: a file appears whole or not at all, and an
// existing symlink in its place is replaced, never followed.

#include <opencv2/core.hpp>

#include <set>
#include <string>

namespace classify {

// Where the overlay of `input` goes in `dir`: its name without the extension, then
// ".overlay.png". `taken` holds the names given so far in this run; a second picture of
// the same name gets "-2", and so on, so that no overlay overwrites another.
std::string overlayPath(const std::string &dir, const std::string &input,
                        std::set<std::string> &taken);

// Writes `picture` as a PNG to a new temporary file beside `path`, then renames it to
// `path`. Throws std::runtime_error with the reason, leaving no temporary file behind.
void writePng(const cv::Mat &picture, const std::string &path);

// Removes the temporary file of the overlay that writePng is writing, if any. Safe to call
// from a signal handler, so that a run stopped midway leaves no hidden file behind.
void removeOverlayBeingWritten() noexcept;

} // namespace classify
