// tessaryn-classify: names the fingerprint pattern in pictures of fingertips, and the
// five-finger code for the main window. See Arguments.h for the command line.

#include "Arguments.h"
#include "Classification.h"
#include "FingerReport.h"
#include "JsonLine.h"
#include "Messages.h"
#include "NetworkFailure.h"
#include "Overlay.h"
#include "OverlayFile.h"
#include "PrintAnalysis.h"
#include "PrintableName.h"
#include "ProgressLine.h"
#include "StopSignals.h"

#include <cerrno>
#include <clocale>
#include <filesystem>
#include <iostream>

namespace {

using namespace classify;

const char *const Program = "tessaryn-classify";

void complain(const std::string &file, const std::string &reason)
{
    std::cerr << Program << ": " << printableName(file) << ": " << printableName(reason)
              << std::endl;
}

// Messages in the user's language; numbers always with a decimal point, for JSON.
void setUpLocale()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    bindMessageCatalogue();
}

// Makes the overlay folder. False, after saying why, when it cannot be made.
bool makeOverlayFolder(const std::string &dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!error && std::filesystem::is_directory(dir, error))
        return true;
    complain(dir, tr("cannot make the overlay folder: {1}",
                     {error ? systemError(error.value()) : tr("not a folder")}));
    return false;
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
        complain(picture.file, tr("cannot write the overlay {1}: {2}", {path, e.what()}));
        return false;
    }
}

// False, after saying why, when standard output has not taken what was written to it (a
// full disk, say): answers that never arrived are no success.
bool written()
{
    if (std::cout.flush())
        return true;
    const int error = errno;
    std::cerr << Program << ": " << tr("cannot write the answers: {1}", {systemError(error)})
              << std::endl;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    setUpLocale();
    Arguments arguments;
    try {
        arguments = parseArguments(argc, argv);
    } catch (const UsageError &e) {
        std::cerr << Program << ": " << printableName(e.what()) << '\n' << usageHint() << std::endl;
        return 2;
    }
    if (arguments.help) {
        std::cout << helpText();
        return written() ? 0 : 1;
    }
    if (arguments.version) {
        std::cout << Program << ' ' << TESSARYN_VERSION << '\n';
        return written() ? 0 : 1;
    }
    setUpOpenCv();
    try {
        loadNetworks();
    } catch (const ModelUnavailable &e) {
        std::cerr << Program << ": " << printableName(networkFailure(e)) << std::endl;
        return 1;
    }

    bool allDone = true;
    // Without its folder there are no overlays, but the answers are still given.
    std::optional<std::string> overlayDir = arguments.overlayDir;
    if (overlayDir && !makeOverlayFolder(*overlayDir)) {
        overlayDir.reset();
        allDone = false;
    }
    if (overlayDir)
        removeOverlayWhenStopped();
    std::set<std::string> overlayNames;
    std::vector<Classification> answered;
    ProgressLine progress(arguments.files.size());
    for (std::size_t i = 0; i < arguments.files.size(); ++i) {
        progress.show(i, arguments.files[i]);
        Classification picture = classifyPicture(arguments.files[i]);
        progress.clear();
        for (const std::string &warning : picture.warnings)
            complain(picture.file, tr("warning: {1}", {warning}));
        if (picture.error) {
            allDone = false;
            complain(picture.file, *picture.error);
        } else {
            if (picture.note)
                complain(picture.file, *picture.note);
            if (overlayDir && !writeOverlay(picture, *overlayDir, overlayNames))
                allDone = false;
        }
        // The words need only the answers: the pixels and the print area are each as large
        // as the picture, and a hand would keep five of them.
        picture.grey.release();
        picture.analysis.foreground.release();
        if (arguments.json) {
            std::cout << jsonLine(picture) << '\n';
            if (!written())
                return 1;
        } else {
            answered.push_back(std::move(picture));
        }
    }
    if (!arguments.json) {
        std::cout << wordsReport(answered);
        if (!written())
            return 1;
    }
    return allDone ? 0 : 1;
}
