/*
 * Draws page controls in the skin and works out their measures: the pane, a tab's shape and
 * caption, the room a tab needs, and where bar and pane lie. Tabs along the top get the skin's own
 * shape and measures; others take theirs from the base style or keep the size passed in. Padding,
 * gap, drop and top line enter the tab's size, its border box and its caption rectangle, so these
 * three must change together.
 */
#include "GoodSkin.h"
#include "SkinPainting.h"
#include "SkinStyle.h"

#include <QPainter>

namespace {

// A tab has a border of one pixel (two at the top of the chosen tab), a padding of 3 × 14
// pixels round its caption, and two pixels between it and the next tab. A tab not chosen
// stands two pixels lower.
constexpr int TabPaddingX = 14;
constexpr int TabPaddingY = 3;
constexpr int TabGap = 2;
constexpr int TabDrop = 2;
constexpr int ChosenTabTop = 2;

bool isChosen(const QStyleOptionTab *option)
{
    return option->state & QStyle::State_Selected;
}

bool runsAlongTheTop(const QStyleOptionTab *option)
{
    return option->shape == QTabBar::RoundedNorth || option->shape == QTabBar::TriangularNorth;
}

// The part of a tab that is painted, without the gap on its right and, unless it is chosen, the
// drop above it: of 72 × 26 pixels, a tab not chosen paints 70 × 24.
QRect borderBox(const QStyleOptionTab *option)
{
    return option->rect.adjusted(0, isChosen(option) ? 0 : TabDrop, -TabGap, 0);
}

} // namespace

void SkinStyle::drawTabPane(const QStyleOption *option, QPainter *painter)
{
    SkinPainting::fillFace(painter, option->rect, GoodSkin::PaneFace);
    SkinPainting::drawBorder(painter, option->rect, GoodSkin::PaneLine);
}

void SkinStyle::drawTab(const QStyleOptionTab *option, QPainter *painter,
                        const QWidget *widget) const
{
    using namespace GoodSkin;
    if (!runsAlongTheTop(option)) {
        QProxyStyle::drawControl(CE_TabBarTabShape, option, painter, widget);
        return;
    }
    const QRect box = borderBox(option);
    if (isChosen(option)) {
        SkinPainting::fillFace(painter, box, PaneFace, ButtonRadius);
        SkinPainting::drawBorder(painter, box, PaneLine, ButtonRadius);
        painter->save();
        // The clip lets only the top two rows of the Seal border through. Drawing it again one
        // pixel lower fills the second row.
        painter->setClipRect(box.x(), box.y(), box.width(), ChosenTabTop);
        SkinPainting::drawBorder(painter, box, Seal, ButtonRadius);
        SkinPainting::drawBorder(painter, box.adjusted(0, 1, 0, 0), Seal, ButtonRadius);
        painter->restore();
        // Covers the bottom border between the two side lines, which would otherwise part the
        // chosen tab from the pane.
        painter->fillRect(box.x() + 1, box.bottom(), box.width() - 2, 1, PaneFace);
        return;
    }
    const QBrush face = option->state & State_MouseOver
                            ? QBrush(TabHovered)
                            : SkinPainting::verticalGradient(box, TabFace);
    SkinPainting::fillFace(painter, box, face, ButtonRadius);
    SkinPainting::drawBorder(painter, box, PaneLine, ButtonRadius);
}

void SkinStyle::drawTabLabel(const QStyleOptionTab *option, QPainter *painter,
                             const QWidget *widget) const
{
    QStyleOptionTab label = *option;
    if (runsAlongTheTop(option)) {
        const int top = isChosen(option) ? ChosenTabTop : 1;
        label.rect = borderBox(option).adjusted(1 + TabPaddingX, top + TabPaddingY,
                                                -1 - TabPaddingX, -1 - TabPaddingY);
    }
    label.palette.setColor(QPalette::WindowText,
                           isChosen(option) ? GoodSkin::Ink : GoodSkin::TabText);
    QProxyStyle::drawControl(CE_TabBarTabLabel, &label, painter, widget);
}

// Adds what drawTabLabel() takes off again, so the caption gets back exactly its own size. A 40 ×
// 16 caption makes a tab 40 + 28 + 2 + 2 = 72 wide, and 16 + 6 + 2 + 1 = 25 high if chosen, 26 if
// not.
QSize SkinStyle::tabSize(const QStyleOptionTab *option, QSize contents)
{
    if (!runsAlongTheTop(option))
        return contents;
    const int top = isChosen(option) ? ChosenTabTop : 1 + TabDrop;
    return contents + QSize(2 * TabPaddingX + 2 + TabGap, 2 * TabPaddingY + top + 1);
}

// The pane starts a pixel above the tab bar's bottom, so that the chosen tab runs into it.
QRect SkinStyle::tabWidgetRect(SubElement element, const QStyleOption *option,
                               const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame *>(option);
    if (!frame ||
        (frame->shape != QTabBar::RoundedNorth && frame->shape != QTabBar::TriangularNorth))
        return QProxyStyle::subElementRect(element, option, widget);
    const QRect bar(frame->rect.topLeft(), frame->tabBarSize);
    const QRect pane = frame->rect.adjusted(0, frame->tabBarSize.height() - 1, 0, 0);
    switch (element) {
    case SE_TabWidgetTabBar:
        return bar;
    case SE_TabWidgetTabPane:
        return pane;
    default:
        return pane.adjusted(1, 1, -1, -1);
    }
}
