/*
 * Finds, checks and runs the networks. A FieldNetwork reads its whole file into memory, compares
 * the hash of those bytes with the build's, and gives the same bytes to OpenCV, so what was
 * checked is what gets loaded. A failure to open, read, match or load is thrown as
 * ModelUnavailable with a kind of its own. Once built, the network is run through readWithMirror,
 * one thread at a time.
 */
#include "FieldNetwork.h"

#include "PatternField.h"
#include "Sha256.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace classify {
namespace {

std::string englishReason(ModelUnavailable::Kind kind, const std::string &file,
                          const std::string &detail)
{
    // CannotLoad leaves the switch for the last return, the only wording that uses `detail`.
    switch (kind) {
    case ModelUnavailable::Kind::CannotOpen:
        return "cannot open the network file " + file;
    case ModelUnavailable::Kind::CannotRead:
        return "cannot read the network file " + file;
    case ModelUnavailable::Kind::NotExpected:
        return "the network file " + file + " is not the one this program was built with";
    case ModelUnavailable::Kind::CannotLoad:
        break;
    }
    return "cannot load the network file " + file + ": " + detail;
}

std::vector<unsigned char> readFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ModelUnavailable(ModelUnavailable::Kind::CannotOpen, file);
    try {
        // A folder opens, and its first read throws.
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        if (!in.bad())
            return bytes;
    } catch (const std::ios_base::failure &) {
    }
    // A failed read ends here, so the caller gets ModelUnavailable rather than the stream
    // library's exception.
    throw ModelUnavailable(ModelUnavailable::Kind::CannotRead, file);
}

// What the build knows of each network's file, in the order of Network.
struct NetworkFile {
    const char *name;
    const char *sha256;
    double threshold;
};

const NetworkFile &networkFile(Network network)
{
    static constexpr NetworkFile files[] = {
        {"card-model.onnx", TESSARYN_CARD_MODEL_SHA256, TESSARYN_CARD_MODEL_THRESHOLD},
        {"photo-model.onnx", TESSARYN_PHOTO_MODEL_SHA256, TESSARYN_PHOTO_MODEL_THRESHOLD},
        {"turn-model.onnx", TESSARYN_TURN_MODEL_SHA256, TESSARYN_TURN_MODEL_THRESHOLD},
    };
    // This checks the number of rows, not their order: a new Network needs its row at the position
    // of its enum value, as Turn, value 2, has the third.
    static_assert(std::size(files) == std::size(kNetworks));
    return files[static_cast<int>(network)];
}

} // namespace

ModelUnavailable::ModelUnavailable(Kind kind, const std::filesystem::path &file,
                                   const std::string &detail)
    : std::runtime_error(englishReason(kind, file.string(), detail))
    , m_kind(kind)
    , m_file(file)
    , m_detail(detail)
{
}

const char *modelFileName(Network network)
{
    return networkFile(network).name;
}

std::string expectedModelSha256(Network network)
{
    return networkFile(network).sha256;
}

double confidenceThreshold(Network network)
{
    return networkFile(network).threshold;
}

FieldNetwork::FieldNetwork(const std::filesystem::path &file, Network network)
{
    const std::vector<unsigned char> bytes = readFile(file);
    // Compared before OpenCV parses anything, and as text, so both hashes must use the same letter
    // case.
    if (sha256Hex(bytes) != expectedModelSha256(network))
        throw ModelUnavailable(ModelUnavailable::Kind::NotExpected, file);
    try {
        m_net =
            cv::dnn::readNetFromONNX(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    } catch (const cv::Exception &e) {
        // `err` is OpenCV's bare description, without the source location that what() adds.
        throw ModelUnavailable(ModelUnavailable::Kind::CannotLoad, file, e.err);
    }
    m_net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    m_net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
}

cv::Mat FieldNetwork::readWithMirror(const cv::Mat &field) const
{
    cv::Mat both;
    // Each blob is flattened to one row and the two are stacked, the field first and its mirror
    // second; the reshape below reads them as a batch of two. The field must therefore be a single
    // blob of kFieldChannels planes.
    cv::vconcat(field.reshape(1, 1), mirroredField(field).reshape(1, 1), both);
    const int shape[] = {2, kFieldChannels, field.size[2], field.size[3]};
    // Taken after the batch is built, so threads wait for each other only while the network runs.
    const std::lock_guard hold(m_lock);
    m_net.setInput(both.reshape(1, 4, shape));
    // The output can share the network's own buffer, which the next pass overwrites, so it is
    // copied while the lock is still held.
    return m_net.forward().clone();
}

std::filesystem::path bundledModelPath(Network network)
{
    // A variable set to nothing counts as unset. The chosen folder is not checked here; a wrong
    // one shows up when the file is opened.
    if (const char *chosen = std::getenv("TESSARYN_CLASSIFY_MODELS"); chosen && *chosen)
        return std::filesystem::path(chosen) / modelFileName(network);
    std::error_code error;
    const std::filesystem::path programs =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    // For a program /opt/x/bin/prog, `installed` is under /opt/x/share and `built` under
    // /opt/x/bin/share.
    const std::filesystem::path installed = programs.parent_path() / kModelFolder;
    const std::filesystem::path built = programs / kModelFolder;
    // When neither folder exists the installed one is returned, so that is the path a later
    // failure names.
    return (std::filesystem::exists(installed, error) || !std::filesystem::exists(built, error)
                ? installed
                : built) /
           modelFileName(network);
}

} // namespace classify
