#include "PatternModel.h"

namespace classify {
namespace {

// The network's classes, in the order of its output.
constexpr Pattern kClasses[] = {Pattern::Whorl, Pattern::Loop, Pattern::Arch};

// The turn network's four outputs are no patterns: refused before its file is read.
Network patternNetwork(Network network)
{
    CV_Assert(network != Network::Turn);
    return network;
}

} // namespace

const FieldGrid &fieldGrid(Network network)
{
    // Cards are read at blocks of one cell, about one ridge: finer blocks show the turns of
    // the ridges round a core or a delta more sharply. Photos, whose lit ridges are noisier,
    // at blocks of 2 x 2 cells.
    static constexpr FieldGrid card{1, 96, 104};
    static constexpr FieldGrid photo{2, 48, 52};
    return network == Network::Photo ? photo : card;
}

PatternModel::PatternModel(const std::filesystem::path &file, Network network)
    : m_threshold(confidenceThreshold(patternNetwork(network)))
    , m_network(file, network)
{
}

ModelCall PatternModel::call(const cv::Mat &field) const
{
    const cv::Mat probabilities = m_network.readWithMirror(field);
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

const PatternModel &bundledModel(Network network)
{
    // Each loaded on first use.
    if (patternNetwork(network) == Network::Photo) {
        static const BundledModel<PatternModel> photo(Network::Photo);
        return photo.get();
    }
    static const BundledModel<PatternModel> card(Network::Card);
    return card.get();
}

} // namespace classify
