#pragma once

// A dark desktop theme's colours, and a measure of how well text reads on what it is drawn
// on: the contrast ratio of the web's accessibility guidelines, from 1 (none) to 21 (black
// on white), of which body text wants 4.5 or more.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cmath>

// Light text on dark grey, as a dark desktop theme (Breeze Dark, Adwaita-dark) has it.
inline QPalette darkDesktopPalette()
{
    const QColor light(239, 240, 241);
    const QColor window(49, 54, 59);
    QPalette palette(light, window, window.lighter(150), window.darker(150), window.darker(120),
                     light, QColor(252, 252, 252), QColor(35, 38, 41), window);
    palette.setColor(QPalette::ButtonText, light);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, light);
    palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
    palette.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    palette.setColor(QPalette::Link, QColor(41, 128, 185));
    return palette;
}

inline double relativeLuminance(const QColor &colour)
{
    const auto linear = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

inline double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The contrast of a picture of text: between its commonest colour, the background, and the
// colour that stands out from it most, the text's own where its strokes are fully inked.
inline double textContrast(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.isEmpty())
        return 1;
    const QRgb background =
        std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
            return a.second < b.second;
        })->first;
    double best = 1;
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it)
        best = std::max(best, contrastRatio(QColor(background), QColor(*it)));
    return best;
}
