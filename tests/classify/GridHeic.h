#pragma once
// HEICs put together box by box: a grid of separately coded tiles, as phones write them,
// and one whose header gives another size than its coded picture has.

#include <QByteArray>

// The HEIC `tile` (as heic() makes it, of one coded picture) repeated `columns` × `rows`
// times as a grid; empty when `tile` holds no coded picture.
QByteArray gridHeic(const QByteArray &tile, int tileWidth, int tileHeight, int columns, int rows);

// `heic` (as heic() makes it) with `width` × `height` in its header instead of the size its
// coded picture has; empty when `heic` is.
QByteArray heicClaimingSize(const QByteArray &heic, int width, int height);
