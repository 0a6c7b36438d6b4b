// tessaryn-classify: names the fingerprint pattern in pictures of fingertips, and the
// five-finger code for the main window. See Arguments.h for the command line.

#include "Arguments.h"
#include "Classification.h"
#include "FingerReport.h"
#include "JsonLine.h"
#include "Overlay.h"
#include "PatternModel.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

using namespace classify;

const char *const Program = "tessaryn-classify";

void complain(const std::string &file, const std::string &reason)
{
    std::cerr << Program << ": " << file << ": " << reason << std::endl;
}

// Writes the overlay of a read picture. False, after saying why, when it cannot.
bool writeOverlay(const Classification &picture, const std::string &dir,
                  std::set<std::string> &taken)
{
    const std::string path = overlayPath(dir, picture.file, taken);
    try {
        writePng(drawOverlay(picture.grey, picture.analysis), path);
        return true;
    } catch (const std::exception &e) {
        complain(picture.file, "cannot write the overlay " + path + ": " + e.what());
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    Arguments arguments;
    try {
        arguments = parseArguments(argc, argv);
    } catch (const UsageError &e) {
        std::cerr << Program << ": " << e.what() << '\n' << UsageHint << std::endl;
        return 2;
    }
    if (arguments.help) {
        std::cout << HelpText;
        return 0;
    }
    if (arguments.overlayDir) {
        std::error_code error;
        std::filesystem::create_directories(*arguments.overlayDir, error);
        if (error || !std::filesystem::is_directory(*arguments.overlayDir, error)) {
            complain(*arguments.overlayDir, "cannot make the overlay folder: " +
                                                (error ? error.message() : "not a folder"));
            return 1;
        }
    }
    setUpOpenCv();
    try {
        bundledModel();
    } catch (const ModelUnavailable &e) {
        std::cerr << Program << ": " << e.what() << std::endl;
        return 1;
    }

    bool allRead = true;
    std::set<std::string> overlayNames;
    Hand hand;
    for (std::size_t i = 0; i < arguments.files.size(); ++i) {
        Classification picture = classifyPicture(arguments.files[i]);
        if (picture.error) {
            allRead = false;
            complain(picture.file, *picture.error);
        } else {
            if (picture.note)
                complain(picture.file, *picture.note);
            if (arguments.overlayDir && !writeOverlay(picture, *arguments.overlayDir, overlayNames))
                allRead = false;
        }
        picture.grey.release();
        if (arguments.json)
            std::cout << jsonLine(picture) << std::endl;
        else
            hand[i] = std::move(picture);
    }
    if (!arguments.json)
        std::cout << fingerReport(hand);
    return allRead ? 0 : 1;
}
