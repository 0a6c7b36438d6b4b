#include "PictureJob.h"

#include "CameraPicture.h"
#include "ChineseReason.h"
#include "NetworkFailure.h"
#include "Overlay.h"
#include "PictureFile.h"
#include "PrintAnalysis.h"
#include "UnreadablePicture.h"

#include <QFile>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <new>

namespace fingers {

namespace {

// Thrown where the wait for room gives the job up.
struct Dropped {};

cv::Mat greyFromImage(const QImage &image, bool &photo,
                      const classify::BeforeDecoding &beforeDecoding)
{
    const std::uint64_t width = std::uint64_t(std::max(0, image.width()));
    const std::uint64_t height = std::uint64_t(std::max(0, image.height()));
    classify::checkPixelCount(width, height);
    beforeDecoding(width * height);
    // A large picture is a camera's by its size; a small one is looked at in colour.
    photo = classify::largerThanCard(width, height);
    if (!photo && !image.isGrayscale()) {
        const QImage colour = image.convertToFormat(QImage::Format_RGB888);
        photo = classify::knownPhoto(cv::Mat(colour.height(), colour.width(), CV_8UC3,
                                             const_cast<uchar *>(colour.constBits()),
                                             std::size_t(colour.bytesPerLine())));
    }
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()),
                   std::size_t(grey.bytesPerLine()))
        .clone();
}

// A picture decoded already waits for room too: its turned copy and its analysis take
// as much memory as a new one's.
cv::Mat decode(const PictureRequest &request, bool &photo, const WaitForRoom &waitForRoom)
{
    const classify::BeforeDecoding beforeDecoding = [&](std::uint64_t pixels) {
        if (waitForRoom && !waitForRoom(pixels))
            throw Dropped{};
    };
    photo = request.photo;
    if (!request.grey.empty()) {
        beforeDecoding(request.grey.total());
        return request.grey;
    }
    if (!request.image.isNull())
        return greyFromImage(request.image, photo, beforeDecoding);
    // The reader's file name is bytes; Qt's is the user's text.
    return classify::loadGreyPicture(QFile::encodeName(request.path).toStdString(), nullptr, &photo,
                                     beforeDecoding);
}

cv::Mat turned(const cv::Mat &grey, int quarterTurns)
{
    static const cv::RotateFlags flags[] = {cv::ROTATE_90_CLOCKWISE, cv::ROTATE_180,
                                            cv::ROTATE_90_COUNTERCLOCKWISE};
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0)
        return grey;
    cv::Mat result;
    cv::rotate(grey, result, flags[turns - 1]);
    return result;
}

// The overlay is drawn at the size it is shown, not at the photo's: on a 12-megapixel
// photo, drawing first and shrinking after took longer than the analysis itself.
//
// The classifier's overlay writes an English legend in its top left corner, which a slot
// would show too small to read; it is drawn into a band above the picture and cut off with
// it (the slot and its advice name the marks in Chinese). The ridge-flow strokes are left
// out: at a slot's size they hide the ridges themselves.
QImage shownOverlay(const cv::Mat &part, classify::PrintAnalysis analysis)
{
    const double scale = std::min(1.0, double(ShownSide) / std::max(part.cols, part.rows));
    cv::Mat shown = part;
    if (scale < 1.0) {
        // A long thin strip keeps its short side at a pixel at least.
        const cv::Size size(std::max(1, int(std::lround(part.cols * scale))),
                            std::max(1, int(std::lround(part.rows * scale))));
        cv::resize(part, shown, size, 0, 0, cv::INTER_AREA);
        if (!analysis.foreground.empty())
            cv::resize(analysis.foreground, analysis.foreground, shown.size(), 0, 0,
                       cv::INTER_NEAREST);
    }
    analysis.orientation.release();
    // The marks are sized by the analysis's cells, which are in the photo's pixels.
    analysis.cellSize *= scale;
    // The legend is at most about a fifth of the picture's longer side high, and at least
    // 60 pixels.
    const int band = std::max(64, int(std::ceil(0.2 * std::max(shown.cols, shown.rows)))) + 4;
    cv::Mat padded;
    cv::copyMakeBorder(shown, padded, band, 0, 0, 0, cv::BORDER_CONSTANT, cv::Scalar(0));
    if (!analysis.foreground.empty())
        cv::copyMakeBorder(analysis.foreground, analysis.foreground, band, 0, 0, 0,
                           cv::BORDER_CONSTANT, cv::Scalar(0));
    for (cv::Point2f &core : analysis.cores)
        core = core * scale + cv::Point2f(0, float(band));
    for (cv::Point2f &delta : analysis.deltas)
        delta = delta * scale + cv::Point2f(0, float(band));
    cv::Mat overlay =
        classify::drawOverlay(padded, analysis)(cv::Rect(0, band, shown.cols, shown.rows));
    cv::cvtColor(overlay, overlay, cv::COLOR_BGR2RGB);
    return QImage(overlay.data, overlay.cols, overlay.rows, int(overlay.step),
                  QImage::Format_RGB888)
        .copy();
}

Call callOf(classify::Pattern pattern)
{
    switch (pattern) {
    case classify::Pattern::Whorl:
        return Call::Whorl;
    case classify::Pattern::Loop:
        return Call::Loop;
    case classify::Pattern::Arch:
        return Call::Arch;
    case classify::Pattern::Unsure:
        break;
    }
    return Call::Unsure;
}

QList<QPointF> fractions(const std::vector<cv::Point2f> &points, const cv::Mat &picture)
{
    QList<QPointF> result;
    for (const cv::Point2f &point : points)
        result << QPointF(point.x / picture.cols, point.y / picture.rows);
    return result;
}

} // namespace

PictureResult runPictureJob(const PictureRequest &request, const WaitForRoom &waitForRoom)
{
    PictureResult result;
    try {
        result.grey = decode(request, result.photo, waitForRoom);
        const cv::Mat whole = turned(result.grey, request.quarterTurns);
        result.turnedSize = QSize(whole.cols, whole.rows);
        const QRect box = request.box.intersected(QRect(0, 0, whole.cols, whole.rows));
        const cv::Mat part =
            box.isEmpty() ? whole : whole(cv::Rect(box.x(), box.y(), box.width(), box.height()));
        const classify::PrintAnalysis analysis = classify::analysePrint(part, result.photo);
        result.finding.call = callOf(analysis.pattern);
        result.finding.confidence = analysis.confidence;
        result.finding.cores = int(analysis.cores.size());
        result.finding.deltas = int(analysis.deltas.size());
        result.finding.ridgePeriod = analysis.ridgePeriod;
        result.finding.mayBeScan = !result.photo;
        result.finding.readTurned = analysis.readTurned;
        result.finding.printFound =
            !analysis.foreground.empty() && cv::countNonZero(analysis.foreground) > 0;
        result.overlay = shownOverlay(part, analysis);
        result.cores = fractions(analysis.cores, part);
        result.deltas = fractions(analysis.deltas, part);
    } catch (const Dropped &) {
        PictureResult dropped;
        dropped.dropped = true;
        return dropped;
    } catch (const classify::UnreadablePicture &e) {
        // Qt takes file names for UTF-8: one in another encoding (GBK, from an archive made
        // on Windows) comes with U+FFFD in place of its bytes and names no file.
        const bool nameLost = e.kind() == classify::UnreadablePicture::Kind::Missing &&
                              request.path.contains(QChar::ReplacementCharacter);
        result.failure = nameLost ? chineseUnreadableName() : chineseReason(e);
    } catch (const classify::ModelUnavailable &e) {
        result.failure = chineseNetworkFailure(classify::networkFailure(e).c_str());
    } catch (const std::bad_alloc &) {
        result.failure = chineseOutOfMemory();
    } catch (const std::exception &e) {
        result.failure = chineseFailure(e.what());
    }
    if (!result.failure.isEmpty()) {
        PictureResult failed;
        failed.failure = result.failure;
        return failed;
    }
    return result;
}

} // namespace fingers
