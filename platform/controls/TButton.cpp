#include "TButton.h"

#include "EventDispatcher.h"

#include <QKeyEvent>

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &TButton::Click);
}

void TButton::Click()
{
    dispatchEvent(OnClick, this);
}

TNotifyEvent *TButton::Event(QByteArrayView name)
{
    return name == "OnClick" ? &OnClick : nullptr;
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    // A plain window has no default button, so Qt leaves Enter to the parent; here it
    // presses the button that has the focus instead.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
