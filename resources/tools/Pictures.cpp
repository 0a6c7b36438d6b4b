#include "Pictures.h"

#include "GoodSkin.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

using GoodSkin::Ink;
using GoodSkin::Seal;
const QColor Paper = GoodSkin::BannerPaper.top;
const QColor PaperShade = GoodSkin::BannerPaper.bottom;
const QColor Rule = GoodSkin::BannerRule;

QFont songFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("AR PL UMing CN"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// A whorl: one ridge winding outwards from the core, wider than it is tall.
QPainterPath whorlRidges(QPointF core, double turns, double spacing)
{
    QPainterPath path;
    const double end = turns * 2 * std::numbers::pi;
    for (double angle = 0; angle <= end; angle += 0.08) {
        const double radius = 1.2 + spacing * angle / (2 * std::numbers::pi);
        const QPointF point(core.x() + radius * std::cos(angle) * 0.9,
                            core.y() + radius * std::sin(angle) * 1.1);
        if (angle == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

// A loop: ridges that come in from the lower left, turn round above the core and go back.
QPainterPath loopRidges(QPointF core, int count, double spacing)
{
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        const double r = 1.5 + i * spacing;
        const QPointF right(core.x() + r, core.y());
        const QPointF left(core.x() - r, core.y());
        path.moveTo(left + QPointF(-14, 28));
        path.cubicTo(left + QPointF(-8, 16), left + QPointF(0, 8), left);
        path.arcTo(QRectF(core.x() - r, core.y() - r * 1.2, 2 * r, 2.4 * r), 180, -180);
        path.cubicTo(right + QPointF(0, 10), right + QPointF(-6, 20), right + QPointF(-12, 34));
    }
    // Ridges arching over the loops, as they run across the top of a fingertip.
    for (int i = 0; i < 4; ++i) {
        const double r = 1.5 + (count + i) * spacing;
        const QRectF arch(core.x() - r, core.y() - r * 1.2, 2 * r, 2.4 * r);
        path.arcMoveTo(arch, 200);
        path.arcTo(arch, 200, -220);
    }
    return path;
}

void drawFingertip(QPainter &painter, const QRectF &tip, const QPainterPath &ridges)
{
    QPainterPath outline;
    outline.addEllipse(tip);
    painter.save();
    painter.setClipPath(outline);
    painter.setPen(QPen(Ink, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ridges);
    painter.restore();
    painter.setPen(QPen(GoodSkin::BannerTipOutline, 0.8));
    painter.drawEllipse(tip);
}

void drawCaption(QPainter &painter, double centreX, const QString &mark, const QString &name)
{
    const QString text = mark + QLatin1Char(' ') + name;
    painter.setFont(songFont(12));
    painter.setPen(Ink);
    painter.drawText(QRectF(centreX - 30, 56, 60, 14), Qt::AlignCenter, text);
}

} // namespace

QImage drawBanner(const QString &makerHost, int scale)
{
    QImage banner(466 * scale, 73 * scale, QImage::Format_RGB32);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);

    QLinearGradient paper(0, 0, 0, 73);
    paper.setColorAt(0, Paper);
    paper.setColorAt(1, PaperShade);
    painter.fillRect(banner.rect(), paper);
    painter.fillRect(QRect(0, 72, 466, 1), Rule);

    const QRectF whorlTip(12, 5, 34, 47);
    drawFingertip(painter, whorlTip, whorlRidges(whorlTip.center() + QPointF(0, 2), 6, 3.1));
    drawCaption(painter, whorlTip.center().x(), QStringLiteral("o"), QStringLiteral("斗"));

    const QRectF loopTip(66, 5, 34, 47);
    drawFingertip(painter, loopTip, loopRidges(loopTip.center() + QPointF(3, -1), 5, 3.0));
    drawCaption(painter, loopTip.center().x(), QStringLiteral("x"), QStringLiteral("簸箕"));

    painter.setFont(songFont(30, true));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(110, 12, 246, 44), Qt::AlignCenter, QStringLiteral("Tessaryn查询"));

    painter.setFont(songFont(11));
    painter.setPen(GoodSkin::BannerHostText);
    painter.drawText(QRectF(250, 55, 208, 14), Qt::AlignRight | Qt::AlignVCenter, makerHost);
    return banner;
}

namespace {

// Up to 32 × 32 the icon is drawn on its own pixel grid: the seal's edge on whole pixels and
// the whorl as one unsmoothed ridge a pixel wide, its turns three pixels apart (a little more
// as the icon grows), so that each turn stays a line of its own. Scaled down from the large
// drawing, ridges thinner and closer than a pixel blend with the seal into a pink blob.
QImage drawSmallIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const double corner = size * 5.0 / 32;
    painter.setPen(QPen(Seal.darker(140), 1));
    painter.setBrush(Seal);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), corner, corner);

    // An Archimedean spiral on pixel centres, narrower than it is tall like a fingertip, out
    // to two pixels inside the seal.
    const double pitch = 3 + (size - 16) * 0.03;
    const double outer = size / 2.0 - 2;
    const double end = outer / pitch * 2 * std::numbers::pi;
    const QPointF core(size / 2.0, size / 2.0);
    QPolygonF ridge;
    for (double angle = 0; angle <= end; angle += 0.05) {
        const double radius = 0.5 + pitch * angle / (2 * std::numbers::pi);
        ridge << core + QPointF(radius * std::cos(angle) * 0.8, radius * std::sin(angle));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Paper, 1));
    painter.drawPolyline(ridge);
    return icon;
}

} // namespace

QImage drawIcon(int size)
{
    if (size <= 32)
        return drawSmallIcon(size);

    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);

    painter.setPen(QPen(Seal.darker(140), 1));
    painter.setBrush(Seal);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);

    QPainterPath tip;
    tip.addEllipse(QRectF(7, 4.5, 18, 23));
    painter.setClipPath(tip);
    painter.setPen(QPen(Paper, 1.3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(whorlRidges(QPointF(16, 16.5), 4, 2.8));
    return icon;
}

QImage drawArrow(ArrowDirection direction, int scale)
{
    const int size = 9 * scale;
    QImage arrow(size, size, QImage::Format_ARGB32);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(4.5, 4.5);
    const int turns[] = {180, 0, 90, 270};
    painter.rotate(turns[int(direction)]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(GoodSkin::ArrowInk);
    painter.drawPolygon(QPolygonF({QPointF(-3.5, -1.75), QPointF(3.5, -1.75), QPointF(0, 2.25)}));
    return arrow;
}
