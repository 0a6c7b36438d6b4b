#include "PictureDecoders.h"

#include "PictureLimits.h"

#include <opencv2/imgcodecs.hpp>
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>

namespace classify {

namespace {

// libtiff's first error in this thread's decoding. OpenCV reads a TIFF's strips on past
// an error, with the rows that did not decode left blank or half undone, and silences
// libtiff's plain handler; the extended one, which OpenCV leaves alone, still hears it.
thread_local std::string tiffError;

void onTiffError(thandle_t, const char *module, const char *format, va_list arguments)
{
    if (!tiffError.empty())
        return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    tiffError = module && *module ? std::string(module) + ": " + text : std::string(text);
}

// OpenCV's decoding wrapper writes a decoder's exception to std::cerr itself, where no
// error handler reaches it. While this lives, those words are caught for the reason
// instead. Only the C++ stream is turned: whatever a sanitizer writes to the file
// descriptor still gets through. The stream is the process's, so one thread at a time
// turns it: pictures decoded side by side (the recognition window's) would otherwise catch
// each other's words and give the stream back a buffer already gone.
class CaughtStandardError {
public:
    CaughtStandardError()
        : m_saved(std::cerr.rdbuf(m_caught.rdbuf()))
    {
    }
    ~CaughtStandardError() { std::cerr.rdbuf(m_saved); }
    CaughtStandardError(const CaughtStandardError &) = delete;
    CaughtStandardError &operator=(const CaughtStandardError &) = delete;

    std::string text() const
    {
        std::string text = m_caught.str();
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text;
    }

private:
    std::ostringstream m_caught;
    std::streambuf *m_saved;
};

} // namespace

cv::Mat decodeWithOpenCv(PictureBytes bytes, bool grey, Warnings &warnings)
{
    const cv::Mat input(1, int(bytes.size()), CV_8UC1, const_cast<unsigned char *>(bytes.data()));
    static const bool hearTiffErrors = (TIFFSetErrorHandlerExt(onTiffError), true);
    (void)hearTiffErrors;
    cv::Mat picture;
    std::string said;
    tiffError.clear();
    {
        static std::mutex turning;
        const std::lock_guard<std::mutex> oneAtATime(turning);
        const CaughtStandardError caught;
        picture = cv::imdecode(input, grey ? cv::IMREAD_GRAYSCALE : cv::IMREAD_ANYCOLOR);
        said = caught.text();
    }
    if (!tiffError.empty())
        throwDamaged(tiffError.c_str());
    // Only a TIFF starts with I or M among the formats that come here.
    if (picture.empty() && !bytes.empty() && (bytes[0] == 'I' || bytes[0] == 'M'))
        return decodeTiff(bytes, grey, warnings);
    if (picture.empty())
        throwDamaged(said.empty() ? "OpenCV" : said.c_str());
    if (!said.empty())
        warnings.push_back(said);
    return picture;
}

} // namespace classify
