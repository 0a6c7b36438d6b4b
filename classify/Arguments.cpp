/*
 * Turns the command line into an Arguments value in one pass from left to right, then checks the
 * number of pictures. The first fault throws a UsageError whose text has already gone through
 * tr(). Help and version return on the spot, before the picture checks, so they need no picture.
 */
#include "Arguments.h"

#include "HelpText.h"
#include "Messages.h"

#include <string_view>

namespace classify {

const char *usageHint()
{
    return tr("usage: tessaryn-classify [--json] [--overlay DIR] PICTURE... (--help tells more)");
}

const char *helpText()
{
    return tr(HelpText);
}

Arguments parseArguments(int argc, const char *const *argv)
{
    Arguments arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone - counts as a picture name, and after -- even a name such as --json does.
        if (optionsEnded || !argument.starts_with('-') || argument == "-") {
            arguments.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            arguments.help = true;
            return arguments;
        } else if (argument == "--version") {
            arguments.version = true;
            return arguments;
        } else if (argument == "--json") {
            arguments.json = true;
        } else if (argument == "--overlay" || argument.starts_with("--overlay=")) {
            std::string_view dir;
            if (argument == "--overlay") {
                // The next argument is taken as the folder whatever it looks like: --overlay
                // --json a.png gives a folder called --json. A repeated --overlay replaces the
                // earlier one.
                if (++i == argc)
                    throw UsageError(tr("--overlay needs a folder"));
                dir = argv[i];
            } else {
                dir = argument.substr(std::string_view("--overlay=").size());
            }
            if (dir.empty())
                throw UsageError(tr("--overlay needs a folder"));
            arguments.overlayDir = std::string(dir);
        } else {
            throw UsageError(tr("unknown option {1}", {std::string(argument)}));
        }
    }
    if (arguments.files.empty())
        throw UsageError(tr("no picture given"));
    if (!arguments.json && arguments.files.size() > FingerCount)
        throw UsageError(tr("at most five pictures, one hand from the thumb to the little "
                            "finger; got {1} (--json takes any number)",
                            {std::to_string(arguments.files.size())}));
    return arguments;
}

} // namespace classify
