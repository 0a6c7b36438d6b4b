#pragma once

// This folder holds the controls the form data places (TButton.h, TLabel.h ...), how
// screen readers see them (AccessibleControls.h), and the event model below, whose
// handlers reach the application through EventDispatcher.h.
//
// The event model shared by the window and its controls: a handler receives the control
// that raised the event. Controls publish their events by name so that the form data can
// bind them to handlers of the window (see TForm::Loaded).

#include <QByteArrayView>
#include <QObject>

#include <functional>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject *Sender)>;

class TControl {
public:
    virtual ~TControl() = default;
    // The event slot called `name` ("OnClick", "OnChange"), or nullptr if there is none.
    virtual TNotifyEvent *Event(QByteArrayView name) = 0;
};
