#include "GridHeic.h"

#include <QtEndian>

namespace {

void append16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value >> 8)).append(char(value));
}

void append32(QByteArray &bytes, quint32 value)
{
    append16(bytes, quint16(value >> 16));
    append16(bytes, quint16(value));
}

QByteArray box(const char *type, const QByteArray &payload)
{
    QByteArray bytes;
    append32(bytes, quint32(8 + payload.size()));
    return bytes + QByteArray(type, 4) + payload;
}

QByteArray fullBox(const char *type, quint8 version, quint32 flags, const QByteArray &payload)
{
    QByteArray header;
    append32(header, quint32(version) << 24 | flags);
    return box(type, header + payload);
}

// The box of `type` among the boxes in `bytes` from `from` on, whole; empty when there is
// none. Descends into nothing: the caller names where to look.
QByteArray findBox(const QByteArray &bytes, const char *type, qsizetype from = 0)
{
    for (qsizetype at = from; at + 8 <= bytes.size();) {
        const auto size = qsizetype(qFromBigEndian<quint32>(bytes.constData() + at));
        if (size < 8 || at + size > bytes.size())
            return {};
        if (bytes.mid(at + 4, 4) == type)
            return bytes.mid(at, size);
        at += size;
    }
    return {};
}

} // namespace

QByteArray gridHeic(const QByteArray &tile, int tileWidth, int tileHeight, int columns, int rows,
                    const QByteArray &transformation)
{
    // libheif writes one picture's HEIC as ftyp, meta and an mdat of that picture alone.
    const QByteArray meta = findBox(tile, "meta");
    const QByteArray iprp = findBox(meta, "iprp", 12);
    const QByteArray hvcC = findBox(findBox(iprp, "ipco", 8), "hvcC", 8);
    const QByteArray coded = findBox(tile, "mdat").mid(8);
    if (hvcC.isEmpty() || coded.isEmpty())
        return {};
    const int tiles = columns * rows;

    QByteArray spatialExtents;
    append32(spatialExtents, quint32(tileWidth));
    append32(spatialExtents, quint32(tileHeight));
    QByteArray gridExtents;
    append32(gridExtents, quint32(tileWidth * columns));
    append32(gridExtents, quint32(tileHeight * rows));
    const QByteArray properties =
        box("ipco", hvcC + fullBox("ispe", 0, 0, spatialExtents) +
                        fullBox("ispe", 0, 0, gridExtents) + transformation);
    // The grid has its size and its transformation; each tile its decoder set-up and size.
    QByteArray associations;
    append32(associations, quint32(1 + tiles));
    append16(associations, 1);
    associations.append(char(transformation.isEmpty() ? 1 : 2)).append(char(3));
    if (!transformation.isEmpty())
        associations.append(char(0x80 | 4));
    for (int i = 0; i < tiles; ++i) {
        append16(associations, quint16(2 + i));
        associations.append(char(2)).append(char(0x80 | 1)).append(char(2));
    }

    QByteArray items;
    append16(items, quint16(1 + tiles));
    items += fullBox("infe", 2, 0, QByteArray("\0\1\0\0grid\0", 9));
    QByteArray references;
    append16(references, 1);
    append16(references, quint16(tiles));
    for (int i = 0; i < tiles; ++i) {
        QByteArray entry;
        append16(entry, quint16(2 + i));
        items += fullBox("infe", 2, 1, entry + QByteArray("\0\0hvc1\0", 7)); // hidden
        append16(references, quint16(2 + i));
    }

    QByteArray grid("\0\0", 2); // version 0, 16-bit sizes
    grid.append(char(rows - 1)).append(char(columns - 1));
    append16(grid, quint16(tileWidth * columns));
    append16(grid, quint16(tileHeight * rows));

    // Every tile is the same coded picture, so all point at the one copy in mdat.
    const auto locations = [&](quint32 codedAt) {
        QByteArray payload("\x44\0", 2); // offsets and lengths of 4 bytes, no base offset
        append16(payload, quint16(1 + tiles));
        append16(payload, 1);
        append16(payload, 1); // in this file's idat
        append16(payload, 0);
        append16(payload, 1);
        append32(payload, 0);
        append32(payload, quint32(grid.size()));
        for (int i = 0; i < tiles; ++i) {
            append16(payload, quint16(2 + i));
            append16(payload, 0);
            append16(payload, 0);
            append16(payload, 1);
            append32(payload, codedAt);
            append32(payload, quint32(coded.size()));
        }
        return fullBox("iloc", 1, 0, payload);
    };
    const auto metaBox = [&](quint32 codedAt) {
        return fullBox(
            "meta", 0, 0,
            fullBox("hdlr", 0, 0, QByteArray("\0\0\0\0pict", 8) + QByteArray(13, 0)) +
                fullBox("pitm", 0, 0, QByteArray("\0\1", 2)) + locations(codedAt) +
                fullBox("iinf", 0, 0, items) + fullBox("iref", 0, 0, box("dimg", references)) +
                box("iprp", properties + fullBox("ipma", 0, 0, associations)) + box("idat", grid));
    };
    const QByteArray fileType = box("ftyp", QByteArray("heic\0\0\0\0mif1heic", 16));
    const auto codedAt = quint32(fileType.size() + metaBox(0).size() + 8);
    return fileType + metaBox(codedAt) + box("mdat", coded);
}

QByteArray heicClaimingSize(const QByteArray &heic, int width, int height)
{
    // The one picture's size is the only ispe box in the file.
    const qsizetype ispe = heic.indexOf("ispe");
    if (ispe < 0)
        return {};
    QByteArray size;
    append32(size, quint32(width));
    append32(size, quint32(height));
    return QByteArray(heic).replace(ispe + 8, 8, size);
}

QByteArray quarterTurns(int turns)
{
    return box("irot", QByteArray(1, char(turns & 3)));
}

QByteArray cleanAperture(int width, int height)
{
    QByteArray fractions; // width, height, and the centre's offsets x and y, each n / d
    for (const int numerator : {width, height, 0, 0}) {
        append32(fractions, quint32(numerator));
        append32(fractions, 1);
    }
    return box("clap", fractions);
}
