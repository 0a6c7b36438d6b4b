#include "TComboBox.h"

#include "TApplication.h"

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this,
            [this] { Application->Dispatch(OnChange, this); });
}

TNotifyEvent *TComboBox::Event(QByteArrayView name)
{
    return name == "OnChange" ? &OnChange : nullptr;
}
