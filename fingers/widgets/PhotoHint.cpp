/*
 * Paints the photographing sketch from plain shapes at fixed coordinates and sets it beside a
 * label with the rules. The shapes are laid down from back to front, so their order in paintEvent
 * decides what covers what.
 */
#include "PhotoHint.h"

#include "PictureRole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace fingers {

PhotoDrawing::PhotoDrawing(QWidget *parent)
    : QWidget(parent)
{
    showAsPicture(this);
    // The size is the drawing grid's own, so the scale in paintEvent is 1 in both directions;
    // another ratio of sides would stretch the circles.
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("拍照示意图"));
    setAccessibleDescription(
        QStringLiteral("手机贴近一个指尖，光从侧面照来，背景是素色的纸，只拍一个手指"));
}

QSize PhotoDrawing::sizeHint() const
{
    return {200, 120};
}

void PhotoDrawing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 200 × 120 grid and scaled to the widget.
    painter.scale(width() / 200.0, height() / 120.0);

    // The plain ground.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(236, 236, 230));
    painter.drawRoundedRect(QRectF(4, 4, 192, 112), 8, 8);

    // The side light and its rays.
    painter.setBrush(QColor(255, 200, 40));
    painter.drawEllipse(QPointF(22, 24), 9, 9);
    painter.setPen(QPen(QColor(240, 170, 0), 2, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 3; ++ray) {
        // The rays end at y = 38, 48 and 58 and start 6 higher: the first runs from (30, 32) to
        // (52, 38).
        const double y = 38 + ray * 10;
        painter.drawLine(QPointF(30, y - 6), QPointF(52, y));
    }

    // One finger, tip up, with the whorl of its print.
    QPainterPath finger;
    finger.moveTo(68, 118);
    finger.lineTo(68, 58);
    // The control points at y = 30 are not reached: the curve's top lies at y = 37, midway between
    // the sides.
    finger.cubicTo(68, 30, 108, 30, 108, 58);
    finger.lineTo(108, 118);
    painter.setPen(QPen(QColor(150, 100, 70), 1.5));
    painter.setBrush(QColor(240, 196, 160));
    painter.drawPath(finger);
    // Without this the rings would be filled with the skin colour, each larger one hiding those
    // before it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(170, 110, 80), 1.2));
    // The largest ring is 15 × 18 in radius round x = 88, which leaves 5 units to the finger's
    // sides at 68 and 108.
    for (int ring = 1; ring <= 5; ++ring)
        painter.drawEllipse(QPointF(88, 60), 3.0 * ring, 3.6 * ring);

    // The phone, held close above the fingertip, with its lens on the print.
    painter.setPen(QPen(QColor(40, 40, 50), 2));
    painter.setBrush(QColor(70, 80, 100));
    painter.drawRoundedRect(QRectF(130, 18, 46, 84), 6, 6);
    painter.setBrush(QColor(20, 20, 25));
    painter.drawEllipse(QPointF(153, 34), 6, 6);
    painter.setPen(QPen(QColor(60, 140, 220), 1.5, Qt::DashLine));
    // The dashes leave from the lens's left edge, x = 147 (centre 153, radius 6), and end just
    // inside the finger's right side.
    painter.drawLine(QPointF(147, 36), QPointF(106, 52));
    painter.drawLine(QPointF(147, 34), QPointF(106, 70));

    // "Sharp": a tick beside the lens.
    painter.setPen(QPen(QColor(30, 150, 60), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(160, 70), QPointF(166, 78));
    painter.drawLine(QPointF(166, 78), QPointF(176, 62));
}

QLayout *makePhotoHint(QWidget *parent)
{
    // The layout has no parent yet: the caller must add it to one of its own, while the two
    // widgets already belong to `parent`.
    auto *layout = new QHBoxLayout;
    layout->addWidget(new PhotoDrawing(parent));
    auto *rules = new QLabel(QStringLiteral("怎样拍指尖：\n"
                                            "• 手机贴近，只拍一个手指的指尖\n"
                                            "• 对好焦，纹线要清楚\n"
                                            "• 光从侧面照来，纹线才有阴影\n"
                                            "• 背景用素色的纸或桌面"),
                             parent);
    layout->addWidget(rules, 1);
    return layout;
}

} // namespace fingers
