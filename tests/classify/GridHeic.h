#pragma once
// HEICs put together box by box: a grid of separately coded tiles, as phones write them,
// turned or cropped by its transformations, and one whose header gives another size than its
// coded picture has.

#include <QByteArray>

// The HEIC `tile` (as heic() makes it, of one coded picture) repeated `columns` × `rows`
// times as a grid, with `transformation` (one of the properties below) on the whole picture;
// empty when `tile` holds no coded picture.
QByteArray gridHeic(const QByteArray &tile, int tileWidth, int tileHeight, int columns, int rows,
                    const QByteArray &transformation = {});

// A transformation that turns the picture anticlockwise by `turns` quarters, as a phone held
// upright marks its photos.
QByteArray quarterTurns(int turns);

// A transformation that keeps the middle `width` × `height` of the picture.
QByteArray cleanAperture(int width, int height);

// `heic` (as heic() makes it) with `width` × `height` in its header instead of the size its
// coded picture has; empty when `heic` is.
QByteArray heicClaimingSize(const QByteArray &heic, int width, int height);
