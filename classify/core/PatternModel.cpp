#include "PatternModel.h"

#include "Sha256.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace classify {
namespace {

// The network's classes, in the order of its output.
constexpr Pattern kClasses[] = {Pattern::Whorl, Pattern::Loop, Pattern::Arch};

std::vector<unsigned char> readFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ModelUnavailable("cannot open the pattern model " + file.string());
    try {
        // A folder opens, and its first read throws.
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        if (!in.bad())
            return bytes;
    } catch (const std::ios_base::failure &) {
    }
    throw ModelUnavailable("cannot read the pattern model " + file.string());
}

struct Loaded {
    std::unique_ptr<PatternModel> model;
    std::string failure; // why there is no model
};

Loaded load(Network network)
{
    try {
        return {std::make_unique<PatternModel>(bundledModelPath(network), network), {}};
    } catch (const ModelUnavailable &e) {
        return {nullptr, e.what()};
    }
}

} // namespace

const char *modelFileName(Network network)
{
    return network == Network::Card ? "card-model.onnx" : "photo-model.onnx";
}

std::string expectedModelSha256(Network network)
{
    return network == Network::Card ? TESSARYN_CARD_MODEL_SHA256 : TESSARYN_PHOTO_MODEL_SHA256;
}

double confidenceThreshold(Network network)
{
    return network == Network::Card ? TESSARYN_CARD_MODEL_THRESHOLD
                                    : TESSARYN_PHOTO_MODEL_THRESHOLD;
}

const FieldGrid &fieldGrid(Network network)
{
    // Cards are read at blocks of one cell, about one ridge: finer blocks show the turns of
    // the ridges round a core or a delta more sharply. Photos, whose lit ridges are noisier,
    // at blocks of 2 x 2 cells.
    static constexpr FieldGrid card{1, 96, 104};
    static constexpr FieldGrid photo{2, 48, 52};
    return network == Network::Card ? card : photo;
}

PatternModel::PatternModel(const std::filesystem::path &file, Network network)
    : m_threshold(confidenceThreshold(network))
{
    const std::vector<unsigned char> bytes = readFile(file);
    if (sha256Hex(bytes) != expectedModelSha256(network))
        throw ModelUnavailable("the pattern model " + file.string() +
                               " is not the one this program was built with");
    try {
        m_net =
            cv::dnn::readNetFromONNX(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    } catch (const cv::Exception &e) {
        throw ModelUnavailable("cannot load the pattern model " + file.string() + ": " + e.err);
    }
    m_net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    m_net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
}

ModelCall PatternModel::call(const cv::Mat &field) const
{
    // The network takes the field and its mirror image together.
    cv::Mat both;
    cv::vconcat(field.reshape(1, 1), mirroredField(field).reshape(1, 1), both);
    const int shape[] = {2, kFieldChannels, field.size[2], field.size[3]};
    cv::Mat probabilities;
    {
        const std::lock_guard hold(m_lock);
        m_net.setInput(both.reshape(1, 4, shape));
        probabilities = m_net.forward().clone();
    }
    ModelCall best;
    for (int c = 0; c < probabilities.cols; ++c) {
        const double p = 0.5 * (probabilities.at<float>(0, c) + probabilities.at<float>(1, c));
        if (p > best.confidence) {
            best.confidence = p;
            best.pattern = kClasses[c];
        }
    }
    if (best.confidence < m_threshold)
        best.pattern = Pattern::Unsure;
    return best;
}

std::filesystem::path bundledModelPath(Network network)
{
    if (const char *chosen = std::getenv("TESSARYN_CLASSIFY_MODELS"); chosen && *chosen)
        return std::filesystem::path(chosen) / modelFileName(network);
    std::error_code error;
    const std::filesystem::path programs =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path installed = programs.parent_path() / kModelFolder;
    const std::filesystem::path built = programs / kModelFolder;
    return (std::filesystem::exists(installed, error) || !std::filesystem::exists(built, error)
                ? installed
                : built) /
           modelFileName(network);
}

const PatternModel &bundledModel(Network network)
{
    // Each loaded once, on first use; a failure is kept, so that every picture reports the
    // same reason cheaply.
    const Loaded &loaded = [network]() -> const Loaded & {
        if (network == Network::Card) {
            static const Loaded card = load(Network::Card);
            return card;
        }
        static const Loaded photo = load(Network::Photo);
        return photo;
    }();
    if (!loaded.model)
        throw ModelUnavailable(loaded.failure);
    return *loaded.model;
}

} // namespace classify
