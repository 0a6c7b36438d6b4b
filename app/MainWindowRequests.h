#pragma once

// What the main window does with a code from outside: from the command line, once it is
// shown; from a later start, after coming to the front. The code is chosen in the list, so
// its reading is looked up exactly as for the user's own choice, and a missing file gives
// the usual error box. That choice is always queued: an error box runs an event loop of its
// own, which must neither start before the window shows nor inside the channel's reading.

#include "HandOverRequest.h"

class TForm1;

// Chooses `code` once the event loop runs, that is, once the window is shown.
void chooseCodeWhenShown(TForm1 &form, const QString &code);

// Brings the window to the front, also from minimised or from behind other windows, with
// the focus that the request's launch tokens let it take, and then chooses the request's
// code, if it has one.
void followHandOver(TForm1 &form, const HandOverRequest &request);
