// The outside keyboard-hook library (SelHook.dll), loaded by its path and bound by name. After
// HookOn it reports every key event in the game to the main window as message 0x1400.
#pragma once

#include <string>

namespace vp {

class HookLibrary {
public:
    virtual ~HookLibrary() = default;
    // False when the library cannot be loaded.
    virtual bool Load(const std::string& path) = 0;
    virtual bool Loaded() const = 0;
    // Looks up "HookOn" and "HookOff" in the loaded library; false when either is missing.
    virtual bool BindExports() = 0;
    virtual bool HookOffBound() const = 0;
    virtual void HookOn() = 0;
    virtual void HookOff() = 0;
    // Frees the library; the bound entries go with it.
    virtual void Free() = 0;
};

} // namespace vp
