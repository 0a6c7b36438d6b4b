#pragma once
// The classifier's networks, trained on the labelled prints by classify/train: each reads a
// print's pattern field, and is a data file installed beside the program, used only if its
// SHA-256 is the one this build was made with: a stale or damaged file would otherwise give
// confident, wrong calls.
//
// There are three. Cards are read by a pattern network trained on cards alone, which reads
// them better than one that must also read lit skin; photos by one trained on the cards and
// on photo-like pictures rendered from them; and a turn network tells whether a print lies
// upright or turned by quarters, so that a card scanned sideways is read upright.

#include <opencv2/dnn.hpp>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace classify {

enum class Network { Card, Photo, Turn };
inline constexpr Network kNetworks[] = {Network::Card, Network::Photo, Network::Turn};

// The network's file name, and the folder beside the programs' folder it is installed in.
const char *modelFileName(Network network);
inline constexpr const char *kModelFolder = "share/tessaryn-classify";

// SHA-256 of the model file this build expects (lower-case hex).
std::string expectedModelSha256(Network network);

// The confidence below which the network's answer is not acted on, chosen with the network.
double confidenceThreshold(Network network);

// Why a network cannot be used. what() says it in English; the programs word it in the
// user's language from its kind, file and detail.
class ModelUnavailable : public std::runtime_error {
public:
    enum class Kind {
        CannotOpen,  // missing, or not permitted
        CannotRead,  // a folder, or a read error
        NotExpected, // not the file this build was made with
        CannotLoad,  // the expected bytes, yet OpenCV refuses them; `detail` says why
    };

    ModelUnavailable(Kind kind, const std::filesystem::path &file, const std::string &detail = {});

    Kind kind() const { return m_kind; }
    const std::filesystem::path &file() const { return m_file; }
    const std::string &detail() const { return m_detail; }

private:
    Kind m_kind;
    std::filesystem::path m_file;
    std::string m_detail;
};

// One network, checked and loaded from its file.
class FieldNetwork {
public:
    // Throws ModelUnavailable.
    FieldNetwork(const std::filesystem::path &file, Network network);

    // The network's output for a field (patternField's blob) and for its mirror image
    // (mirroredField), as the two rows of a CV_32F matrix. Safe to call from several threads.
    cv::Mat readWithMirror(const cv::Mat &field) const;

private:
    mutable std::mutex m_lock; // a network's forward pass changes its buffers
    mutable cv::dnn::Net m_net;
};

// Where the programs find the networks: the folder TESSARYN_CLASSIFY_MODELS names when set;
// otherwise <program folder>/../share/tessaryn-classify/ as installed, or, in a build tree
// where the programs sit at its top, <program folder>/share/tessaryn-classify/.
std::filesystem::path bundledModelPath(Network network);

// A model of the network's file at bundledModelPath(), loaded when this is made; a failure
// is kept, so that every picture reports the same reason cheaply.
template <class Model> class BundledModel {
public:
    explicit BundledModel(Network network)
    {
        try {
            m_model = std::make_unique<Model>(bundledModelPath(network), network);
        } catch (const ModelUnavailable &e) {
            m_failure = e;
        }
    }

    // Throws ModelUnavailable (again on every call) when the network cannot be used.
    const Model &get() const
    {
        if (!m_model)
            throw m_failure.value();
        return *m_model;
    }

private:
    std::unique_ptr<Model> m_model;
    std::optional<ModelUnavailable> m_failure; // why there is no model
};

} // namespace classify
