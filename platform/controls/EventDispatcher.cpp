/*
 * Holds the one registered dispatcher, without owning it, and routes handlers through it.
 */
#include "EventDispatcher.h"

namespace {

EventDispatcher *current = nullptr;

} // namespace

void setEventDispatcher(EventDispatcher *dispatcher)
{
    current = dispatcher;
}

void dispatchEvent(const TNotifyEvent &handler, TObject *sender)
{
    // Calling an empty std::function throws, so the direct path checks first.
    if (current)
        current->Dispatch(handler, sender);
    else if (handler)
        handler(sender);
}
