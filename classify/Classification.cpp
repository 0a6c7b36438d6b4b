#include "Classification.h"

#include "PictureFile.h"
#include "UnreadablePicture.h"

#include <opencv2/core/utils/logger.hpp>

#include <ctime>
#include <new>

namespace classify {

namespace {

double cpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int silentErrorHandler(int, const char *, const char *, const char *, int, void *)
{
    return 0;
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
    try {
        result.grey = loadGreyPicture(file);
        result.analysis = analysePrint(result.grey);
        if (result.analysis.foreground.empty() || cv::countNonZero(result.analysis.foreground) == 0)
            result.note = "no fingerprint found in the picture";
    } catch (const UnreadablePicture &e) {
        result.error = e.what();
    } catch (const cv::Exception &e) {
        result.error = "the picture could not be read: " + e.err;
    } catch (const std::bad_alloc &) {
        result.error = "not enough memory for the picture";
    } catch (const std::exception &e) {
        result.error = e.what();
    }
    if (result.error) {
        result.note.reset();
        result.grey.release();
        result.analysis = {};
    }
    result.seconds = cpuSeconds() - start;
    return result;
}

} // namespace classify
