#include "TLabel.h"

#include "EventDispatcher.h"

#include <QMouseEvent>

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitWidthToText();
}

void TLabel::Click()
{
    dispatchEvent(OnClick, this);
}

TNotifyEvent *TLabel::Event(QByteArrayView name)
{
    return name == "OnClick" ? &OnClick : nullptr;
}

bool TLabel::event(QEvent *event)
{
    const bool handled = QLabel::event(event);
    // The text is set and the font settled by the time the label is polished; a skin or
    // a font change may change the text's width later.
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange)
        fitWidthToText();
    return handled;
}

void TLabel::fitWidthToText()
{
    if (m_autoSize && !text().isEmpty())
        resize(sizeHint().width(), height());
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}
