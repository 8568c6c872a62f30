#include "keyboard_hook.h"

#include "core/error.h"
#include "core/settings.h"

namespace vp {

namespace {

namespace s = settings;

constexpr int kMaxPhotoNumber = 999;
constexpr std::string_view kPhotoEnabled = "PhotoEnabled";

// KM1 ... KM21: the panels' key codes in the order of KeyFunction, and their defaults.
std::string KeyMapKey(int n) {
    return "KM" + std::to_string(n);
}
constexpr std::array<int, kKeyFunctionCount> kKeyMapDefaults = {
    301,                                                        // KM1 Toggle Display: Insert (extended)
    293,                                                        // KM2 Up Level: Left arrow (extended)
    295,                                                        // KM3 Down Level: Right arrow (extended)
    294,                                                        // KM4 Up List: Up arrow (extended)
    296,                                                        // KM5 Down List: Down arrow (extended)
    19,                                                         // KM6 Command List: Pause
    145,                                                        // KM7 Macro HotKey: Scroll Lock
    106,                                                        // KM8 Enable Scan: numeric keypad *
    109,                                                        // KM9 Next Selvane: numeric keypad -
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, // KM10 ... KM21: macros 1 to 12
};

const char* KindText(KeyAction action) {
    switch (action) {
    case KeyAction::Released:
        return "VextaPro: Keyboard Callback Procedure. KeyReleased = ";
    case KeyAction::Repeat:
        return "VextaPro: Keyboard Callback Procedure. KeyRepeat = ";
    case KeyAction::Pressed:
        break;
    }
    return "VextaPro: Keyboard Callback Procedure. KeyPressed = ";
}

} // namespace

KeyboardHook::KeyboardHook(Core& core, const HookServices& services, HookHost host)
    : core_(core), services_(services), host_(std::move(host)) {
    lblKeyMapping.SetText(kKeyMappingPrompt);
    for (std::size_t i = 0; i < KeyPanels.size(); ++i) {
        KeyPanels[i].Set(kKeyMapDefaults[i], "");
        KeyPanels[i].OnClick = [this, i] { pnlKMDisplayClick(KeyPanels[i]); };
    }
    core.Router.SetKeyMap([this](KeyFunction f) { return KeyPanels[static_cast<std::size_t>(f)].Tag(); });
    RegisterKeys();
}

// The held-key flags end with their key's release whatever else the key is mapped to (one key
// may carry several functions).
void KeyboardHook::RegisterKeys() {
    KeyRouter& router = core_.Router;
    HeldKeys& held = core_.Held;
    router.Add(
        KeyStep::PrintScreen, KeyMatch::Key(kVkSnapshot), [this](const KeyEvent&) { CaptureScreen(); },
        KeyRoute::Ends);
    router.Add(KeyStep::HeldKeysUp, KeyMatch::Mapped(kmMacHot), [&held](const KeyEvent&) {
        held.MacroKeyHeld = false;
        held.MacroArmed = false;
    });
    router.Add(KeyStep::HeldKeysUp, KeyMatch::Key(kVkControl),
               [&held](const KeyEvent&) { held.CtrlHeld = false; });
    router.Add(KeyStep::HeldKeysUp, KeyMatch::Key(kVkShift),
               [&held](const KeyEvent&) { held.ShiftHeld = false; });
    router.Add(KeyStep::ShiftAndChat, KeyMatch::Key(kVkShift),
               [&held](const KeyEvent&) { held.ShiftHeld = true; });
    router.Add(KeyStep::MacroKey, KeyMatch::Mapped(kmMacHot), [&held](const KeyEvent&) {
        held.MacroKeyHeld = true;
        held.MacroArmed = true;
    });
    router.Add(KeyStep::Ctrl, KeyMatch::Key(kVkControl), [&held](const KeyEvent&) { held.CtrlHeld = true; });
}

// ---- Loading the hook ---------------------------------------------------------------------------

void KeyboardHook::SetKeyBoardHook() {
    HookLibrary& hook = services_.hookLibrary;
    const bool loaded = hook.Load(core_.Program.ProgramDir + std::string(kHookLibraryName));
    core_.Debug("VextaPro: Loading SelHook.dll");
    if (!loaded)
        throw VpError("Can not load DLL");
    const bool bound = hook.BindExports();
    core_.Debug("VextaPro: Assingning SelHook.dll functions");
    if (!bound)
        throw VpError("Cannot find the required DLL functions");
    const CreatedBlock block = services_.blocks.Create(hook::kWindowBlockName, hook::kWindowBlockSize);
    core_.Debug("VextaPro: Creating SelHook MMF");
    if (!block.handle)
        throw VpError("Error while create file");
    windowBlock_ = block.handle;
    // Without the handle in the block the library would report to nobody.
    if (!services_.blocks.Write(windowBlock_, WindowHandleBytes(host_.windowHandle())))
        throw VpError("Error while create file");
    core_.Debug("VextaPro: Calling SelHook_HookOn function");
    hook.HookOn();
}

void KeyboardHook::SwitchHookOff() {
    HookLibrary& hook = services_.hookLibrary;
    if (hook.HookOffBound()) {
        core_.Debug("VextaPro: Calling SelHook_HookOff function");
        hook.HookOff();
    }
    if (keyConfigBlock_) {
        services_.blocks.Close(keyConfigBlock_);
        keyConfigBlock_ = nullptr;
    }
}

void KeyboardHook::FreeHookLibrary() {
    HookLibrary& hook = services_.hookLibrary;
    core_.Debug("VextaPro: Freeing SelHook Library");
    if (hook.Loaded()) {
        hook.Free();
        core_.Debug("VextaPro: SelHook Library is Free");
    }
    if (windowBlock_) {
        services_.blocks.Close(windowBlock_);
        windowBlock_ = nullptr;
    }
}

// ---- Key configuration block ----------------------------------------------------------------------

void KeyboardHook::CreateKeyConfigBlock() {
    SharedBlocks& blocks = services_.blocks;
    const CreatedBlock block = blocks.Create(hook::kKeyConfigBlockName, hook::kKeyConfigBlockSize);
    if (!block.handle) {
        core_.Debug("VextaPro: KeyMMF create failed.");
        return;
    }
    if (block.existed) { // the hook library made it first
        blocks.Close(block.handle);
        keyConfigBlock_ = blocks.OpenForWriting(hook::kKeyConfigBlockName);
        core_.Debug("SelHook: KeyMMF was already created.");
        if (!keyConfigBlock_)
            return;
    } else {
        keyConfigBlock_ = block.handle;
        core_.Debug("VextaPro: KeyMMF created.");
    }
    KeyMMFRec.ConsoleShown = false;
    WriteKeyConfig();
}

void KeyboardHook::WriteKeyConfig() {
    if (!keyConfigBlock_)
        return;
    const auto tag = [this](KeyFunction f) { return KeyPanels[f].Tag(); };
    TKeyMMFRec& rec = KeyMMFRec;
    rec.DisplayKey = tag(kmDisplay);
    rec.UpLevelKey = tag(kmUpLevel);
    rec.DownLevelKey = tag(kmDownLevel);
    rec.UpListKey = tag(kmUpList);
    rec.DownListKey = tag(kmDownList);
    rec.CmdListKey = tag(kmCmdList);
    rec.MacroHotKey = tag(kmMacHot);
    rec.NextSelvaneKey = tag(kmNextSel);
    rec.StartScanKey = tag(kmStartScan);
    rec.DebugOutput = !core_.Program.DebugOff;
    services_.blocks.Write(keyConfigBlock_, KeyConfigBytes(rec));
}

void KeyboardHook::SetConsoleShownFlag(bool shown) {
    KeyMMFRec.ConsoleShown = shown;
    WriteKeyConfig();
}

// ---- Keys from the game -----------------------------------------------------------------------------

void KeyboardHook::OnHookKey(const KeyEvent& event) {
    core_.Held.LastKeyExtended = event.extended;
    if (!core_.Program.DebugOff)
        core_.Debug(KindText(event.action) +
                    KeyName(event.virtualKey + (event.extended ? kExtendedKeyBit : 0)));
    core_.Router.Dispatch(event);
}

std::string KeyboardHook::KeyName(int code) {
    return vp::KeyName(code, core_.services.keys);
}

int KeyboardHook::FirstKeyDown(int from) {
    std::array<std::uint8_t, 256> state{};
    if (!core_.services.keyboard.ReadKeyboardState(state))
        return kNoKey;
    return vp::FirstKeyDown(state, from);
}

// ---- KeyMap tab ---------------------------------------------------------------------------------------

void KeyboardHook::pnlKMDisplayClick(KeyPanel& sender) {
    MessagePump& pump = core_.services.pump;
    core_.view.Focus(sender);
    lblKeyMapping.SetText(kKeyCapturePrompt);
    sender.SetHighlighted(true);
    capturing_ = &sender;
    captureRestore_ = sender.Tag();
    sender.Set(kNoKey, sender.Caption());
    PauseSeen = false; // only keys pressed from now on count
    KeyDownSeen = kNoKey;
    int code = kNoKey;
    while (code < 0) {
        pump.ProcessMessages();
        if (core_.Program.ShuttingDown) { // the window is closing: the panel keeps its key
            code = captureRestore_;
            break;
        }
        pump.WaitForMessage(1);
        if (PauseSeen) {
            code = kVkPause;
            PauseSeen = false;
        } else {
            code = FirstKeyDown(0);
            if (code >= 0 && core_.Held.LastKeyExtended)
                code |= kExtendedKeyBit;
            else if (code < 0)
                code = KeyDownSeen; // already released again when the state was read
        }
        KeyDownSeen = kNoKey;
        if (!IsAssignedKey(code))
            code = kNoKey;
    }
    capturing_ = nullptr;
    if ((code & 0xFF) == kVkEscape || !IsAssignedKey(code))
        sender.Set(kNoKey, "");
    else
        sender.Set(code, KeyName(code));
    lblKeyMapping.SetText(kKeyMappingPrompt);
    sender.SetHighlighted(false);
    if (host_.focusTabs)
        host_.focusTabs();
}

void KeyboardHook::tsKeyMapExit() {
    Save(core_.ini);
}

void KeyboardHook::ApplicationMessage(const KeyEvent& event) {
    if (!host_.keyMapTabActive || !host_.keyMapTabActive())
        return;
    PauseSeen = event.virtualKey == kVkPause;
    core_.Held.LastKeyExtended = event.extended;
    if (!event.Released())
        KeyDownSeen = event.virtualKey | (event.extended ? kExtendedKeyBit : 0);
}

void KeyboardHook::InstallMessageHook() {
    core_.services.pump.SetKeyMessageHook([this](const KeyEvent& event) { ApplicationMessage(event); });
    messageHookInstalled_ = true;
}

void KeyboardHook::RemoveMessageHook() {
    if (messageHookInstalled_) {
        core_.services.pump.SetKeyMessageHook(nullptr);
        messageHookInstalled_ = false;
    }
}

// ---- Screen capture ---------------------------------------------------------------------------------

void KeyboardHook::CaptureScreen() {
    if (!cbScrnCapEna.Checked())
        return;
    services_.sound.PlayCaptureSound();
    // The game or the system has just put the screen into the clipboard; without it, nothing.
    if (!services_.screenPhoto.ClipboardHasBitmap())
        return;
    services_.screenPhoto.SaveScreenAsJpeg(PhotoPath());
}

// Two captures within one second must not overwrite each other.
std::string KeyboardHook::PhotoPath() {
    const std::string stem = core_.Program.PhotoDir + FormatYyMmDd_HhMmSs(core_.services.clock.Now());
    std::string path = stem + ".jpg";
    for (int n = 2; n <= kMaxPhotoNumber && core_.services.files.FileExists(path); ++n)
        path = stem + "_" + std::to_string(n) + ".jpg";
    return path;
}

// ---- Settings ------------------------------------------------------------------------------------

void KeyboardHook::Load(const IniFile& ini) {
    cbScrnCapEna.SetChecked(ini.ReadBool(s::kSetup, kPhotoEnabled, false));
    for (int n = 1; n <= kKeyFunctionCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        const int code = ini.ReadInteger(s::kKeyMap, KeyMapKey(n), kKeyMapDefaults[i]);
        KeyPanels[i].Set(code, KeyCaption(code, core_.services.keys));
    }
}

void KeyboardHook::Save(IniFile& ini) const {
    for (int n = 1; n <= kKeyFunctionCount; ++n) {
        const KeyPanel& panel = KeyPanels[static_cast<std::size_t>(n - 1)];
        ini.WriteInteger(s::kKeyMap, KeyMapKey(n), &panel == capturing_ ? captureRestore_ : panel.Tag());
    }
}

void KeyboardHook::SaveSetup(IniFile& ini) const {
    ini.WriteBool(s::kSetup, kPhotoEnabled, cbScrnCapEna.Checked());
}

} // namespace vp
