#pragma once
// Why one picture could not be read: a short reason for the user, without the file name,
// in the language of LC_MESSAGES when the message catalogue is bound (Messages.h).

#include <stdexcept>

namespace classify {

class UnreadablePicture : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace classify
