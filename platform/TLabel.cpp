/*
 * Raises OnClick when the left button is released inside the label; a release after dragging out
 * of it raises nothing.
 */
#include "TLabel.h"

#include "TApplication.h"

#include <QMouseEvent>

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
}

TNotifyEvent *TLabel::Event(QByteArrayView name)
{
    return name == "OnClick" ? &OnClick : nullptr;
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Application->Dispatch(OnClick, this);
}
