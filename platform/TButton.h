#pragma once

#include "Classes.h"

#include <QPushButton>

// A push button. A click by the user and Click() from code both raise OnClick.
class TButton : public QPushButton, public TControl {
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

    void Click();

    TNotifyEvent OnClick;
    TNotifyEvent *Event(QByteArrayView name) override;
};
