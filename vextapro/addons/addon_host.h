// The add-on host: so far its start pass (the add-ons of section AddOnStartup start 200 ms after
// the program, before the game's automatic start, unless Shift is held) and what the close
// publishes to the add-ons. The registry protocol, the poll and the add-on pages come with the
// add-on feature; its timers are made here when they have their handlers.
#pragma once

#include "core/core.h"
#include "core/timer.h"

namespace vp {

class AddOnHost {
public:
    explicit AddOnHost(Core& core);
    AddOnHost(const AddOnHost&) = delete;
    AddOnHost& operator=(const AddOnHost&) = delete;

    // Where the start pass stands (the tag 1 and 2 of its timer: running, done).
    enum class StartPass { Waiting, Running, Done };
    StartPass StartPassState = StartPass::Waiting;
    bool StartPassDone() const { return StartPassState == StartPass::Done; }

    Timer tmrStartAddon; // 200, on: the add-on start pass (once)
    void tmrStartAddonTimer();

    // The window's close: VextaProStartUp = "0" (the add-ons end themselves) and the key
    // Software\VextaPro\Inventory deleted.
    void FormClose();

private:
    Core& core_;
};

} // namespace vp
