#pragma once
// The learned step: a small convolutional network, trained on the labelled prints by
// classify/train, reads the pattern field of a print and of its mirror image, and their
// class probabilities are averaged, so that a print and its mirror get the same call. Below
// the confidence threshold chosen with the network the answer is Unsure.
//
// The network is a data file installed beside the program, and it is used only if its
// SHA-256 is the one this build was made with: a stale or damaged file would otherwise
// give confident, wrong calls.

#include "PrintAnalysis.h"

#include <opencv2/dnn.hpp>

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>

namespace classify {

// The network's file name, and where it is installed beside the programs' folder.
inline constexpr const char *kModelFileName = "pattern-model.onnx";
inline constexpr const char *kModelFolder = "share/tessaryn-classify";

// SHA-256 of the model file this build expects (lower-case hex).
std::string expectedModelSha256();

// Why the network cannot be used: missing, unreadable, not the expected file.
class ModelUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ModelCall {
    Pattern pattern = Pattern::Unsure;
    double confidence = 0; // the called class's probability
};

class PatternModel {
public:
    // Throws ModelUnavailable.
    explicit PatternModel(const std::filesystem::path &file);

    // field: patternField's blob. Safe to call from several threads.
    ModelCall call(const cv::Mat &field) const;

private:
    mutable std::mutex m_lock; // a network's forward pass changes its buffers
    mutable cv::dnn::Net m_net;
};

// The confidence below which the network's call is Unsure, chosen with the network.
double confidenceThreshold();

// Where the programs find the network: TESSARYN_CLASSIFY_MODEL when set; otherwise
// <program folder>/../share/tessaryn-classify/ as installed, or, in a build tree where the
// programs sit at its top, <program folder>/share/tessaryn-classify/.
std::filesystem::path bundledModelPath();

// The network at bundledModelPath(), loaded on first use. Throws ModelUnavailable (again on
// every call) when it cannot be used.
const PatternModel &bundledModel();

} // namespace classify
