#pragma once

#include "Classes.h"

#include <QLabel>

// A text label; a left click on it, or Click() (a screen reader's action on it), raises
// OnClick. With AutoSize (the default) the label
// takes the width of its text, so a caption is never cut off whatever face draws it; its
// place and height stay as the form data gives them.
class TLabel : public QLabel, public TControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget *parent = nullptr);

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    void Click();

    TNotifyEvent OnClick;
    TNotifyEvent *Event(QByteArrayView name) override;

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fitWidthToText();

    bool m_autoSize = true;
};
