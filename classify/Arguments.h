#pragma once
// The command line of tessaryn-classify:
//   tessaryn-classify [--overlay DIR] THUMB INDEX MIDDLE RING LITTLE
//   tessaryn-classify --json [--overlay DIR] FILE...
//   tessaryn-classify --help
// Without --json the five pictures are the fingers of one hand from the thumb on, and the
// answer is a code for the main window; with --json any number of pictures is fine.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace classify {

struct Arguments {
    bool help = false;
    bool json = false;
    std::optional<std::string> overlayDir;
    std::vector<std::string> files;
};

// A command line that makes no sense; what() says what is wrong with it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int FingerCount = 5;

// Throws UsageError.
Arguments parseArguments(int argc, const char *const *argv);

// One line that reminds of the two forms, for after a usage error.
extern const char *const UsageHint;
// What --help prints.
extern const char *const HelpText;

} // namespace classify
