#pragma once
// One picture through the whole program: read, decode, analyse, timed in CPU seconds.
// A picture that cannot be read and an analysis that fails are both errors: neither is
// ever passed off as a picture without a print.

#include "PrintAnalysis.h"

#include <opencv2/core.hpp>

#include <optional>
#include <string>
#include <vector>

namespace classify {

struct Classification {
    std::string file;
    std::optional<std::string> error; // why it could not be read or analysed; then nothing else
    // A read picture that holds no print says so here, a doubtful photo whose fingertip was
    // small in the frame asks for a closer one, and a card read turned upright says so.
    std::optional<std::string> note;
    std::vector<std::string> warnings; // the decoder's, about a picture it could still read
    cv::Mat grey;                      // the decoded picture, for the overlay
    bool photo = false;                // known to be a camera's (loadGreyPicture)
    PrintAnalysis analysis;
    double seconds = 0; // CPU time of reading, decoding and analysing
};

// Never throws: whatever goes wrong with this picture ends up in `error`.
Classification classifyPicture(const std::string &file);

// Makes OpenCV quiet and single-threaded: its errors come back as exceptions only, with no
// printing, and its logging is off.
void setUpOpenCv();

} // namespace classify
