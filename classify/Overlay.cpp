#include "Overlay.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace classify {

namespace {

const cv::Scalar AreaColour(80, 200, 60);   // green, BGR
const cv::Scalar FieldColour(0, 190, 255);  // amber
const cv::Scalar CoreColour(40, 40, 230);   // red
const cv::Scalar DeltaColour(230, 120, 20); // blue

void dimOutside(cv::Mat &picture, const cv::Mat &foreground)
{
    cv::Mat outside;
    cv::bitwise_not(foreground, outside);
    cv::Mat dimmed = picture * 0.45;
    dimmed.copyTo(picture, outside);
}

void drawArea(cv::Mat &picture, const cv::Mat &foreground, int thickness)
{
    std::vector<std::vector<cv::Point>> outlines;
    cv::findContours(foreground, outlines, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    cv::drawContours(picture, outlines, -1, AreaColour, thickness + 1, cv::LINE_AA);
}

// A short stroke along the ridges in each cell of the print (every cell when `area` is
// empty); with small cells only every few cells, so the strokes stay readable.
void drawField(cv::Mat &picture, const PrintAnalysis &analysis, const cv::Mat &area, int thickness)
{
    const double cell = analysis.cellSize;
    if (analysis.orientation.empty() || cell <= 0)
        return;
    const int step = std::max(1, int(std::ceil(16.0 / cell)));
    const double half = 0.4 * cell * step;
    for (int row = 0; row < analysis.orientation.rows; row += step) {
        for (int column = 0; column < analysis.orientation.cols; column += step) {
            const cv::Point2d centre((column + 0.5) * cell, (row + 0.5) * cell);
            const cv::Point pixel(int(centre.x), int(centre.y));
            if (!area.empty() && (!cv::Rect(0, 0, area.cols, area.rows).contains(pixel) ||
                                  area.at<unsigned char>(pixel) == 0))
                continue;
            // Angles are in picture axes, y pointing down.
            const float angle = analysis.orientation.at<float>(row, column);
            const cv::Point2d along(half * std::cos(angle), half * std::sin(angle));
            cv::line(picture, centre - along, centre + along, FieldColour, thickness + 1,
                     cv::LINE_AA);
        }
    }
}

void drawPoints(cv::Mat &picture, const PrintAnalysis &analysis, int thickness)
{
    const double size = std::max({10.0, 1.5 * analysis.cellSize, picture.cols / 40.0});
    for (const cv::Point2f &core : analysis.cores)
        cv::circle(picture, core, int(size), CoreColour, 2 * thickness + 1, cv::LINE_AA);
    for (const cv::Point2f &delta : analysis.deltas) {
        const std::vector<cv::Point> corners = {
            cv::Point(int(delta.x), int(delta.y - size)),
            cv::Point(int(delta.x - 0.87 * size), int(delta.y + 0.5 * size)),
            cv::Point(int(delta.x + 0.87 * size), int(delta.y + 0.5 * size))};
        cv::polylines(picture, corners, true, DeltaColour, 2 * thickness + 1, cv::LINE_AA);
    }
}

} // namespace

cv::Mat drawOverlay(const cv::Mat &grey, const PrintAnalysis &analysis)
{
    cv::Mat picture;
    cv::cvtColor(grey, picture, cv::COLOR_GRAY2BGR);
    const int thickness = std::max(1, std::min(grey.cols, grey.rows) / 500);
    cv::Mat area;
    if (analysis.foreground.size() == grey.size() && analysis.foreground.type() == CV_8UC1) {
        area = analysis.foreground;
        dimOutside(picture, area);
        drawArea(picture, area, thickness);
    }
    drawField(picture, analysis, area, thickness);
    drawPoints(picture, analysis, thickness);
    return picture;
}

std::string overlayPath(const std::string &dir, const std::string &input,
                        std::set<std::string> &taken)
{
    const std::string stem = std::filesystem::path(input).stem().string();
    std::string name = stem + ".overlay.png";
    for (int n = 2; taken.contains(name); ++n)
        name = stem + '-' + std::to_string(n) + ".overlay.png";
    taken.insert(name);
    return (std::filesystem::path(dir) / name).string();
}

void writePng(const cv::Mat &picture, const std::string &path)
{
    std::vector<unsigned char> bytes;
    if (!cv::imencode(".png", picture, bytes))
        throw std::runtime_error("PNG encoding failed");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error(std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0) {
            const int error = errno;
            ::close(fd);
            throw std::runtime_error(std::strerror(error));
        }
        done += std::size_t(wrote);
    }
    if (::close(fd) != 0)
        throw std::runtime_error(std::strerror(errno));
}

} // namespace classify
