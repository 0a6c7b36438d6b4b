/*
 * Qt's clicked signal leads to Click(), which passes OnClick to Dispatch with the button as
 * sender.
 */
#include "TButton.h"

#include "TApplication.h"

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &TButton::Click);
}

void TButton::Click()
{
    Application->Dispatch(OnClick, this);
}

TNotifyEvent *TButton::Event(QByteArrayView name)
{
    return name == "OnClick" ? &OnClick : nullptr;
}
