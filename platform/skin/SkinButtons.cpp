/*
 * Paints push buttons in two layers: drawButtonBevel() fills the face and draws the border from
 * the option's state, and drawButtonLabel() shifts the caption's rectangle and hands the text to
 * the base style.
 */
#include "GoodSkin.h"
#include "SkinPainting.h"
#include "SkinStyle.h"

#include <QPainter>

void SkinStyle::drawButtonBevel(const QStyleOption *option, QPainter *painter)
{
    using namespace GoodSkin;
    const QRect rect = option->rect;
    const QStyle::State state = option->state;
    QBrush face;
    QColor line = ButtonLine;
    // The order sets the priority: disabled beats pressed, and pressed beats hovered, so a button
    // held down under the mouse shows the pressed face.
    if (!(state & State_Enabled)) {
        face = DisabledFace;
        line = DisabledLine;
    } else if (state & (State_Sunken | State_On)) {
        face = SkinPainting::verticalGradient(rect, ButtonPressed);
    } else if (state & State_MouseOver) {
        face = SkinPainting::verticalGradient(rect, ButtonHovered);
    } else {
        face = SkinPainting::verticalGradient(rect, ButtonFace);
    }
    // The accent is independent of the face: a focused button that is neither hovered nor pressed
    // keeps ButtonFace but gets a Seal border.
    if ((state & State_Enabled) && (state & (State_MouseOver | State_HasFocus)))
        line = Seal;
    SkinPainting::fillFace(painter, rect, face, ButtonRadius, ButtonRadius);
    SkinPainting::drawBorder(painter, rect, line, ButtonRadius, ButtonRadius);
}

// The caption sits inside the border and a padding of six pixels at the sides; a pressed
// button moves it down a pixel.
void SkinStyle::drawButtonLabel(const QStyleOptionButton *option, QPainter *painter,
                                const QWidget *widget) const
{
    QStyleOptionButton label = *option;
    const bool pressed = option->state & (State_Sunken | State_On);
    label.rect = option->rect.adjusted(7, pressed ? 2 : 1, -7, -1);
    QProxyStyle::drawControl(CE_PushButtonLabel, &label, painter, widget);
}
