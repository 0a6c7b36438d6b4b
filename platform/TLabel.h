#pragma once

#include "Classes.h"

#include <QLabel>

// A text label; a left click on it raises OnClick.
class TLabel : public QLabel, public TControl {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    TNotifyEvent OnClick;
    TNotifyEvent *Event(QByteArrayView name) override;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
