// Processing the window messages that are waiting, for the loops that must stay responsive while
// they wait (TForm1.Delay, typing into the game). Handlers may run re-entrantly inside.
#pragma once

namespace vp {

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Dispatches every message that is waiting, then returns.
    virtual void ProcessMessages() = 0;
    // Waits until a message arrives or `ms` milliseconds have passed (no dispatching).
    virtual void WaitForMessage(unsigned ms) = 0;
};

} // namespace vp
