#pragma once
// The learned step: small convolutional networks, trained on the labelled prints by
// classify/train, read the pattern field of a print and of its mirror image, and their
// class probabilities are averaged, so that a print and its mirror get the same call. Below
// the confidence threshold chosen with the network the answer is Unsure.
//
// There are two networks. Cards are read by one trained on cards alone, which reads them
// better than one that must also read lit skin; photos by one trained on the cards and on
// photo-like pictures rendered from them.
//
// A network is a data file installed beside the program, and it is used only if its
// SHA-256 is the one this build was made with: a stale or damaged file would otherwise
// give confident, wrong calls.

#include "PatternField.h"
#include "PrintAnalysis.h"

#include <opencv2/dnn.hpp>

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>

namespace classify {

enum class Network { Card, Photo };
inline constexpr Network kNetworks[] = {Network::Card, Network::Photo};

// The network's file name, and the folder beside the programs' folder it is installed in.
const char *modelFileName(Network network);
inline constexpr const char *kModelFolder = "share/tessaryn-classify";

// SHA-256 of the model file this build expects (lower-case hex).
std::string expectedModelSha256(Network network);

// The confidence below which the network's call is Unsure, chosen with the network.
double confidenceThreshold(Network network);

// The field the network reads.
const FieldGrid &fieldGrid(Network network);

// Why a network cannot be used: missing, unreadable, not the expected file.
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
    PatternModel(const std::filesystem::path &file, Network network);

    // field: patternField's blob on the network's grid. Safe to call from several threads.
    ModelCall call(const cv::Mat &field) const;

private:
    double m_threshold;
    mutable std::mutex m_lock; // a network's forward pass changes its buffers
    mutable cv::dnn::Net m_net;
};

// Where the programs find the networks: the folder TESSARYN_CLASSIFY_MODELS names when set;
// otherwise <program folder>/../share/tessaryn-classify/ as installed, or, in a build tree
// where the programs sit at its top, <program folder>/share/tessaryn-classify/.
std::filesystem::path bundledModelPath(Network network);

// The network at bundledModelPath(), loaded on first use. Throws ModelUnavailable (again on
// every call) when it cannot be used.
const PatternModel &bundledModel(Network network);

} // namespace classify
