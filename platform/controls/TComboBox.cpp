#include "TComboBox.h"

#include "EventDispatcher.h"

#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace {

// Styles that open the list as a menu over the control show every entry and ignore
// maxVisibleItems; a drop-down list here opens below the control as a scrolling list of
// maxVisibleItems rows.
class ScrollingListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    auto *listStyle = new ScrollingListStyle;
    listStyle->setParent(this);
    setStyle(listStyle);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { dispatchEvent(OnChange, this); });
}

void TComboBox::showPopup()
{
    // The opened list's rows are measured and drawn by the style, which gives them their
    // padding; Qt's own drop-down rows are as tall as their text and no more. Set when the
    // list first opens: measuring 33 rows through the style at start-up would delay the
    // window for a list it does not show yet.
    if (!qobject_cast<QStyledItemDelegate *>(itemDelegate()))
        setItemDelegate(new QStyledItemDelegate(this));
    QComboBox::showPopup();
}

TNotifyEvent *TComboBox::Event(QByteArrayView name)
{
    return name == "OnChange" ? &OnChange : nullptr;
}
