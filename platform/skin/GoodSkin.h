#pragma once

// The skin "(Good)": ink on warm paper, with a seal-red accent for focus, hover and
// selection. Every colour the skin draws with is here.

#include <QColor>

namespace GoodSkin {

inline const QColor Paper{0xf4, 0xec, 0xd8};
inline const QColor LightPaper{0xfd, 0xf9, 0xef};
inline const QColor Ink{0x2e, 0x24, 0x1b};
inline const QColor Seal{0xa8, 0x36, 0x2b};
inline const QColor SelectedText{0xff, 0xf8, 0xec};

// A raised face: light at the top, shaded at the bottom.
struct Gradient {
    QColor top;
    QColor bottom;
};

inline const Gradient ButtonFace{{0xff, 0xfb, 0xf1}, {0xe9, 0xdb, 0xba}};
inline const Gradient ButtonHovered{{0xff, 0xfd, 0xf7}, {0xf2, 0xe6, 0xca}};
inline const Gradient ButtonPressed{{0xe2, 0xd1, 0xaa}, {0xee, 0xe2, 0xc6}};
inline const QColor ButtonLine{0x9c, 0x7f, 0x55};
inline const QColor DisabledText{0xa8, 0x9a, 0x85};
inline const QColor DisabledFace{0xef, 0xe6, 0xd2};
inline const QColor DisabledLine{0xcd, 0xbf, 0x9f};

inline const QColor PaneFace{0xf9, 0xf3, 0xe5};
inline const QColor PaneLine{0xb5, 0x9a, 0x6e};
inline const QColor TabText{0x5c, 0x4a, 0x37};
inline const Gradient TabFace{{0xef, 0xe4, 0xc9}, {0xe3, 0xd4, 0xb2}};
inline const QColor TabHovered{0xf5, 0xec, 0xd6};

inline const QColor GroupLine{0xd3, 0xc1, 0x9c};

inline const QColor PanelFace{0xef, 0xe4, 0xc9};
inline const QColor PanelLine{0xcd, 0xb8, 0x8f};

inline const QColor ListLine{0x8c, 0x70, 0x52};

inline const QColor ScrollTrough{0xef, 0xe6, 0xd0};
inline const QColor ScrollHandle{0xd9, 0xc5, 0x9c};
inline const QColor ScrollHandleHovered{0xcd, 0xb5, 0x85};
inline const QColor ScrollHandleLine{0xa8, 0x8b, 0x5e};
inline const QColor ScrollButtonLine{0xc2, 0xa9, 0x7c};
inline const QColor ScrollButtonPressed{0xe2, 0xd1, 0xaa};

inline const QColor MenuFace{0xf7, 0xf0, 0xdf};
inline const Gradient StatusBarFace{{0xeb, 0xdf, 0xc3}, {0xe0, 0xd0, 0xab}};

// The skin's arrows and the banner, which resources/tools draws into pictures.
inline const QColor ArrowInk{0x5a, 0x46, 0x32};
inline const Gradient BannerPaper{{0xfa, 0xf4, 0xe6}, {0xee, 0xe2, 0xc6}};
inline const QColor BannerRule = PaneLine;
inline const QColor BannerTipOutline{0x8c, 0x74, 0x52};
inline const QColor BannerHostText{0x80, 0x78, 0x6c};

// Sizes in device-independent pixels.
constexpr int ButtonRadius = 3;
constexpr int ComboArrowWidth = 16;
constexpr int ScrollBarExtent = 16;
constexpr int ScrollHandleMinimum = 20;
// Above and below the text of a list's row, so that its highlight never touches the text.
constexpr int ListRowPadding = 2;

} // namespace GoodSkin
