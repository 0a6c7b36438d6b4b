#include "PictureFile.h"

#include "PictureHeader.h"
#include "UnreadablePicture.h"

#include <opencv2/imgcodecs.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace classify {

namespace {

// Room for any 8-bit picture of MaxPixels, even as uncompressed 32-bit BMP.
constexpr off_t MaxFileBytes = off_t(512) << 20;

class OpenFile {
public:
    explicit OpenFile(const std::string &path)
        // Not blocking, so that a FIFO is refused below instead of waiting for a writer.
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))
    {
        if (m_fd < 0)
            throw UnreadablePicture(std::strerror(errno));
    }
    ~OpenFile() { ::close(m_fd); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    std::vector<unsigned char> readAll() const
    {
        struct stat status {};
        if (::fstat(m_fd, &status) != 0)
            throw UnreadablePicture(std::strerror(errno));
        if (S_ISDIR(status.st_mode))
            throw UnreadablePicture("is a folder, not a picture");
        if (!S_ISREG(status.st_mode))
            throw UnreadablePicture("not a regular file");
        if (status.st_size == 0)
            throw UnreadablePicture("empty file");
        if (status.st_size > MaxFileBytes)
            throw UnreadablePicture("file larger than 512 MiB");
        std::vector<unsigned char> bytes(std::size_t(status.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(m_fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw UnreadablePicture(std::strerror(errno));
            if (got == 0)
                break; // shrunk while being read
            done += std::size_t(got);
        }
        bytes.resize(done);
        if (bytes.empty())
            throw UnreadablePicture("empty file");
        return bytes;
    }

private:
    int m_fd;
};

// While it lives, standard error goes nowhere. The decoders print their own complaints
// about a damaged picture there (libpng, and OpenCV's decoding wrapper, which no error
// handler reaches); the user gets our one-line reason instead.
class QuietStandardError {
public:
    QuietStandardError()
        : m_saved(::dup(STDERR_FILENO))
    {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStandardError()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;

private:
    int m_saved;
};

cv::Mat decodeGrey(const std::vector<unsigned char> &bytes)
{
    const QuietStandardError quiet;
    return cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
}

} // namespace

cv::Mat loadGreyPicture(const std::string &path)
{
    const std::vector<unsigned char> bytes = OpenFile(path).readAll();
    const PictureHeader header = readPictureHeader(bytes);
    if (header.width == 0 || header.height == 0)
        throw UnreadablePicture("the picture has no pixels (" + std::to_string(header.width) + "×" +
                                std::to_string(header.height) + ")");
    if (header.width * header.height > MaxPixels)
        throw UnreadablePicture("the picture has " + std::to_string(header.width) + "×" +
                                std::to_string(header.height) +
                                " pixels, more than the 100 megapixels taken");
    cv::Mat grey = decodeGrey(bytes);
    if (grey.empty())
        throw UnreadablePicture("damaged or cut short picture: it does not decode");
    return grey;
}

} // namespace classify
