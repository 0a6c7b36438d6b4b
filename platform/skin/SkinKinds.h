#pragma once

// The kinds of control the skin knows, as TSkinData marks a control with them (in its "skin"
// property) and as the style reads them back to choose how to draw it.

#include <QLatin1String>

namespace skinkind {

inline constexpr char Property[] = "skin";

// The form itself, as the main window or as a dialog.
inline constexpr QLatin1String MainForm("mainform");
inline constexpr QLatin1String Dialog("dialog");
// A panel of another component set, mapped by the form data's Skin3rd list.
inline constexpr QLatin1String Panel("panel");

} // namespace skinkind
