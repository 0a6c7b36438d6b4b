/*
 * Draws the boxes around and behind controls: text box, panel and list frames, group boxes, the
 * status bar and the menu with its entries. SkinStyle's draw functions dispatch here with the
 * style option. Faces and lines go through SkinPainting or plain fills, while the text of group
 * titles and menu entries is left to a style.
 */
#include "GoodSkin.h"
#include "SkinKinds.h"
#include "SkinPainting.h"
#include "SkinStyle.h"

#include <QAbstractItemView>
#include <QPainter>

void SkinStyle::drawTextBoxFrame(const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget)
{
    using namespace GoodSkin;
    const QRect rect = option->rect;
    // The mark is tested before the widget's class, so a marked panel that directly holds a list
    // still gets the panel's face.
    if (widget && widget->property(skinkind::Property).toString() == skinkind::Panel) {
        SkinPainting::fillFace(painter, rect, PanelFace);
        SkinPainting::drawBorder(painter, rect, PanelLine);
        return;
    }
    // The list a drop-down opens, and the frame that holds it.
    if (qobject_cast<const QAbstractItemView *>(widget) ||
        (widget && widget->findChild<QAbstractItemView *>(QString(), Qt::FindDirectChildrenOnly))) {
        SkinPainting::drawBorder(painter, rect, ListLine);
        return;
    }
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // A line width of zero or NoFrame means the control wants no border, so nothing is painted.
    if (frame && (frame->lineWidth == 0 || frame->frameShape == QFrame::NoFrame))
        return;
    // A control that draws its frame without a frame's option has not painted its base.
    if (!frame)
        SkinPainting::fillFace(painter, rect, option->palette.base());
    // Focus alone is not enough: a disabled control keeps ButtonLine even if its option still
    // carries the focus state.
    const bool focused = (option->state & State_HasFocus) && (option->state & State_Enabled);
    SkinPainting::drawBorder(painter, rect, focused ? Seal : ButtonLine);
}

void SkinStyle::drawGroupBox(const QStyleOptionGroupBox *option, QPainter *painter,
                             const QWidget *widget) const
{
    SkinPainting::drawBorder(painter, option->rect, GoodSkin::GroupLine, GoodSkin::ButtonRadius,
                             GoodSkin::ButtonRadius);
    if (option->text.isEmpty())
        return;
    const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
    drawItemText(painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                 option->palette, option->state & State_Enabled, option->text,
                 QPalette::WindowText);
}

void SkinStyle::drawStatusBar(const QStyleOption *option, QPainter *painter)
{
    const QRect rect = option->rect;
    // Edges makes the gradient span the full height; the line that follows overwrites the top row,
    // so it has to come second.
    painter->fillRect(rect, SkinPainting::verticalGradient(rect, GoodSkin::StatusBarFace,
                                                           SkinPainting::Span::Edges));
    painter->fillRect(rect.x(), rect.y(), rect.width(), 1, GoodSkin::PaneLine);
}

void SkinStyle::drawMenuFrame(const QStyleOption *option, QPainter *painter)
{
    SkinPainting::drawBorder(painter, option->rect, GoodSkin::ListLine);
}

// An entry lies on the menu's paper; a chosen entry is a flat seal-red bar with light text.
void SkinStyle::drawMenuItem(const QStyleOptionMenuItem *option, QPainter *painter,
                             const QWidget *widget) const
{
    // m_menuEntries is empty if the style could not be created; the base style then draws the
    // entry.
    QStyle *entries = m_menuEntries ? m_menuEntries.get() : baseStyle();
    QStyleOptionMenuItem item = *option;
    item.palette.setColor(item.palette.currentColorGroup(), QPalette::Button, GoodSkin::MenuFace);
    // A disabled entry is greyed and flat: the style's light shadow under its text would
    // stand out on the menu's paper.
    if (!(option->state & State_Enabled))
        item.palette.setColor(QPalette::Disabled, QPalette::Light, GoodSkin::MenuFace);
    const bool chosen = (option->state & State_Selected) && (option->state & State_Enabled) &&
                        option->menuItemType != QStyleOptionMenuItem::Separator;
    if (chosen) {
        painter->fillRect(option->rect, GoodSkin::Seal);
        // With the state cleared, the drawing style does not paint its own highlight over the red
        // bar.
        item.state &= ~State_Selected;
        // The style fills an unselected entry with the Button brush; an empty brush leaves the bar
        // visible.
        item.palette.setBrush(QPalette::Button, Qt::NoBrush);
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            item.palette.setColor(role, GoodSkin::SelectedText);
    }
    entries->drawControl(CE_MenuItem, &item, painter, widget);
}
