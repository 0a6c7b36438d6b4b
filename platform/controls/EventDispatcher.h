#pragma once

// How controls and components run their event handlers without knowing the application
// object: it registers itself here as the dispatcher while it exists, and a control hands
// each handler to dispatchEvent(), so that what the handler throws reaches the one error
// funnel.

#include "Classes.h"

class EventDispatcher {
public:
    // Runs an event handler; what it throws goes to the error funnel.
    virtual void Dispatch(const TNotifyEvent &handler, TObject *sender) = 0;

protected:
    ~EventDispatcher() = default;
};

// The application's dispatcher, or nullptr to unregister it.
void setEventDispatcher(EventDispatcher *dispatcher);

// Runs `handler` through the dispatcher. With none (a control used on its own, outside an
// application) it runs directly and what it throws reaches the caller.
void dispatchEvent(const TNotifyEvent &handler, TObject *sender);
