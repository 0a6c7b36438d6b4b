#pragma once

// Decodes a baseline JPEG through libjpeg. A corrupt or truncated picture throws Exception
// with libjpeg's own description; libjpeg's warnings count as errors, so a picture it
// would only half show is refused too.

#include <QByteArrayView>
#include <QImage>

QImage decodeJpeg(QByteArrayView data);
