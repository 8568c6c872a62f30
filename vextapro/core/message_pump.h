// Processing the window messages that are waiting, for the loops that must stay responsive while
// they wait (TForm1.Delay, typing into the game). Handlers may run re-entrantly inside.
#pragma once

#include <cstdint>
#include <functional>

namespace vp {

// Sees every message the program's own message loop receives, before it is dispatched
// (message number, wParam, lParam).
using MessageHook = std::function<void(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)>;

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Dispatches every message that is waiting, then returns.
    virtual void ProcessMessages() = 0;
    // Waits until a message arrives or `ms` milliseconds have passed (no dispatching).
    virtual void WaitForMessage(unsigned ms) = 0;
    // The application-wide message hook; an empty one removes it.
    virtual void SetMessageHook(MessageHook hook) = 0;
};

} // namespace vp
