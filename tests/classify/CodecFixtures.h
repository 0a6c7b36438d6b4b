#pragma once
// Pictures in the formats Qt does not write, made with the same libraries the classifier
// reads them with: WebP (OpenCV), HEIC (libheif's encoder) and a JPEG with a scan script of
// our choosing (libjpeg).

#include <QByteArray>
#include <QImage>

QByteArray webp(const QImage &picture);

// Empty when libheif has no HEVC encoder here.
QByteArray heic(const QImage &picture);

// A valid progressive grey JPEG: with libjpeg's usual few scans, or with 128, each of the
// 64 coefficients on its own in two halves by successive approximation.
QByteArray progressiveJpeg(const QImage &picture, bool everyCoefficientAlone);
