/*
 * Computes and paints drop-downs and scroll bars, and pads list rows. comboBoxRect() and
 * scrollBarRect() turn an option into the rectangles of its parts; the painting functions call
 * them for the parts they draw and SkinStyle::subControlRect() returns the same rectangles, so
 * what is painted and what reacts to the mouse agree. Arrows come from small cached pictures and
 * are drawn over their button faces.
 */
#include "GoodSkin.h"
#include "PngDecoder.h"
#include "SkinPainting.h"
#include "SkinStyle.h"

#include <QHash>
#include <QPainter>

namespace {

constexpr int ComboRadius = 2;
constexpr int ArrowSize = 9;
constexpr int ScrollButtonLength = 16;

// The skin's arrow pictures, read once for each name and scale.
QPixmap arrowPicture(const char *name, qreal scale)
{
    static QHash<QString, QPixmap> pictures;
    // Any scale above 1 takes the double-size picture: at 1.5 the @2x file is loaded and scaled
    // down while painting.
    const bool twice = scale > 1;
    const QString file = QStringLiteral(":/skins/good/arrow-%1%2.png")
                             .arg(QLatin1String(name), twice ? QStringLiteral("@2x") : QString());
    auto found = pictures.find(file);
    if (found == pictures.end()) {
        // A picture that cannot be read is stored as a null pixmap too, so the file is not tried
        // again at each paint.
        QPixmap picture = QPixmap::fromImage(readPng(file));
        picture.setDevicePixelRatio(twice ? 2 : 1);
        found = pictures.insert(file, picture);
    }
    return *found;
}

void drawArrow(QPainter *painter, const QRect &box, const char *name, int drop = 0)
{
    const QPixmap picture = arrowPicture(name, painter->device()->devicePixelRatioF());
    // Centred, half a pixel to the right and down.
    const QRect place(box.x() + (box.width() - ArrowSize + 1) / 2,
                      box.y() + (box.height() - ArrowSize + 1) / 2 + drop, ArrowSize, ArrowSize);
    painter->drawPixmap(place, picture);
}

} // namespace

QRect SkinStyle::comboBoxRect(const QStyleOptionComboBox *option, SubControl subControl) const
{
    const QRect rect = option->rect;
    // rect.right() is the last column inside the rectangle. For a box 100 wide at x = 0 it is 99,
    // so the arrow covers columns 83 to 98 and column 99 stays free for the border.
    const QRect arrow(rect.right() - GoodSkin::ComboArrowWidth, rect.top() + 1,
                      GoodSkin::ComboArrowWidth, rect.height() - 2);
    switch (subControl) {
    case SC_ComboBoxArrow:
        return arrow;
    // In the same 100-pixel box the field starts at 4 and is 83 - 1 - 4 = 78 wide, ending at
    // column 81; column 82 holds the dividing line that drawComboBox() paints.
    case SC_ComboBoxEditField:
        // Inside the border and a padding of four pixels; the label adds one more.
        return QRect(rect.left() + 4, rect.top() + 1, arrow.left() - 1 - (rect.left() + 4),
                     rect.height() - 2);
    default:
        return rect;
    }
}

QSize SkinStyle::listRowSize(QSize text)
{
    return text.grownBy(QMargins(0, GoodSkin::ListRowPadding, 0, GoodSkin::ListRowPadding));
}

void SkinStyle::drawComboBox(const QStyleOptionComboBox *option, QPainter *painter,
                             const QWidget *) const
{
    using namespace GoodSkin;
    const QRect rect = option->rect;
    const bool active = (option->state & State_Enabled) &&
                        (option->state & (State_MouseOver | State_HasFocus | State_On));
    SkinPainting::fillFace(painter, rect, LightPaper, ComboRadius, ComboRadius);
    SkinPainting::drawBorder(painter, rect, active ? Seal : ButtonLine, ComboRadius, ComboRadius);
    const QRect arrow = comboBoxRect(option, SC_ComboBoxArrow);
    painter->fillRect(arrow,
                      SkinPainting::verticalGradient(arrow, ButtonFace, SkinPainting::Span::Edges));
    painter->fillRect(arrow.left() - 1, arrow.top(), 1, arrow.height(), PanelLine);
    drawArrow(painter, arrow, "down", option->state & State_On ? 1 : 0);
}

QRect SkinStyle::scrollBarRect(const QStyleOptionSlider *option, SubControl subControl) const
{
    const QRect rect = option->rect;
    const bool vertical = option->orientation == Qt::Vertical;
    const int length = vertical ? rect.height() : rect.width();
    // A bar shorter than its two buttons gets an empty groove instead of a negative one.
    const int grooveLength = qMax(0, length - 2 * ScrollButtonLength);
    const auto along = [&](int start, int size, int inset = 0) {
        return vertical
                   ? QRect(rect.x() + inset, rect.y() + start, rect.width() - 2 * inset, size)
                   : QRect(rect.x() + start, rect.y() + inset, size, rect.height() - 2 * inset);
    };
    // The buttons reach two pixels into the groove with their borders.
    switch (subControl) {
    case SC_ScrollBarSubLine:
        return along(0, ScrollButtonLength + 2);
    case SC_ScrollBarAddLine:
        return along(length - ScrollButtonLength - 2, ScrollButtonLength + 2);
    case SC_ScrollBarGroove:
        return along(ScrollButtonLength, grooveLength);
    default:
        break;
    }
    const int span = option->maximum - option->minimum;
    int handleLength = grooveLength;
    // With no range the handle fills the groove. Otherwise its share is page / (span + page): a
    // bar 200 long has a groove of 168, and with a range of 0 to 100 and a page of 50 the handle
    // is 168 * 50 / 150 = 56 long.
    if (span > 0) {
        // The product is formed in 64 bits because a large page times the groove length can exceed
        // an int.
        const qint64 page = option->pageStep;
        handleLength = int(qint64(grooveLength) * page / (span + page));
        // The lower bound shrinks with the groove, since qBound() needs its minimum not to exceed
        // its maximum.
        handleLength =
            qBound(qMin(GoodSkin::ScrollHandleMinimum, grooveLength), handleLength, grooveLength);
    }
    // In the example the travel is 168 - 56 = 112, so at the maximum the handle starts at 128 and
    // ends at 184, where the last 16 pixels of the bar begin.
    const int handleStart =
        ScrollButtonLength +
        sliderPositionFromValue(option->minimum, option->maximum, option->sliderPosition,
                                grooveLength - handleLength, option->upsideDown);
    const int handleEnd = handleStart + handleLength;
    switch (subControl) {
    case SC_ScrollBarSlider:
        return along(handleStart, handleLength);
    case SC_ScrollBarSubPage:
        return along(ScrollButtonLength, handleStart - ScrollButtonLength);
    case SC_ScrollBarAddPage:
        return along(handleEnd, ScrollButtonLength + grooveLength - handleEnd);
    default:
        return {};
    }
}

void SkinStyle::drawScrollBar(const QStyleOptionSlider *option, QPainter *painter,
                              const QWidget *) const
{
    using namespace GoodSkin;
    painter->fillRect(option->rect, ScrollTrough);
    const bool vertical = option->orientation == Qt::Vertical;
    const auto drawButton = [&](SubControl control, const char *arrow) {
        const QRect box = scrollBarRect(option, control);
        const bool pressed =
            (option->activeSubControls & control) && (option->state & State_Sunken);
        painter->fillRect(box, pressed ? QBrush(ScrollButtonPressed)
                                       : SkinPainting::verticalGradient(box, ButtonFace,
                                                                        SkinPainting::Span::Edges));
        SkinPainting::drawBorder(painter, box, ScrollButtonLine);
        drawArrow(painter, box, arrow);
    };
    drawButton(SC_ScrollBarSubLine, vertical ? "up" : "left");
    drawButton(SC_ScrollBarAddLine, vertical ? "down" : "right");
    // Only a disabled bar with no range goes without a handle; an enabled one shows it filling the
    // groove.
    if (option->maximum > option->minimum || option->state & State_Enabled) {
        const QRect handle = scrollBarRect(option, SC_ScrollBarSlider).adjusted(1, 1, -1, -1);
        const bool hovered =
            (option->activeSubControls & SC_ScrollBarSlider) && (option->state & State_MouseOver);
        SkinPainting::fillFace(painter, handle, hovered ? ScrollHandleHovered : ScrollHandle,
                               ButtonRadius, ButtonRadius);
        SkinPainting::drawBorder(painter, handle, ScrollHandleLine, ButtonRadius, ButtonRadius);
    }
}
