#include "TComboBox.h"

#include "TApplication.h"

#include <QProxyStyle>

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
    connect(this, &QComboBox::currentIndexChanged, this,
            [this] { Application->Dispatch(OnChange, this); });
}

TNotifyEvent *TComboBox::Event(QByteArrayView name)
{
    return name == "OnChange" ? &OnChange : nullptr;
}
