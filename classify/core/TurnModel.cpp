/*
 * Picks one of four quarter turns from the network's averaged readings of a field and its mirror
 * image, and separately rotates such a field on its own grid. The two halves share only the count
 * of turns, so a caller has to pass an answer on, with the sign it needs, to have a field turned.
 */
#include "TurnModel.h"

#include "PatternField.h"

namespace classify {
namespace {

constexpr int kTurns = 4;

} // namespace

TurnModel::TurnModel(const std::filesystem::path &file, Network network)
    : m_threshold(confidenceThreshold(network))
    , m_network(file, network)
{
}

int TurnModel::quarterTurns(const cv::Mat &field) const
{
    const cv::Mat probabilities = m_network.readWithMirror(field);
    int best = 0;
    double bestP = 0;
    for (int q = 0; q < kTurns; ++q) {
        // A card turned by q quarters clockwise is, in a mirror, turned by q anticlockwise.
        const double p = 0.5 * (probabilities.at<float>(0, q) +
                                probabilities.at<float>(1, (kTurns - q) % kTurns));
        // Strictly greater, so on a tie the smaller turn stays.
        if (p > bestP) {
            bestP = p;
            best = q;
        }
    }
    return bestP >= m_threshold ? best : 0;
}

const TurnModel &bundledTurnModel()
{
    static const BundledModel<TurnModel> turn(Network::Turn);
    return turn.get();
}

cv::Mat turnedField(const cv::Mat &field, int quarters)
{
    if (field.empty())
        return {};
    CV_Assert(field.dims == 4 && field.type() == CV_32F && field.size[0] == 1 &&
              field.size[1] == kFieldChannels && field.isContinuous());
    // Negative counts wrap too: -1 becomes 3, a quarter turn anticlockwise. The table below relies
    // on 1 to 3 here.
    quarters = ((quarters % kTurns) + kTurns) % kTurns;
    if (quarters == 0)
        return field.clone();
    const int rows = field.size[2], cols = field.size[3];
    cv::Mat turned(field.dims, field.size.p, CV_32F, cv::Scalar(0));
    static constexpr cv::RotateFlags kRotation[] = {cv::ROTATE_90_CLOCKWISE, cv::ROTATE_180,
                                                    cv::ROTATE_90_COUNTERCLOCKWISE};
    for (int channel = 0; channel < kFieldChannels; ++channel) {
        const cv::Mat from(rows, cols, CV_32F, const_cast<float *>(field.ptr<float>(0, channel)));
        cv::Mat plane;
        cv::rotate(from, plane, kRotation[quarters - 1]);
        // A ridge turned by a quarter has its doubled angle turned by a half.
        if (quarters % 2 && channel < 2)
            plane *= -1;
        // The turned plane and the grid share their middle.
        const cv::Point from0((plane.cols - cols) / 2, (plane.rows - rows) / 2);
        // On a grid of 4 rows by 6 columns the plane has 6 rows by 4 columns and from0 is (-1, 1):
        // plane rows 1 to 4 land in grid columns 1 to 4, and columns 0 and 5 keep their zeros.
        const cv::Rect inPlane = cv::Rect(from0, cv::Size(cols, rows)) & cv::Rect({}, plane.size());
        cv::Mat to(rows, cols, CV_32F, turned.ptr<float>(0, channel));
        plane(inPlane).copyTo(to(inPlane - from0));
    }
    return turned;
}

} // namespace classify
