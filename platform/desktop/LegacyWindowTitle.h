#pragma once

// The window title in the old X11 property (WM_NAME) that window lists, taskbars and
// tools such as xdotool read when the window manager's own (_NET_WM_NAME) is not asked.
// Qt fills it with the title's UTF-8 bytes labelled as text in the locale's character set,
// so in a locale such as zh_CN.GB18030 a Chinese title reads garbled there.

class QWidget;

// Writes `window`'s title into WM_NAME as UTF-8, labelled so, where the locale's character
// set is not UTF-8. Call once the native window exists.
void fixLegacyWindowTitle(QWidget *window);
