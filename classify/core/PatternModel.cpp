/*
 * Loads the pattern network from disk, checks that it is the expected one, and runs it on
 * orientation fields. A field is judged together with its mirror image and the two answers are
 * averaged; a call below the threshold becomes unsure. One shared model is located and loaded on
 * first use, and failures to open, match or parse the file surface as ModelUnavailable.
 */
#include "PatternModel.h"

#include "PatternField.h"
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
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad())
        throw ModelUnavailable("cannot read the pattern model " + file.string());
    return bytes;
}

} // namespace

std::string expectedModelSha256()
{
    return TESSARYN_MODEL_SHA256;
}

PatternModel::PatternModel(const std::filesystem::path &file)
{
    // The file is read once into memory, so the bytes that are hashed are the very bytes that are
    // parsed below.
    const std::vector<unsigned char> bytes = readFile(file);
    if (sha256Hex(bytes) != expectedModelSha256())
        throw ModelUnavailable("the pattern model " + file.string() +
                               " is not the one this program was built with");
    // OpenCV's own exception is translated, so that callers have one type to catch for an unusable
    // model.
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
    // Each field is flattened to one row, so stacking two rows gives a batch of two once the shape
    // is restored. The field must not be empty, so a print has to have been found first.
    cv::vconcat(field.reshape(1, 1), mirroredField(field).reshape(1, 1), both);
    const int shape[] = {2, kFieldChannels, kFieldRows, kFieldCols};
    cv::Mat probabilities;
    {
        // A forward pass changes the network's internal state, so concurrent calls take turns. The
        // result is cloned under the lock because the output may share memory that the next pass
        // overwrites.
        const std::lock_guard hold(m_lock);
        m_net.setInput(both.reshape(1, 4, shape));
        probabilities = m_net.forward().clone();
    }
    ModelCall best;
    for (int c = 0; c < probabilities.cols; ++c) {
        // Whorl, loop and arch each keep their class in a mirror, so the two rows can be averaged:
        // 0.9 and 0.7 give 0.8. On a tie the earlier class stays.
        const double p = 0.5 * (probabilities.at<float>(0, c) + probabilities.at<float>(1, c));
        if (p > best.confidence) {
            best.confidence = p;
            best.pattern = kClasses[c];
        }
    }
    // The confidence is kept as it was, so an unsure result still tells how near the best class
    // came.
    if (best.confidence < confidenceThreshold())
        best.pattern = Pattern::Unsure;
    return best;
}

double confidenceThreshold()
{
    return TESSARYN_MODEL_THRESHOLD;
}

std::filesystem::path bundledModelPath()
{
    // An empty variable counts as unset. A path given here still has to pass the hash check on
    // loading.
    if (const char *chosen = std::getenv("TESSARYN_CLASSIFY_MODEL"); chosen && *chosen)
        return chosen;
    // With the error code, a failed lookup gives an empty path or false rather than throwing.
    std::error_code error;
    const std::filesystem::path programs =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path installed = programs.parent_path() / kModelFolder / kModelFileName;
    const std::filesystem::path built = programs / kModelFolder / kModelFileName;
    // The installed path wins if both exist, and also if neither does, so that the error message
    // names the place where the model belongs.
    return std::filesystem::exists(installed, error) || !std::filesystem::exists(built, error)
               ? installed
               : built;
}

const PatternModel &bundledModel()
{
    // Loaded once; a failure is kept, so that every picture reports the same reason cheaply.
    static const auto loaded = []() -> std::pair<std::unique_ptr<PatternModel>, std::string> {
        // The initialiser runs once even when threads race to it. Exceptions other than
        // ModelUnavailable pass through and leave it undone, so the next call tries again.
        try {
            return {std::make_unique<PatternModel>(bundledModelPath()), std::string()};
        } catch (const ModelUnavailable &e) {
            return {nullptr, e.what()};
        }
    }();
    if (!loaded.first)
        throw ModelUnavailable(loaded.second);
    return *loaded.first;
}

} // namespace classify
