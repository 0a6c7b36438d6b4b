/*
 * Draws a print's analysis onto a BGR copy of the input, each step painting in place on that one
 * picture. The order matters: the surroundings are dimmed first so that the marks keep their full
 * colour, and the legend comes last so that no stroke crosses its text. The foreground mask serves
 * the dimming, the outline and the choice of cells to stroke; without a usable one, the first two
 * are skipped and no cell is masked out.
 */
#include "Overlay.h"

#include "PatternNames.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace classify {

namespace {

const cv::Scalar AreaColour(80, 200, 60);   // green, BGR
const cv::Scalar FieldColour(0, 190, 255);  // amber
const cv::Scalar CoreColour(40, 40, 230);   // red
const cv::Scalar DeltaColour(230, 120, 20); // blue

// Strip by strip, so that a picture of 100 megapixels needs no second copy of its size.
void dimOutside(cv::Mat &picture, const cv::Mat &foreground)
{
    // A picture of 600 rows goes in strips of 256, 256 and 88; the two buffers are reused from
    // strip to strip.
    constexpr int kStripRows = 256;
    cv::Mat outside, dimmed;
    for (int top = 0; top < picture.rows; top += kStripRows) {
        const cv::Range rows(top, std::min(picture.rows, top + kStripRows));
        // A view of the picture's own pixels, so the masked copy below changes the picture itself.
        cv::Mat strip = picture.rowRange(rows);
        // The print has to be 255 in the mask: a 1 would turn into 254, still nonzero, and be
        // dimmed like the background.
        cv::bitwise_not(foreground.rowRange(rows), outside);
        strip.convertTo(dimmed, -1, 0.45);
        dimmed.copyTo(strip, outside);
    }
}

// Only outer contours are traced, so a hole inside the print is dimmed but gets no outline.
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
    // A cell size of 0 would be divided by just below.
    if (analysis.orientation.empty() || cell <= 0)
        return;
    // Keeps strokes at least 16 pixels apart: cells of 5 pixels give ceil(3.2) = 4, a stroke every
    // 20 pixels. Half a stroke is then 0.4 * 20 = 8, which leaves a gap of 4 between neighbours in
    // line.
    const int step = std::max(1, int(std::ceil(16.0 / cell)));
    const double half = 0.4 * cell * step;
    for (int row = 0; row < analysis.orientation.rows; row += step) {
        for (int column = 0; column < analysis.orientation.cols; column += step) {
            const cv::Point2d centre((column + 0.5) * cell, (row + 0.5) * cell);
            // The last cells of the grid may have their centre beyond the mask's edge, and at()
            // does not check bounds in a release build, so contains() has to be asked first.
            const cv::Point pixel(int(centre.x), int(centre.y));
            if (!area.empty() && (!cv::Rect(0, 0, area.cols, area.rows).contains(pixel) ||
                                  area.at<unsigned char>(pixel) == 0))
                continue;
            // Angles are in picture axes, y pointing down.
            const float angle = analysis.orientation.at<float>(row, column);
            // The angle is in radians. The stroke runs both ways from the centre, so an angle and
            // the same angle plus pi draw the same line.
            const cv::Point2d along(half * std::cos(angle), half * std::sin(angle));
            cv::line(picture, centre - along, centre + along, FieldColour, thickness + 1,
                     cv::LINE_AA);
        }
    }
}

void drawPoints(cv::Mat &picture, const PrintAnalysis &analysis, int thickness)
{
    // The largest of the three wins: a picture 800 wide with cells of 8 gives max(10, 12, 20) =
    // 20.
    const double size = std::max({10.0, 1.5 * analysis.cellSize, picture.cols / 40.0});
    for (const cv::Point2f &core : analysis.cores)
        cv::circle(picture, core, int(size), CoreColour, 2 * thickness + 1, cv::LINE_AA);
    // An equilateral triangle centred on the delta: the tip is `size` above it, the base half of
    // that below, and 0.87 is about the sine of 60 degrees.
    for (const cv::Point2f &delta : analysis.deltas) {
        const std::vector<cv::Point> corners = {
            cv::Point(int(delta.x), int(delta.y - size)),
            cv::Point(int(delta.x - 0.87 * size), int(delta.y + 0.5 * size)),
            cv::Point(int(delta.x + 0.87 * size), int(delta.y + 0.5 * size))};
        cv::polylines(picture, corners, true, DeltaColour, 2 * thickness + 1, cv::LINE_AA);
    }
}

// The answer and what the marks mean, in a dark box in the top left corner. Hershey fonts
// have Latin letters only, so this is in English whatever the language.
void drawLegend(cv::Mat &picture, const PrintAnalysis &analysis)
{
    char answer[64];
    if (analysis.pattern == Pattern::Unsure)
        std::snprintf(answer, sizeof answer, "unsure");
    else
        std::snprintf(answer, sizeof answer, "%s (%c), %s %.2f", englishName(analysis.pattern),
                      codeLetter(analysis.pattern), englishConfidence(analysis.confidence),
                      analysis.confidence);
    struct Line {
        const char *text;
        enum { Answer, Area, Field, Core, Delta } mark;
    };
    // The first entry points into `answer`, so that buffer must live as long as this table. The
    // number of rows, 5, is repeated in the box height and in the loop below; a new row has to
    // change both.
    const Line lines[] = {{answer, Line::Answer},
                          {"print area", Line::Area},
                          {"ridge flow", Line::Field},
                          {"core", Line::Core},
                          {"delta", Line::Delta}};

    const double scale = std::clamp(std::min(picture.cols, picture.rows) / 900.0, 0.35, 2.0);
    const int font = cv::FONT_HERSHEY_SIMPLEX;
    const int weight = std::max(1, int(std::lround(scale * 1.5)));
    const int lineHeight = int(std::lround(30 * scale));
    const int markWidth = lineHeight;
    const int margin = lineHeight / 3;
    int textWidth = 0;
    for (const Line &line : lines) {
        int baseline = 0;
        textWidth =
            std::max(textWidth, cv::getTextSize(line.text, font, scale, weight, &baseline).width);
    }
    // Cut to the picture, since taking a region that reaches outside a cv::Mat throws.
    const cv::Rect box =
        cv::Rect(0, 0, 3 * margin + markWidth + textWidth, 2 * margin + 5 * lineHeight) &
        cv::Rect(0, 0, picture.cols, picture.rows);
    // Shares the picture's pixels, so darkening it to a quarter leaves the picture faintly visible
    // behind the white text.
    cv::Mat boxed = picture(box);
    boxed *= 0.25;

    const int r = lineHeight / 3;
    for (int i = 0; i < 5; ++i) {
        const int middle = margin + i * lineHeight + lineHeight / 2;
        const cv::Point centre(margin + markWidth / 2, middle);
        switch (lines[i].mark) {
        case Line::Answer:
            break;
        case Line::Area:
            cv::line(picture, centre - cv::Point(r, 0), centre + cv::Point(r, 0), AreaColour,
                     weight + 1, cv::LINE_AA);
            break;
        case Line::Field:
            // y points down, so this rises to the right: with r = 10 it runs from (-10, 5) to (10,
            // -5) around the centre.
            cv::line(picture, centre - cv::Point(r, -r / 2), centre + cv::Point(r, -r / 2),
                     FieldColour, weight + 1, cv::LINE_AA);
            break;
        case Line::Core:
            cv::circle(picture, centre, r, CoreColour, weight + 1, cv::LINE_AA);
            break;
        case Line::Delta:
            cv::polylines(picture,
                          std::vector<cv::Point>{centre + cv::Point(0, -r),
                                                 centre + cv::Point(-r, r * 2 / 3),
                                                 centre + cv::Point(r, r * 2 / 3)},
                          true, DeltaColour, weight + 1, cv::LINE_AA);
            break;
        }
        // The answer has no mark and starts at the margin; the other texts start past the mark
        // column, at 2 * 10 + 30 = 50 for scale 1.
        const int left = lines[i].mark == Line::Answer ? margin : 2 * margin + markWidth;
        // putText takes the baseline, not the middle, hence the shift down by a third of a line.
        cv::putText(picture, lines[i].text, cv::Point(left, middle + lineHeight / 3), font, scale,
                    cv::Scalar(255, 255, 255), weight, cv::LINE_AA);
    }
}

} // namespace

cv::Mat drawOverlay(const cv::Mat &input, const PrintAnalysis &analysis)
{
    cv::Mat picture;
    // Both branches give the picture pixels of its own; a plain cv::Mat copy would share them and
    // the marks would land in the caller's input.
    if (input.channels() == 1)
        cv::cvtColor(input, picture, cv::COLOR_GRAY2BGR);
    else
        picture = input.clone();
    // 1 up to a shorter side of 999, then 2 from 1000 and 3 from 1500.
    const int thickness = std::max(1, std::min(input.cols, input.rows) / 500);
    cv::Mat area;
    // A mask of another size or type cannot be laid over the picture pixel by pixel, so it is
    // ignored and `area` stays empty.
    if (analysis.foreground.size() == input.size() && analysis.foreground.type() == CV_8UC1) {
        area = analysis.foreground;
        dimOutside(picture, area);
        drawArea(picture, area, thickness);
    }
    drawField(picture, analysis, area, thickness);
    drawPoints(picture, analysis, thickness);
    drawLegend(picture, analysis);
    return picture;
}

} // namespace classify
