#pragma once
// The command line of tessaryn-classify (manual/help.en.txt tells it to the user):
//   tessaryn-classify [--overlay DIR] PICTURE...          one to five pictures
//   tessaryn-classify --json [--overlay DIR] FILE...
//   tessaryn-classify --help | --version
// Without --json one to four pictures get an answer each in words; five are the fingers of
// one hand from the thumb on, and the answer is a code for the main window. With --json any
// number of pictures is fine.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace classify {

struct Arguments {
    bool help = false;
    bool version = false;
    bool json = false;
    std::optional<std::string> overlayDir;
    std::vector<std::string> files;
};

// A command line that makes no sense; what() says what is wrong with it, in the user's
// language.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t FingerCount = 5;

// Throws UsageError.
Arguments parseArguments(int argc, const char *const *argv);

// One line that reminds of the forms, for after a usage error.
const char *usageHint();
// What --help prints.
const char *helpText();

} // namespace classify
