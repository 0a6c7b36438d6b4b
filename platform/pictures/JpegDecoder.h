#pragma once

// This folder decodes the program's built-in pictures through the system's own
// libraries, libjpeg for the banner (here) and libpng for the icon and the skin's arrows
// (PngDecoder.h).
//
// Decodes a baseline JPEG through libjpeg. A corrupt or truncated picture throws Exception
// with libjpeg's own description; libjpeg's warnings count as errors, so a picture it
// would only half show is refused too.

#include <QByteArrayView>
#include <QImage>

QImage decodeJpeg(QByteArrayView data);
