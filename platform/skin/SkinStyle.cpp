/*
 * Draws one skin over whatever style the program already uses. polish() prepares a widget once
 * with a skinned palette and attributes; from then on Qt's questions about painting, geometry,
 * metrics and hints arrive at the overrides below, which pass the cases the skin handles to a
 * helper or answer them directly and leave the rest to QProxyStyle. What must be remembered about
 * a control, its earlier palette and its earlier style, is kept in dynamic properties on the
 * control itself, so one style object can serve many controls. unpolish() reads the saved palette
 * back, and styleHint() reads the saved style.
 */
#include "SkinStyle.h"

#include "GoodSkin.h"
#include "SkinKinds.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QTextEdit>

namespace {

const char *const OwnStyleProperty = "skinOwnStyle";
const char *const PlainPaletteProperty = "skinPlainPalette";

// The order matters: setColor() without a group writes the active, inactive and disabled groups
// together, so the disabled colour has to come second or the ink would overwrite it.
void setTextColours(QPalette &palette, QPalette::ColorRole text)
{
    palette.setColor(text, GoodSkin::Ink);
    palette.setColor(QPalette::Disabled, text, GoodSkin::DisabledText);
}

// Without a colour group these cover the inactive state too, so a selection stays seal-red when
// its window loses the focus.
void setSelectionColours(QPalette &palette)
{
    palette.setColor(QPalette::Highlight, GoodSkin::Seal);
    palette.setColor(QPalette::HighlightedText, GoodSkin::SelectedText);
}

// A widget that was never marked has no such property; its kind then matches neither name and it
// counts as no form. The same goes for one marked as a panel.
bool isForm(const QWidget *widget)
{
    const QString kind = widget->property(skinkind::Property).toString();
    return kind == skinkind::MainForm || kind == skinkind::Dialog;
}

// The colours the skin gives a control whose text or face the plain style draws.
QPalette skinnedPalette(const QWidget *widget)
{
    // Starting from the current palette keeps the roles that no branch touches. A widget that fits
    // no branch gets its own palette back, which polish() sees as nothing to change.
    QPalette palette = widget->palette();
    if (isForm(widget)) {
        // Labels are drawn straight on the form's paper: in the desktop's window-text
        // colour they would vanish on it under a dark desktop theme. A label with a colour
        // of its own (a link's blue) keeps it.
        setTextColours(palette, QPalette::WindowText);
    } else if (qobject_cast<const QPushButton *>(widget) ||
               qobject_cast<const QStatusBar *>(widget)) {
        // The status bar's panels take the button-text colour, here the skin's, which
        // reads on the skin's shaded bar.
        setTextColours(palette, QPalette::ButtonText);
    } else if (qobject_cast<const QMenu *>(widget)) {
        palette.setColor(QPalette::Window, GoodSkin::MenuFace);
        setTextColours(palette, QPalette::WindowText);
        setTextColours(palette, QPalette::Text);
        setTextColours(palette, QPalette::ButtonText);
        setSelectionColours(palette);
    } else if (qobject_cast<const QComboBox *>(widget) ||
               qobject_cast<const QAbstractItemView *>(widget) ||
               qobject_cast<const QLineEdit *>(widget) ||
               qobject_cast<const QPlainTextEdit *>(widget) ||
               qobject_cast<const QTextEdit *>(widget)) {
        setTextColours(palette, QPalette::Text);
        setTextColours(palette, QPalette::ButtonText);
        palette.setColor(QPalette::Base, GoodSkin::LightPaper);
        setSelectionColours(palette);
        // A borderless edit sits on whatever is behind it, such as the banner.
        const auto *edit = qobject_cast<const QLineEdit *>(widget);
        if (edit && !edit->hasFrame())
            palette.setColor(QPalette::Base, Qt::transparent);
    }
    return palette;
}

bool wantsHover(const QWidget *widget)
{
    return qobject_cast<const QPushButton *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QTabBar *>(widget) || qobject_cast<const QScrollBar *>(widget);
}

} // namespace

// The default QProxyStyle constructor leaves the base style to Qt. The style for menu entries is a
// separate instance, and the factory hands its ownership to the caller, hence the unique_ptr.
SkinStyle::SkinStyle()
    : m_menuEntries(QStyleFactory::create(QStringLiteral("Windows")))
{
}

SkinStyle::~SkinStyle() = default;

// Takes no ownership. The QPointer turns null when the style is destroyed, and styleHint() then
// falls back to the base style instead of following a dangling pointer.
void SkinStyle::keepOwnStyle(QWidget *control, QStyle *own)
{
    control->setProperty(OwnStyleProperty, QVariant::fromValue(QPointer<QObject>(own)));
}

void SkinStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    const QPalette skinned = skinnedPalette(widget);
    if (skinned != widget->palette()) {
        // This must run before setPalette(), which replaces the palette and turns WA_SetPalette
        // on. Only a palette the control had set itself is saved; if none is saved, unpolish()
        // knows that the colours were inherited. One already saved is never overwritten, so a
        // later polish cannot replace the plain palette with a skinned one.
        if (widget->testAttribute(Qt::WA_SetPalette) &&
            !widget->property(PlainPaletteProperty).isValid())
            widget->setProperty(PlainPaletteProperty, widget->palette());
        widget->setPalette(skinned);
    }
    // With WA_Hover Qt repaints the widget when the mouse enters or leaves it; without it a
    // hovered look could appear late or stay behind.
    if (wantsHover(widget))
        widget->setAttribute(Qt::WA_Hover);
    // The form's paper is painted behind it rather than put in its palette, which its
    // controls would inherit: a control left plain keeps the plain face.
    if (isForm(widget))
        widget->setAttribute(Qt::WA_StyledBackground);
}

void SkinStyle::unpolish(QWidget *widget)
{
    const QVariant plain = widget->property(PlainPaletteProperty);
    // A default QPalette sets no role of its own, so the control inherits its colours from its
    // parent or the application again.
    widget->setPalette(plain.isValid() ? plain.value<QPalette>() : QPalette());
    // Setting an invalid QVariant removes a dynamic property, so the next polish() can save a
    // fresh palette.
    widget->setProperty(PlainPaletteProperty, QVariant());
    if (isForm(widget))
        widget->setAttribute(Qt::WA_StyledBackground, false);
    QProxyStyle::unpolish(widget);
}

int SkinStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    if (widget) {
        // A control without the property yields a null pointer here, and the hint comes from the
        // base style.
        const auto own = widget->property(OwnStyleProperty).value<QPointer<QObject>>();
        if (auto *style = qobject_cast<QStyle *>(own.data()))
            return style->styleHint(hint, option, widget, returnData);
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                              QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    // Qt asks a plain widget for this element because polish() set WA_StyledBackground on forms.
    case PE_Widget:
        if (widget && isForm(widget))
            painter->fillRect(option->rect, GoodSkin::Paper);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    case PE_PanelButtonCommand:
        drawButtonBevel(option, painter);
        return;
    case PE_FrameTabWidget:
        drawTabPane(option, painter);
        return;
    // Returning without drawing suppresses the base style's line under the tabs; falling to the
    // default would bring it back.
    case PE_FrameTabBarBase:
        return;
    case PE_PanelLineEdit:
    case PE_FrameLineEdit:
        drawTextBoxFrame(option, painter, widget);
        return;
    case PE_PanelMenu:
        // The fill goes first, since it covers the whole rectangle and would wipe out the frame.
        painter->fillRect(option->rect, GoodSkin::MenuFace);
        drawMenuFrame(option, painter);
        return;
    case PE_FrameMenu:
        drawMenuFrame(option, painter);
        return;
    case PE_PanelStatusBar:
        drawStatusBar(option, painter);
        return;
    case PE_FrameStatusBarItem:
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    switch (element) {
    case CE_PushButtonBevel:
        drawButtonBevel(option, painter);
        return;
    case CE_PushButtonLabel:
        // qstyleoption_cast gives null for an option of another type; the break then leads to the
        // base style's drawing at the end instead of drawing nothing.
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            drawButtonLabel(button, painter, widget);
            return;
        }
        break;
    case CE_TabBarTabShape:
    case CE_TabBarTabLabel:
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            if (element == CE_TabBarTabShape)
                drawTab(tab, painter, widget);
            else
                drawTabLabel(tab, painter, widget);
            return;
        }
        break;
    case CE_ShapedFrame:
        drawTextBoxFrame(option, painter, widget);
        return;
    case CE_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            drawMenuItem(item, painter, widget);
            return;
        }
        break;
    // Nothing is drawn, so the paper painted for PE_PanelMenu shows through.
    case CE_MenuEmptyArea:
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                   QPainter *painter, const QWidget *widget) const
{
    if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
        drawComboBox(combo, painter, widget);
        return;
    }
    // Ordinary sliders and dials use the same option type as scroll bars, so the control has to be
    // checked as well. For the combo and group box options the type alone is enough.
    if (const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
        slider && control == CC_ScrollBar) {
        drawScrollBar(slider, painter, widget);
        return;
    }
    if (const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option)) {
        drawGroupBox(group, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                SubControl subControl, const QWidget *widget) const
{
    // The cases must match those in drawComplexControl(): Qt tests mouse clicks against these
    // rectangles, so a part drawn by the skin but placed by the base style would react in the
    // wrong spot.
    if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option))
        return comboBoxRect(combo, subControl);
    if (const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
        slider && control == CC_ScrollBar)
        return scrollBarRect(slider, subControl);
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QRect SkinStyle::subElementRect(SubElement element, const QStyleOption *option,
                                const QWidget *widget) const
{
    switch (element) {
    case SE_TabWidgetTabBar:
    case SE_TabWidgetTabPane:
    case SE_TabWidgetTabContents:
        return tabWidgetRect(element, option, widget);
    case SE_PushButtonContents:
        // Leaves 7 pixels at the sides and 1 above and below: a button of 75 by 25 has 61 by 23
        // for its contents.
        return option->rect.adjusted(7, 1, -7, -1);
    case SE_LineEditContents:
        // A QLineEdit without a frame reports a line width of 0 and gives its text the full
        // rectangle. Otherwise one pixel goes on each side, the same as PM_DefaultFrameWidth
        // below, so 100 by 21 leaves 98 by 19.
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            frame && frame->lineWidth == 0)
            return option->rect;
        return option->rect.adjusted(1, 1, -1, -1);
    default:
        return QProxyStyle::subElementRect(element, option, widget);
    }
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                           const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return GoodSkin::ScrollBarExtent;
    case PM_ScrollBarSliderMin:
        return GoodSkin::ScrollHandleMinimum;
    case PM_DefaultFrameWidth:
    case PM_MenuPanelWidth:
        return 1;
    // Zero shifts keep a pressed button's label and a selected tab's label in place. Zero tab
    // spaces mean QTabBar adds no padding before it asks for CT_TabBarTab, which leaves that to
    // tabSize().
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
    case PM_TabBarBaseOverlap:
    case PM_TabBarTabOverlap:
    case PM_TabBarTabHSpace:
    case PM_TabBarTabVSpace:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    if (type == CT_TabBarTab) {
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option))
            return tabSize(tab, size);
    }
    // The base style measures the row first, as listRowSize() works from a finished size and not
    // from the raw contents.
    if (type == CT_ItemViewItem)
        return listRowSize(QProxyStyle::sizeFromContents(type, option, size, widget));
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}
