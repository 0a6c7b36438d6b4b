#pragma once
// A white picture as PNG, for tests that need a picture that reads but holds no print.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>

inline QByteArray whitePng(QSize size)
{
    QImage white(size, QImage::Format_Grayscale8);
    white.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    white.save(&buffer, "PNG");
    return bytes;
}
