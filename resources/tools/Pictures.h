#pragma once

// The program's pictures, drawn rather than stored so that they can be made again: the
// banner at the top of the window, the program icon and the small arrows of the skin.

#include <QImage>
#include <QString>

// 466 × 73 times `scale`: a whorl and a loop fingerprint with their marks, the title, and
// the maker's host name at the lower right. Each scale is drawn afresh at its own size.
QImage drawBanner(const QString &makerHost, int scale);

// `size` × `size` with alpha: a whorl in a seal. Up to 32 × 32 it is drawn pixel by pixel
// for its size; larger sizes are drawn on a 32 × 32 grid scaled up.
QImage drawIcon(int size);

enum class ArrowDirection { Up, Down, Left, Right };

// A small filled arrow for the skin's drop-down lists and scroll bars, `scale` times the
// size used at 96 dpi.
QImage drawArrow(ArrowDirection direction, int scale);
