#pragma once
// Why one picture could not be read: a short reason for the user, without the file name,
// in the language of LC_MESSAGES when the message catalogue is bound (Messages.h), and
// what kind of reason it is, for callers that word it their own way.

#include <stdexcept>
#include <string>

namespace classify {

class UnreadablePicture : public std::runtime_error {
public:
    enum class Kind {
        Missing,      // no such file, or a path through a file
        NotPermitted, // no right to read it
        SystemError,  // any other failure of the system to open or read it
        Folder,
        NotRegularFile,
        EmptyFile,
        FileTooLarge,
        NoPixels,
        TooManyPixels,
        UnknownFormat,
        TooCostly, // would need more memory or work to decode than a picture may take
        Damaged,
    };

    UnreadablePicture(Kind kind, const std::string &reason)
        : std::runtime_error(reason)
        , m_kind(kind)
    {
    }

    // The system's reason for errno `error`, of the kind it names.
    static UnreadablePicture fromErrno(int error);

    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

} // namespace classify
