/*
 * Loads a picture from a path in one fixed sequence: open, read whole, take format and size from
 * the header, check the size, decode, then convert to grey if asked. Both public functions go
 * through load() and differ only in the grey request and the optional extras. The bytes choose the
 * decoder; the file's extension is not looked at here.
 */
#include "PictureFile.h"

#include "Messages.h"
#include "PictureDecoders.h"
#include "PictureHeader.h"
#include "UnreadablePicture.h"

#include "CameraPicture.h"

#include <opencv2/imgproc.hpp>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace classify {

namespace {

// Room for any 8-bit picture of MaxPixels, even as uncompressed 32-bit BMP.
constexpr off_t MaxFileBytes = off_t(512) << 20;

// Owns one descriptor for the whole load: the checks, the read and libheif all use the file opened
// here, even if the path comes to name another one meanwhile.
class OpenFile {
public:
    explicit OpenFile(const std::string &path)
        // Not blocking, so that a FIFO is refused below instead of waiting for a writer.
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))
    {
        // Throwing here means the destructor does not run, so close() never gets a negative
        // descriptor.
        if (m_fd < 0)
            throw UnreadablePicture::fromErrno(errno);
    }
    ~OpenFile() { ::close(m_fd); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    int descriptor() const { return m_fd; }

    std::vector<unsigned char> readAll() const
    {
        struct stat status {};
        if (::fstat(m_fd, &status) != 0)
            throw UnreadablePicture::fromErrno(errno);
        // Opening a folder for reading succeeds, so it is caught here, ahead of the general test,
        // to get its own message.
        if (S_ISDIR(status.st_mode))
            throw UnreadablePicture(UnreadablePicture::Kind::Folder,
                                    tr("is a folder, not a picture"));
        if (!S_ISREG(status.st_mode))
            throw UnreadablePicture(UnreadablePicture::Kind::NotRegularFile,
                                    tr("not a regular file"));
        if (status.st_size == 0)
            throw UnreadablePicture(UnreadablePicture::Kind::EmptyFile, tr("empty file"));
        // Tested before the buffer is allocated; exactly 536,870,912 bytes still passes.
        if (status.st_size > MaxFileBytes)
            throw UnreadablePicture(UnreadablePicture::Kind::FileTooLarge,
                                    tr("file larger than 512 MiB"));
        std::vector<unsigned char> bytes(std::size_t(status.st_size));
        std::size_t done = 0;
        // read() may return less than asked, so it goes on from `done`. Bytes appended to the file
        // after fstat() are not read.
        while (done < bytes.size()) {
            const ssize_t got = ::read(m_fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw UnreadablePicture::fromErrno(errno);
            if (got == 0)
                break; // shrunk while being read
            done += std::size_t(got);
        }
        // Drops the zeros left at the end by a file that shrank; one that shrank to nothing is
        // refused as empty.
        bytes.resize(done);
        if (bytes.empty())
            throw UnreadablePicture(UnreadablePicture::Kind::EmptyFile, tr("empty file"));
        return bytes;
    }

private:
    int m_fd;
};

// Takes the bytes by value so that the HEIF branch can free them before decoding; swapping with an
// empty vector gives up the memory, which clear() would not.
cv::Mat decode(const OpenFile &file, std::vector<unsigned char> bytes, PictureFormat format,
               bool grey, Warnings &said)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return decodeJpeg(bytes, grey, said);
    case PictureFormat::Png:
        return decodePng(bytes, grey, said);
    case PictureFormat::Heif:
        // libheif reads from the file what it decodes; the bytes would only add to its peak.
        std::vector<unsigned char>().swap(bytes);
        return decodeHeif(file.descriptor(), grey, said);
    case PictureFormat::Tiff:
    case PictureFormat::Bmp:
    case PictureFormat::Webp:
        break;
    }
    return decodeWithOpenCv(bytes, grey, said);
}

cv::Mat load(const std::string &path, bool grey, std::vector<std::string> *warnings,
             bool *photo = nullptr, const BeforeDecoding &beforeDecoding = {})
{
    const OpenFile file(path);
    std::vector<unsigned char> bytes = file.readAll();
    const PictureHeader header = readPictureHeader(bytes);
    // The header's size is checked first, before a decoder allocates the pixels.
    checkPixelCount(header.width, header.height);
    if (beforeDecoding)
        beforeDecoding(header.width * header.height);
    // Judging a photo needs colour, so a grey request is decoded in colour for now, unless the
    // picture is larger than a card.
    const bool lookForColour = photo && !largerThanCard(header.width, header.height);
    Warnings said;
    cv::Mat picture = decode(file, std::move(bytes), header.format, grey && !lookForColour, said);
    // Appended to what the caller already has; if decoding throws, nothing is added.
    if (warnings)
        warnings->insert(warnings->end(), said.begin(), said.end());
    // Has to come before the grey conversion, which would discard the colour.
    if (photo)
        *photo = knownPhoto(picture);
    // A picture decoded to one channel is grey already and skips this.
    if (grey && picture.channels() == 3)
        cv::cvtColor(picture, picture, cv::COLOR_BGR2GRAY);
    return picture;
}

} // namespace

cv::Mat loadPicture(const std::string &path, std::vector<std::string> *warnings)
{
    return load(path, false, warnings);
}

cv::Mat loadGreyPicture(const std::string &path, std::vector<std::string> *warnings, bool *photo,
                        const BeforeDecoding &beforeDecoding)
{
    return load(path, true, warnings, photo, beforeDecoding);
}

} // namespace classify
