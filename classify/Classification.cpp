/*
 * Takes one picture from its file to a finished result. classifyPicture hands one Classification
 * first to read, which fills the grey picture, the warnings and the photo flag, and then to
 * analyse, which needs that grey picture and so runs only when read reported no error. Both steps
 * return nothing on success or the words for what went wrong, which is how exceptions from
 * decoding and analysis turn into text. setUpOpenCv changes settings of the whole process, not of
 * one picture.
 */
#include "Classification.h"

#include "Messages.h"
#include "PictureFile.h"
#include "SmallPhoto.h"
#include "UnreadablePicture.h"

#include <opencv2/core/utils/logger.hpp>

#include <cstdlib>
#include <ctime>
#include <new>

namespace classify {

namespace {

// Counts the CPU time of every thread in the process, so the difference of two calls belongs to
// one picture only while nothing else is running.
double cpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Replaces the handler that prints; OpenCV ignores the returned value and throws its cv::Exception
// all the same, which the catch blocks above and below rely on.
int silentErrorHandler(int, const char *, const char *, const char *, int, void *)
{
    return 0;
}

// The tests make the analysis fail this way, as running out of memory would.
void failWhenTestsAsk()
{
    if (std::getenv("TESSARYN_CLASSIFY_TEST_FAIL_ANALYSIS"))
        throw std::bad_alloc();
}

std::optional<std::string> analyse(Classification &result)
{
    try {
        failWhenTestsAsk();
        result.analysis = analysePrint(result.grey, result.photo);
    } catch (const std::bad_alloc &) {
        return tr("the analysis failed: not enough memory");
    } catch (const cv::Exception &e) {
        return tr("the analysis failed: {1}", {e.err});
    } catch (const std::exception &e) {
        return tr("the analysis failed: {1}", {e.what()});
    }
    const PrintAnalysis &analysis = result.analysis;
    // At most one note is given, and the first that fits wins: a small, unsure print that was also
    // read turned gets only the advice about its size.
    if (analysis.foreground.empty() || cv::countNonZero(analysis.foreground) == 0)
        result.note = tr("no fingerprint found in the picture");
    else if ((analysis.pattern == Pattern::Unsure || analysis.pattern == Pattern::Arch) &&
             tooSmallInFrame(analysis.ridgePeriod)) {
        const std::string pixels = std::to_string(ridgePixels(analysis.ridgePeriod));
        // A grey picture no larger than a card may as well be a scan at a low resolution.
        result.note = result.photo
                          ? tr("the fingertip is small in the photo, its ridges about {1} pixels "
                               "apart: a photo taken closer, the fingertip filling half the "
                               "frame or more, may be read",
                               {pixels})
                          : tr("the print is small in the picture, its ridges about {1} pixels "
                               "apart: a scan at 500 dpi or more, or a photo taken closer, may "
                               "be read",
                               {pixels});
    } else if (analysis.readTurned == 3) {
        // readTurned counts quarter turns clockwise, so 3 would be 270 degrees and is worded as 90
        // the other way; the next branch gives 90 for 1 and 180 for 2.
        result.note = tr("the print seems to lie turned by 90 degrees anticlockwise, and was "
                         "read turned upright");
    } else if (analysis.readTurned) {
        result.note = tr("the print seems to lie turned by {1} degrees clockwise, and was read "
                         "turned upright",
                         {std::to_string(90 * analysis.readTurned)});
    }
    return std::nullopt;
}

std::optional<std::string> read(Classification &result)
{
    try {
        result.grey = loadGreyPicture(result.file, &result.warnings, &result.photo);
    } catch (const UnreadablePicture &e) {
        // The exception's own words go out unchanged, copied into the result before the exception
        // is gone.
        return e.what();
    } catch (const std::bad_alloc &) {
        return tr("not enough memory to decode the picture");
    } catch (const cv::Exception &e) {
        return tr("the picture could not be decoded: {1}", {e.err});
    }
    return std::nullopt;
}

} // namespace

void setUpOpenCv()
{
    cv::setNumThreads(1);
    cv::redirectError(silentErrorHandler);
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
}

Classification classifyPicture(const std::string &file)
{
    Classification result;
    result.file = file;
    const double start = cpuSeconds();
    result.error = read(result);
    if (!result.error)
        result.error = analyse(result);
    // Drops whatever a failed step left half done. The warnings stay, since the decoder may have
    // said something useful before the failure.
    if (result.error) {
        result.note.reset();
        result.grey.release();
        result.analysis = {};
    }
    // Taken on failure too, so an unreadable picture still reports what it cost.
    result.seconds = cpuSeconds() - start;
    return result;
}

} // namespace classify
