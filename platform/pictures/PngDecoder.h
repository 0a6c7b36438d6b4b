#pragma once

// Decodes the program's own PNG pictures (the window icon, the skin's arrows) through
// libpng. Qt's image reader would first load every image-format plugin and ask each
// whether it reads PNG, though Qt reads PNG itself. A picture libpng refuses gives a null
// image.

#include <QByteArrayView>
#include <QImage>

QImage decodePng(QByteArrayView data);

// Reads and decodes a picture from a file or a resource path.
QImage readPng(const QString &path);
