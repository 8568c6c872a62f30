// The library's debugger output. The program publishes the state of its "DebugOutput" box in
// byte 11 of the key configuration block "vxtkeymmf"; while it is set, the library writes one
// line per notable step, starting "SelHook: ". The block is read at each step, so a change of the
// box takes effect at once; without the block the library stays quiet.
#pragma once

#include <string>

namespace selhook {

// Whether the program asks for debug output now.
bool DebugOutputOn();
// Writes "SelHook: " + `text` to the debugger output while DebugOutputOn().
void Trace(const std::string& text);

} // namespace selhook
