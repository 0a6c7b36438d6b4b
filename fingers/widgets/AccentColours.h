#pragma once
// The window wears the desktop's colours, light or dark. Its own few colours, the red of a
// picture that cannot be read and the blue of a call the user made, each come in a dark
// shade for a light background and a light shade for a dark one, so that they read on the
// background they are drawn on either way.

#include <QColor>

namespace fingers {

QColor failureColour(const QColor &background);
QColor usersOwnColour(const QColor &background);

} // namespace fingers
