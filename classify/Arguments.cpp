#include "Arguments.h"

#include <string_view>

namespace classify {

const char *const UsageHint = "usage: tessaryn-classify [--overlay DIR] THUMB INDEX MIDDLE RING "
                              "LITTLE | tessaryn-classify --json [--overlay DIR] FILE... (--help "
                              "tells more)";

const char *const HelpText =
    R"(usage: tessaryn-classify [--overlay DIR] THUMB INDEX MIDDLE RING LITTLE
       tessaryn-classify --json [--overlay DIR] FILE...
       tessaryn-classify --help

Tells the fingerprint pattern of each picture: whorl (斗, o), loop (簸箕, x), arch (弓形纹)
or unsure (无法判断), with a confidence from 0 to 1. Pictures may be PNG, JPEG, TIFF or BMP,
grey or colour, a scan or a photo of the fingertip.

With five pictures, one per finger from the thumb to the little finger, it prints a line
per finger and the five-letter code to choose in the main window. A finger that is an
arch or unsure shows as ? in the code: judge that one by eye.

  --json        print one JSON object per picture and line instead:
                {"file", "class" (whorl|loop|arch|unsure), "confidence", "cores": [[x,y]...],
                 "deltas": [[x,y]...], "seconds" (CPU time, decoding included)};
                a picture that cannot be read gives {"file", "error", "seconds"}, and
                one that holds no print adds "note"
  --overlay DIR also write DIR/NAME.overlay.png per picture: the print area, the ridge
                orientation field, cores (circles) and deltas (triangles)
  --help, -h    print this help
  --            end of options: the names after it are pictures even if they start with -

Exit status: 0 when every picture was read (unsure counts as read), 1 when a picture could
not be read or its overlay not written (the others are still reported), 2 for a usage
error.
)";

Arguments parseArguments(int argc, const char *const *argv)
{
    Arguments arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || !argument.starts_with('-') || argument == "-") {
            arguments.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            arguments.help = true;
            return arguments;
        } else if (argument == "--json") {
            arguments.json = true;
        } else if (argument == "--overlay" || argument.starts_with("--overlay=")) {
            std::string_view dir;
            if (argument == "--overlay") {
                if (++i == argc)
                    throw UsageError("--overlay needs a folder");
                dir = argv[i];
            } else {
                dir = argument.substr(std::string_view("--overlay=").size());
            }
            if (dir.empty())
                throw UsageError("--overlay needs a folder");
            arguments.overlayDir = std::string(dir);
        } else {
            throw UsageError("unknown option " + std::string(argument));
        }
    }
    if (arguments.json && arguments.files.empty())
        throw UsageError("--json needs at least one picture");
    if (!arguments.json && arguments.files.size() != FingerCount)
        throw UsageError("five pictures are needed, thumb to little finger; got " +
                         std::to_string(arguments.files.size()));
    return arguments;
}

} // namespace classify
