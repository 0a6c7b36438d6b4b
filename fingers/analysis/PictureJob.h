#pragma once
// The work on one finger's picture, run off the UI thread: decode it (from a file or a
// pasted image), turn it, cut out the user's box, let the classifier call it, and draw the
// overlay at a size for the screen. Nothing here touches a widget.

#include "SlotState.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>

namespace fingers {

struct PictureRequest {
    // The picture comes from the first of these that is set: `grey`, the picture already
    // decoded by an earlier job; `image`, pasted; `path`, a file.
    cv::Mat grey;
    bool photo = false; // with `grey`: known to be a camera's photo, as that job found
    QImage image;
    QString path;
    int quarterTurns = 0; // clockwise
    QRect box;            // in the turned picture's pixels; empty for the whole picture
};

struct PictureResult {
    bool dropped = false; // given up before its picture was decoded; then nothing else is set
    QString failure;      // a reason for the user, in Chinese; then nothing else is set
    cv::Mat grey;         // the decoded picture before turning, for the next job on it
    bool photo = false;   // known to be a camera's photo (classify::loadGreyPicture)
    QSize turnedSize;
    QImage overlay; // the turned, boxed picture with the overlay, at most ShownSide a side
    // Where the cores and deltas are, in fractions (0..1) of `overlay`, for markers drawn
    // at the size the picture is shown.
    QList<QPointF> cores;
    QList<QPointF> deltas;
    Finding finding;
};

inline constexpr int ShownSide = 900;

// Called with the picture's pixel count before it is decoded (a file's once its header has
// been read), to wait there for room for it (PixelBudget.h); false gives the job up.
using WaitForRoom = std::function<bool(std::uint64_t pixels)>;

// Never throws.
PictureResult runPictureJob(const PictureRequest &request, const WaitForRoom &waitForRoom = {});

} // namespace fingers
