#pragma once

#include "Classes.h"

#include <QPushButton>

// A push button. A click by the user and Click() from code both raise OnClick. Enter on
// the focused button presses it, as Space does, as in the dialogs of every desktop.
class TButton : public QPushButton, public TControl {
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

    void Click();

    TNotifyEvent OnClick;
    TNotifyEvent *Event(QByteArrayView name) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
