#pragma once

// The frame a window manager puts around a top-level window: the title bar and borders,
// which Qt learns only once the window is mapped. A window that places itself, frame
// included, asks for it before it is shown, so that it never jumps after mapping.

#include <QMargins>

class QWidget;

// The frame that the window manager will give `window`, in the window's own pixels, asked
// through _NET_REQUEST_FRAME_EXTENTS before the window is mapped. No frame when there is
// no X11 display, no window manager, or one that does not answer in time.
QMargins frameExtentsBeforeMapping(QWidget *window);
