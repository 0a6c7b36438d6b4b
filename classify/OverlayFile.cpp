#include "OverlayFile.h"

#include "Messages.h"

#include <opencv2/imgcodecs.hpp>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace classify {

namespace {

// The temporary file of the overlay being written, for a signal handler to remove: a
// lock-free pointer is all that a handler may safely read.
std::atomic<const char *> overlayBeingWritten{nullptr};
static_assert(std::atomic<const char *>::is_always_lock_free);

[[noreturn]] void fail(int error)
{
    throw std::runtime_error(systemError(error));
}

// Signals wait while this lives: a stop that came between the file's making and the
// publishing of its name would leave the file behind, unknown to the handler.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &m_before);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

private:
    sigset_t m_before;
};

// The temporary file, removed unless it was renamed into place.
class TemporaryFile {
public:
    // Its name does not hold the overlay's: an overlay's name may be as long as names go.
    explicit TemporaryFile(const std::filesystem::path &beside)
        : m_path((beside.parent_path() / ".overlay.XXXXXX").string())
    {
        int error = 0;
        {
            const SignalsHeld held;
            // mkostemp creates with O_EXCL: a name that exists, a symlink included, is never
            // opened.
            m_fd = ::mkostemp(m_path.data(), O_CLOEXEC);
            error = errno;
            if (m_fd >= 0)
                overlayBeingWritten = m_path.c_str();
        }
        if (m_fd < 0)
            fail(error);
        // mkostemp makes it private; give it the permissions any new file of the user's gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed)
            ::unlink(m_path.c_str());
        overlayBeingWritten = nullptr;
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    // Call once, before renameTo(): it also closes the file, so that late write errors are seen
    // before the rename.
    void write(const std::vector<unsigned char> &bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // A write may take only part of the bytes, so the loop goes on from `done`.
            const ssize_t wrote = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote < 0)
                fail(errno);
            done += std::size_t(wrote);
        }
        const int fd = m_fd;
        // Cleared before closing, so the destructor cannot close the same number again if close()
        // fails.
        m_fd = -1;
        if (::close(fd) != 0)
            fail(errno);
    }

    // rename() replaces a symlink at `path` itself, not what it points to.
    void renameTo(const std::string &path)
    {
        if (::rename(m_path.c_str(), path.c_str()) != 0)
            fail(errno);
        m_renamed = true;
    }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_renamed = false;
};

} // namespace

std::string overlayPath(const std::string &dir, const std::string &input,
                        std::set<std::string> &taken)
{
    const std::string stem = std::filesystem::path(input).stem().string();
    std::string name = stem + ".overlay.png";
    // The extension is dropped, so a/thumb.png and b/thumb.jpg collide: the second becomes
    // thumb-2.overlay.png.
    for (int n = 2; taken.contains(name); ++n)
        name = stem + '-' + std::to_string(n) + ".overlay.png";
    taken.insert(name);
    return (std::filesystem::path(dir) / name).string();
}

void removeOverlayBeingWritten() noexcept
{
    // Just after a rename the name is gone already, and unlinking it does nothing.
    if (const char *path = overlayBeingWritten.load())
        ::unlink(path);
}

void writePng(const cv::Mat &picture, const std::string &path)
{
    std::vector<unsigned char> bytes;
    if (!cv::imencode(".png", picture, bytes))
        throw std::runtime_error(tr("PNG encoding failed"));
    TemporaryFile file{std::filesystem::path(path)};
    file.write(bytes);
    file.renameTo(path);
}

} // namespace classify
