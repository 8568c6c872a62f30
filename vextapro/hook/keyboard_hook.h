// The keyboard-hook link and the key map: loading the hook library and switching it on, the two
// blocks shared with it, the decoded key events from the game handed to the key router, the
// KeyMap tab (its 21 panels hold the live key assignments) with its key capture and its settings
// (section KeyMap), the held-key flags, and the screen capture on Print Screen with its box on the
// Setup tab.
#pragma once

#include "hook_library.h"
#include "key_config.h"
#include "screen_photo.h"
#include "shared_blocks.h"

#include "core/controls.h"
#include "core/core.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace vp {

// The ports of the hook link and the screen capture.
struct HookServices {
    HookLibrary& hookLibrary;
    SharedBlocks& blocks;
    ScreenPhoto& screenPhoto;
    Sound& sound;
};

// What the hook link needs from the window.
struct HookHost {
    // The main window's handle, as the hook library addresses it.
    std::function<std::uintptr_t()> windowHandle;
    // The KeyMap tab is the active page (its key capture watches the window's key messages).
    std::function<bool()> keyMapTabActive;
    // After a key capture the tabs take the focus back.
    std::function<void()> focusTabs;
};

// The keyboard-hook library, loaded from the program's directory.
inline constexpr std::string_view kHookLibraryName = "SelHook.dll";
// The KeyMap tab's prompt, and its text while a key is being captured.
inline constexpr char kKeyMappingPrompt[] = "Click below to map key to function...";
inline constexpr char kKeyCapturePrompt[] = "Type key to use...";

class KeyboardHook {
public:
    KeyboardHook(Core& core, const HookServices& services, HookHost host);
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;

    // ---- KeyMap tab ----------------------------------------------------------------------------
    std::array<KeyPanel, kKeyFunctionCount> KeyPanels; // in the order of KeyFunction
    TextValue lblKeyMapping;
    // ---- Setup tab, "Screen Capture" ---------------------------------------------------------
    CheckBox cbScrnCapEna; // "Enable"

    bool PauseSeen = false; // the message hook saw Pause (the keyboard state does not show it)
    // The last key the message hook saw go down on the KeyMap tab (with the extended bit), so that
    // a key pressed and released between two looks at the keyboard state is still taken.
    int KeyDownSeen = kNoKey;
    TKeyMMFRec KeyMMFRec; // the shown flag; the rest is taken at each write

    // Loads the hook library, stores the window's handle for it and switches it on; raises the
    // error that ends the creation sequence when any of that fails.
    void SetKeyBoardHook();
    // The key configuration block "vxtkeymmf" for the hook library: created once; rewritten
    // (bytes 0 to 11) by WriteKeyConfig, but not when a key is reassigned.
    void CreateKeyConfigBlock();
    void WriteKeyConfig();
    // Tells the hook library whether the console is shown (byte 1, then the block rewritten).
    void SetConsoleShownFlag(bool shown);
    // The closing steps: the library switched off and the key configuration block closed; later
    // the library freed and the window-handle block closed.
    void SwitchHookOff();
    void FreeHookLibrary();

    // One key event in the game (message 0x1400, decoded): to the key router.
    void OnHookKey(const KeyEvent& event);
    std::string KeyName(int code);
    // The lowest virtual key from `from` on that is down in the program's keyboard state; -1
    // when none is or the state cannot be read.
    int FirstKeyDown(int from);

    // A click on a KeyMap panel: waits (responsively) for the key to assign to it.
    void pnlKMDisplayClick(KeyPanel& sender);
    void tsKeyMapExit();
    // The application-wide message hook: sees the key messages of the program's own message
    // loop for the key capture. Installed by the creation sequence, removed last at the end.
    void ApplicationMessage(const KeyEvent& event);
    void InstallMessageHook();
    void RemoveMessageHook();
    // Print Screen released: the screen saved to PhotoDir when capture is enabled.
    void CaptureScreen();

    // ---- Settings ------------------------------------------------------------------------------
    // PhotoEnabled, and the panels from KM1 ... KM21 with their key names.
    void Load(const IniFile& ini);
    // SaveKeyMapSettings: KM1 ... KM21 (a panel whose key is being captured keeps its former key).
    void Save(IniFile& ini) const;
    // The Setup section's key of the screen capture (PhotoEnabled).
    void SaveSetup(IniFile& ini) const;

private:
    void RegisterKeys();
    // The capture's file: PhotoDir + "yymmdd_hhmmss.jpg", numbered when that name is taken.
    std::string PhotoPath();

    Core& core_;
    HookServices services_;
    HookHost host_;
    BlockHandle windowBlock_ = nullptr;    // "SelHookMMF"
    BlockHandle keyConfigBlock_ = nullptr; // "vxtkeymmf"
    bool messageHookInstalled_ = false;
    // The panel whose key is being captured, and its key before the capture (what a close
    // during the capture saves).
    const KeyPanel* capturing_ = nullptr;
    int captureRestore_ = kNoKey;
};

} // namespace vp
