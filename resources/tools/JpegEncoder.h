#pragma once

// Encodes a picture as a baseline JPEG with three colour components through libjpeg's
// compress API, the form the program's decoder expects.

#include <QByteArray>
#include <QImage>

QByteArray encodeJpeg(const QImage &image, int quality);
