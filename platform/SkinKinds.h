#pragma once

// The kinds of skin a control can wear ("button", "combobox", "memo" …) and the skin's own
// table of which control classes wear which: our controls, and the Qt classes inside them
// (the scroll bars of a memo). The class names of other component sets are mapped by a
// TSkinData's Skin3rd instead.

#include "TSkinData.h"

#include <QString>

namespace skin {

// The kind the skin's own table gives the class called `className`, or an empty string.
QString KindOfClass(const char *className);

// The SkinControls flag that decides whether controls of `kind` are skinned; none for a
// kind the skin does not know.
TSkinData::TSkinControls ControlOfKind(const QString &kind);

} // namespace skin
