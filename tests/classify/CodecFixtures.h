#pragma once
// Pictures in the formats Qt does not write, made with the same libraries the classifier
// reads them with: WebP (OpenCV), HEIC (libheif's encoder) and a JPEG with a scan script of
// our choosing (libjpeg).

#include <QByteArray>
#include <QImage>

QByteArray webp(const QImage &picture);

// How heic() codes a picture. The colour profile (ITU-T H.273 numbers) goes into the stream,
// and into a colr box of the file when `colourBox`; without `profile`, libheif's defaults.
struct HeicForm {
    const char *chroma = "420"; // x265's: 420, 422 or 444
    int bits = 8;               // 8, or 10 from the picture's 8 bits widened
    bool grey = false;          // coded without chroma
    bool alpha = false;         // with the picture's alpha as a plane of its own
    bool profile = false;
    int matrix = 6;
    int primaries = 1;
    bool fullRange = true;
    bool colourBox = false;
    bool boxSaysFullRange = false; // the colr box says full range, whatever the stream says
};

// Empty when libheif has no HEVC encoder here.
QByteArray heic(const QImage &picture, const HeicForm &form = {});

// A valid progressive grey JPEG: with libjpeg's usual few scans, or with 128, each of the
// 64 coefficients on its own in two halves by successive approximation.
QByteArray progressiveJpeg(const QImage &picture, bool everyCoefficientAlone);
