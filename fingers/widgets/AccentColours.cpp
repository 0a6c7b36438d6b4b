/*
 * Picks between two fixed shades by the background's HSL lightness: below 0.5 counts as dark, 0.5
 * itself as light.
 */
#include "AccentColours.h"

namespace fingers {

namespace {

bool isDark(const QColor &background)
{
    return background.lightnessF() < 0.5;
}

} // namespace

QColor failureColour(const QColor &background)
{
    return isDark(background) ? QColor(255, 125, 115) : QColor(176, 16, 16);
}

QColor usersOwnColour(const QColor &background)
{
    return isDark(background) ? QColor(110, 180, 255) : QColor(0, 90, 170);
}

} // namespace fingers
