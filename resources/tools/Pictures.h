#pragma once

// The program's pictures, drawn rather than stored so that they can be made again: the
// banner at the top of the window, the program icon and the small arrows of the skin.

#include <QImage>
#include <QString>

// 466 × 73: a whorl and a loop fingerprint with their marks, the title, and the maker's
// host name at the lower right.
QImage DrawBanner(const QString &makerHost);

// 32 × 32 with alpha: a whorl in a seal.
QImage DrawIcon();

enum class ArrowDirection { Up, Down, Left, Right };

// A small filled arrow for the skin's drop-down lists and scroll bars, `scale` times the
// size used at 96 dpi.
QImage DrawArrow(ArrowDirection direction, int scale);
