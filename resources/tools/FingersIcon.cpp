/*
 * Paints the icon back to front in one pass: card, finger, ridges, lens and handle, then a red
 * ring. Later shapes cover earlier ones, so the order of the blocks matters.
 */
#include "FingersIcon.h"

#include <QPainter>
#include <QPainterPath>

QImage drawFingersIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    // A new QImage's pixels are uninitialised, and the corners outside the card stay unpainted.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing's own units, those of the SVG's 64 × 64 view box.
    painter.scale(size / 64.0, size / 64.0);

    painter.setPen(QPen(QColor(0xb9, 0xa9, 0x8c), 2));
    painter.setBrush(QColor(0xf3, 0xef, 0xe6));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

    QPainterPath finger(QPointF(14, 62));
    finger.lineTo(14, 30);
    finger.cubicTo(14, 12, 44, 12, 44, 30);
    finger.lineTo(44, 62);
    finger.closeSubpath();
    painter.setPen(QPen(QColor(0x96, 0x64, 0x3f), 2));
    painter.setBrush(QColor(0xf0, 0xc4, 0xa0));
    painter.drawPath(finger);

    const QPointF core(29, 32);
    painter.setPen(QPen(QColor(0xa8, 0x6e, 0x4c), 1.6));
    // Without this the finger's brush would fill each larger ellipse over the smaller ones.
    painter.setBrush(Qt::NoBrush);
    for (const QSizeF radii : {QSizeF(3, 3.6), QSizeF(6.5, 7.6), QSizeF(10, 11.6)})
        painter.drawEllipse(core, radii.width(), radii.height());

    const QColor lens(0x2f, 0x5f, 0x9e);
    painter.setPen(QPen(lens, 3.5));
    painter.setBrush(QColor(255, 255, 255, 89));
    painter.drawEllipse(QPointF(40, 40), 11, 11);
    painter.setPen(QPen(lens, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(48, 48), QPointF(58, 58));

    // The ring reaches over the lens's rim, so it has to come after it.
    painter.setPen(QPen(QColor(0xd2, 0x28, 0x28), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(core, 3, 3);
    return icon;
}
