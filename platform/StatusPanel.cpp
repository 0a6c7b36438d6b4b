/*
 * Draws a line of text in two faces by splitting it into runs. Both size hints and paintEvent()
 * take their measures from line(), so the space asked for matches what is drawn.
 */
#include "StatusPanel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>

StatusPanel::StatusPanel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
}

// Setting an equal font again changes nothing in Qt, so the layout and repaint are asked for
// explicitly, in case only the fallback face is new.
void StatusPanel::setFaces(const QFont &systemFace, const QFont &fallbackFace)
{
    m_fallbackFace = fallbackFace;
    setFont(systemFace);
    updateGeometry();
    update();
}

StatusPanel::Line StatusPanel::line() const
{
    // The system face itself, without the faces Qt would merge into it.
    const QRawFont system = QRawFont::fromFont(font());
    const QString all = text();
    Line line;
    for (qsizetype at = 0; at < all.size();) {
        // A surrogate pair must stay together, as neither half names a character the font could be
        // asked about.
        const bool pair =
            at + 1 < all.size() && all.at(at).isHighSurrogate() && all.at(at + 1).isLowSurrogate();
        const QStringView piece = QStringView(all).mid(at, pair ? 2 : 1);
        at += piece.size();
        const char32_t character = piece.toUcs4().constFirst();
        // Spaces stay in the run they are in.
        const bool inFallback = !QChar::isSpace(character) && !system.supportsCharacter(character);
        if (line.runs.isEmpty() || line.runs.last().inFallbackFace != inFallback)
            line.runs.append({piece.toString(), inFallback});
        else
            line.runs.last().text += piece;
    }

    const QFontMetricsF systemMetrics(font());
    const QFontMetricsF fallbackMetrics(m_fallbackFace);
    for (Run &run : line.runs) {
        run.advance =
            (run.inFallbackFace ? fallbackMetrics : systemMetrics).horizontalAdvance(run.text);
        line.width += run.advance;
    }
    // Ascent and descent are each the larger of the two faces, so all runs share a baseline:
    // ascents 10 and 12 with descents 4 and 3 give a height of 16. Both faces count even when one
    // is not used, so the height does not depend on the text.
    line.ascent = std::max(systemMetrics.ascent(), fallbackMetrics.ascent());
    line.height = line.ascent + std::max(systemMetrics.descent(), fallbackMetrics.descent());
    return line;
}

QSize StatusPanel::sizeHint() const
{
    const Line text = line();
    const QSize size(int(std::ceil(text.width)), int(std::ceil(text.height)));
    return size.grownBy(contentsMargins());
}

QSize StatusPanel::minimumSizeHint() const
{
    return sizeHint();
}

// drawText() takes the baseline, hence the added ascent: in an area 20 high, a line of height 16
// and ascent 12 is drawn at 2 + 12 = 14 from the top.
void StatusPanel::paintEvent(QPaintEvent *)
{
    const QRectF area = contentsRect();
    const Line text = line();
    // Left-aligned and centred from top to bottom, where a label puts one line of text.
    QPointF position(area.left(), area.top() + (area.height() - text.height) / 2 + text.ascent);

    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    for (const Run &run : text.runs) {
        painter.setFont(run.inFallbackFace ? m_fallbackFace : font());
        painter.drawText(position, run.text);
        position.rx() += run.advance;
    }
}
