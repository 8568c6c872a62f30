// Processing the window messages that are waiting, for the loops that must stay responsive while
// they wait (TForm1.Delay, typing into the game). Handlers may run re-entrantly inside.
#pragma once

#include "clock.h"
#include "key_event.h"

#include <functional>

namespace vp {

// Sees every key-down and key-up message the program's own message loop receives, decoded,
// before it is dispatched (the application-wide message hook of the KeyMap tab's key capture).
using KeyMessageHook = std::function<void(const KeyEvent&)>;

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Dispatches every message that is waiting, then returns.
    virtual void ProcessMessages() = 0;
    // Waits until a message arrives or `ms` milliseconds have passed (no dispatching).
    virtual void WaitForMessage(unsigned ms) = 0;
    // The application-wide message hook; an empty one removes it.
    virtual void SetKeyMessageHook(KeyMessageHook hook) = 0;
};

// Returns after at least `ms` milliseconds, processing messages meanwhile (handlers may run
// re-entrantly inside); the tick counter may wrap meanwhile.
void Delay(MessagePump& pump, Clock& clock, unsigned ms);

} // namespace vp
