#pragma once
// A HEIC as phones write one: a grid of separately coded tiles, not one HEVC picture.

#include <QByteArray>

// The HEIC `tile` (as heic() makes it, of one coded picture) repeated `columns` × `rows`
// times as a grid; empty when `tile` holds no coded picture.
QByteArray gridHeic(const QByteArray &tile, int tileWidth, int tileHeight, int columns, int rows);
