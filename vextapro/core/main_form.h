// TForm1: the main window of the tray program, as a model. It holds the window's state (its
// controls, timers and the process-wide values), carries the event handlers, and delegates to
// the feature classes (settings file, command log, ...). A thin Win32 window shows it and sends
// every user action to the same handlers; tests drive it with fakes and a manual clock.
//
// The outside world comes in through the small interfaces of FormServices and FormView.
// Features that arrive later hang their state here too and add their steps to FormCreate, in
// the places marked there.
#pragma once

#include "chat_output.h"
#include "clock.h"
#include "command_log.h"
#include "controls.h"
#include "debug_output.h"
#include "file_system.h"
#include "form_view.h"
#include "hook_library.h"
#include "ini_file.h"
#include "interface_store.h"
#include "key_map.h"
#include "key_output.h"
#include "key_typing.h"
#include "keyboard_state.h"
#include "message_pump.h"
#include "profile_store.h"
#include "proxy_form.h"
#include "random_source.h"
#include "screen_photo.h"
#include "settings.h"
#include "shared_blocks.h"
#include "shell.h"
#include "timer.h"
#include "version_values.h"
#include "virtual_keys.h"
#include "window_query.h"

#include "overlay/console_canvas.h"
#include "overlay/console_dialogs.h"
#include "overlay/console_display.h"
#include "overlay/overlay_comms.h"
#include "overlay/overlay_link.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vp {

struct FormServices {
    ProfileStore& profile; // the settings file "vextapro.ini"
    TimerHost& timers;
    Clock& clock;
    MessagePump& pump;
    FileSystem& files;
    Shell& shell;
    WindowQuery& windows;
    KeyboardState& keyboard;
    InterfaceStore& addOnInterface;
    DebugOutput& debugOutput;
    RandomSource& random;
    // The in-game console: the comms library, the console picture, the Console tab's dialogs,
    // and the keyboard the program types on.
    OverlayLink& overlay;
    ConsoleCanvas& consolePicture;
    ConsoleDialogs& consoleDialogs;
    KeyOutput& keys;
    // The keyboard-hook link: the hook library, the blocks shared with it, and the screen
    // capture on Print Screen with its sound.
    HookLibrary& hookLibrary;
    SharedBlocks& blocks;
    ScreenPhoto& screenPhoto;
    Sound& sound;
};

struct ProgramInfo {
    std::string exePath; // full path of the running executable
    VersionValues version;
};

// The title of the game's window, by which the program knows the game.
inline constexpr std::string_view kGameWindowTitle = "Starlane";
// The title of the program's hidden application window: the single-instance key.
inline constexpr std::string_view kApplicationTitle = "Vexta-Pro";
// The keyboard-hook library, loaded from the program's directory.
inline constexpr std::string_view kHookLibraryName = "SelHook.dll";

// The KeyMap tab's panels in the order of the settings KM1 ... KM21.
enum KeyFunction {
    kmDisplay,
    kmUpLevel,
    kmDownLevel,
    kmUpList,
    kmDownList,
    kmCmdList,
    kmMacHot,
    kmStartScan,
    kmNextSel,
    kmF1,
    kmF2,
    kmF3,
    kmF4,
    kmF5,
    kmF6,
    kmF7,
    kmF8,
    kmF9,
    kmF10,
    kmF11,
    kmF12,
};

class TForm1 {
public:
    TForm1(const FormServices& services, FormView& view, ProgramInfo info);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // ---- Lifecycle -----------------------------------------------------------------------
    void FormCreate();
    // Each time the window becomes visible.
    void FormShow();
    // True when the window may close.
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    // A close request of any origin (close box, "Exit Vexta", timers, the session's end):
    // runs the close query and, when it allows, FormClose. True when the window is to be
    // destroyed, after which the window calls FormDestroy.
    bool CloseRequested();
    // Closes the window the way its close box does.
    void Close();

    // ---- Handlers --------------------------------------------------------------------------
    void tmrStartupCompletedTimer();
    void tmrAutoStartSLTimer();
    void tmrAutoExitVXTTimer();
    void Timer2Timer();
    void tmrStartAddonTimer();
    void chkAutoStartSLClick();
    void chkAutoExitVXTClick();
    void btnSLPathClick();
    void SLAutoStart1Click();
    void VXTAutoExit1Click();
    void ConfigureVexta1Click();
    void JvTrayIcon1DblClick();
    void Hide1Click();
    void JvFormButtonHideClick();
    void ExitVexta1Click();
    void VextaHelp2Click();
    void About1Click();
    void Button2Click();
    void cbDebugClick();
    void cbMarketEnableClick();
    void chkProxyEnabledClick();
    void bProxySetClick();
    void chkLogEnabledClick();
    void btnLogBufCfgClick();
    // Console tab.
    void cbDisplayTimeClick();
    void cbxAASafeClick();
    void cbHeadLightsClick();
    void btnFontClick();
    void FontDialog1Apply(const ConsoleFont& font);
    void btnConsoleBMPClick();
    void ColorBtnSelect(Button& sender);
    void cbWideConsoleClick();
    void spedtTChange();

    // ---- Keyboard hook and key map -------------------------------------------------------------
    // Loads the hook library, stores the window's handle for it and switches it on; raises the
    // error that ends the creation sequence when any of that fails.
    void SetKeyBoardHook();
    // The key configuration block "vxtkeymmf" for the hook library: created once; rewritten
    // (bytes 0 to 11) by WriteKeyConfig, but not when a key is reassigned.
    void CreateKeyConfigBlock();
    void WriteKeyConfig();
    // The hook library's report of one keystroke in the game (message 0x1400): the virtual key
    // and the flags (bit 31 released, bit 30 repeat, bit 24 extended).
    void OnHookKey(int virtualKey, std::uint32_t flags);
    std::string KeyName(int code);
    // The lowest virtual key from `from` on that is down in the program's keyboard state; -1
    // when none is or the state cannot be read.
    int FirstKeyDown(int from);
    // A click on a KeyMap panel: waits (responsively) for the key to assign to it.
    void pnlKMDisplayClick(KeyPanel& sender);
    void tsKeyMapExit();
    // The application-wide message hook: sees the key messages of the program's own message
    // loop for the KeyMap tab's key capture.
    void ApplicationMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    // Print Screen released: the screen saved to PhotoDir when capture is enabled.
    void CaptureScreen();

    // ---- Settings file -----------------------------------------------------------------------
    void LoadSettings();
    void SaveSetupSettings();
    void SaveKeyMapSettings();
    void SaveConsoleSettings();
    void SaveScannerSettings();

    // ---- Services for the other features -----------------------------------------------------
    // Returns after at least `ms` milliseconds, processing messages meanwhile (handlers may run
    // re-entrantly inside).
    void Delay(unsigned ms);
    bool GameWindowPresent();
    bool ShiftKeyDown();
    void SetStatusText(std::string_view text);
    // Logs one text in the command log of the run.
    void AppendLog(std::string_view text);
    // The log viewer of the chat: moves through the log and types the line into the chat.
    void ShowLogLine(int step);
    // Types a line into the game's chat (the typing is plugged in with SetChatOutput).
    void SendChatLine(std::string_view text, bool clearFirst, int channel);
    void SetChatOutput(ChatOutput& chat) { chat_ = &chat; }
    // One line to the debugger output, only while "DebugOutput" is ticked.
    void Debug(std::string_view line);

    // ---- Overlay and console (the feature objects below do the work) ---------------------------
    void LoadOverlayComms();
    void UnloadOverlayComms();
    void LoadConsoleBackground();
    void RedrawConsole() { Console.RedrawConsole(); }
    void ShowConsole() { Console.ShowConsole(); }
    void HideConsole() { Console.HideConsole(); }
    // Types a text of byte codes into the game (see key_typing.h).
    void TypeKeys(std::string_view text) { Typing.TypeKeys(text); }
    // The Console tab's choices as the picture uses them.
    ConsoleLook CurrentConsoleLook() const;
    // Tells the hook library whether the console is shown (the key configuration block).
    void SetConsoleShownFlag(bool shown);
    AboutInfo MakeAboutInfo() const;

    // ---- Process-wide values -------------------------------------------------------------------
    std::string ProgramDir; // with trailing backslash
    std::string LogDir;
    std::string DataDir;
    std::string PhotoDir;
    std::string MacroDir;
    std::string ConsoleBitmapPath;
    std::string VersionText;
    std::string BuildText;
    std::string LegalNoticeText;
    std::string ProductNameText;
    std::string FileDateText;
    bool ShuttingDown = false;
    bool ExitRequested = false;
    bool AutoExitInProgress = false;
    bool GameSeen = false;
    bool GameStarted = false;
    bool AutoStartAtLaunch = false;
    bool DebugOff() const { return !cbDebug.Checked(); }
    // What clears the game's chat line: 60 backspaces.
    std::string ClearLineText;

    // Settings values kept outside the controls.
    settings::StoredSettings LoadedSettings; // as read at start (addresses, market table sizes, ...)
    std::string InstallCode;
    int LoadData = 1;
    bool MarketEnabled = false;
    int PopupSpeed = 129;
    ConsoleFont ConsoleTextFont;        // the font dialog's choice: settings Font and FontSize
    bool DisplayTimeRemembered = false; // "Display Time" when "AntiAlias Safe" was ticked
    int ScanColor = settings::kObject;
    int ScanIndicator = 1;
    std::string RadarWavFileName;
    // The proxy each HTTP client uses (HTTP: market data; HTTP2: database date and version).
    ProxyConfig HTTP;
    ProxyConfig HTTP2;

    // ---- Window, tray and menus ----------------------------------------------------------------
    TextValue Caption;
    TextValue TrayHint;
    std::array<TextValue, 2> StatusBar1;  // panel 1 carries the transient status text
    PageControl PageControl1{Tab::tsWeb}; // no tab is left before the window first shows
    Button Button2;                       // "Version History"
    Button JvFormButtonHide;              // hides the window
    // PopupMenuTrayIcon
    MenuItem VextaHelp1, About1, ConfigureVexta1, SLAutoStart1, VXTAutoExit1, Hide1, ExitVexta1;
    // PopupMenu1
    MenuItem VextaHelp2, About2;

    // ---- Setup tab ------------------------------------------------------------------------------
    CheckBox chkAutoStartSL; // "Auto Start "
    Button btnSLPath;        // "Starlane"
    CheckBox chkAutoExitVXT; // "Auto Shutdown Vexta"
    CheckBox chkLogEnabled;  // "Enable "
    Button btnLogBufCfg;
    CheckBox chkProxyEnabled; // " Use "
    Button bProxySet;         // "Proxy"
    CheckBox cbMarketEnable;  // "Enable Updates"
    SpinEdit seMarketUpdateInterval{3, 30, 5};
    CheckBox cbScrnCapEna;
    CheckBox cbDBAutoUpdate;
    TextValue lblSelFileDate{"00-00-00"};

    // ---- Console tab -----------------------------------------------------------------------------
    CheckBox cbDebug; // "DebugOutput"
    CheckBox cbDisplayTime;
    CheckBox cbxAASafe;
    CheckBox cbWideConsole;
    CheckBox cbxEscRefresh;
    SpinEdit spedtT{0, 255, 170};
    SpinEdit spedtConOpenSpeed{0, 255, 128};
    SpinEdit seConsPosX{0, 0, 2};
    SpinEdit seConsPosY{0, 0, 14};
    Button btnTextColor, btnHighLightColor, btnTextMarkColor; // colours in their tags
    Button btnFont;                                           // "Font"
    Button btnConsoleBMP;                                     // "Console BMP"
    CheckBox cbHeadLights; // "HeadLights": not shown on the tab; the chat command sets it

    // ---- Scanner tab -----------------------------------------------------------------------------
    CheckBox cbxSRadarAlarmWAV{true}; // "Play Sound"
    CheckBox cbxSRadarAlarmPU{true};  // "Display Message"
    CheckBox cbxSRadarAlarmRepeat;
    CheckBox cbScanIndDisable;
    CheckBox cbScanIndAlt;
    RadioGroup rbScanColor{settings::kObject};

    // ---- KeyMap tab ------------------------------------------------------------------------------
    std::array<KeyPanel, settings::kKeyMapCount> KeyPanels; // in the order of KeyFunction
    TextValue lblKeyMapping;
    // Key state kept from the hook's messages (also read by the chat, menu and macro handling).
    bool ShiftHeld = false;
    bool CtrlHeld = false;
    bool MacroKeyHeld = false;
    bool MacroArmed = false;
    bool LastKeyExtended = false;
    bool PauseSeen = false; // the message hook saw Pause (the keyboard state does not show it)
    // The last key the message hook saw go down on the KeyMap tab (with the extended bit), so that
    // a key pressed and released between two looks at the keyboard state is still taken.
    int KeyDownSeen = -1;
    TKeyMMFRec KeyMMFRec; // the shown flag; the rest is taken at each write

    // ---- Log tab ---------------------------------------------------------------------------------
    ListBox lbLogFile;
    CommandLog Log;

    // ---- Timers (interval ms, enabled at start) ------------------------------------------------
    Timer tmrStartupCompleted;  // 10000, on: end of the start-up phase; deferred close
    Timer tmrAutoStartSL;       // 1000, off: automatic start of the game
    Timer tmrAutoExitVXT;       // 1000, on: game-window watch (auto-hide, auto shutdown)
    Timer Timer2;               // 2000, off: one-shot reset of the status text and tray hint
    Timer Timer1;               // market refresh (interval from the settings), off
    Timer Timer3, Timer4;       // 2000, on: command-list repeat windows
    Timer Timer5;               // 500, off: macro lock-out
    Timer tmrSRadar;            // 2000, off: radar scan
    Timer tmrSRadarAlarmRepeat; // 6000, off: alarm repeat
    Timer tmrStationSearch;     // 2000, on: docked / in flight
    Timer tmrAddon;             // 200, on: add-on poll
    Timer tmrStartAddon;        // 200, on: add-on start pass; its tag becomes 2 when done
    Timer tmrBrowserActive;     // 1000, off: web page activity

    // ---- Features ---------------------------------------------------------------------------------
    OverlayComms Overlay; // the bound exports of zephcomms.dll, called by their names
    KeyTyper Typing;      // TypeKeys and HoldKeys
    ConsoleDisplay Console;

private:
    void RunCreationSequence();
    void HookKeyReleased(int key);
    void HookKeyPressed(int key);
    bool KeyIs(KeyFunction function, int key) const;
    // The capture's file: PhotoDir + "yymmdd_hhmmss.jpg", numbered when that name is taken.
    std::string PhotoPath();
    void ApplyProxySetting();
    // The four savers in their order; a refused write is reported and the close goes on.
    void SaveSettingsForClose();
    // Logging whose failure is reported without stopping what the caller does next.
    void AppendLogReporting(std::string_view text);
    std::string StoredGamePath();

    FormServices services_;
    FormView& view_;
    ProgramInfo info_;
    IniFile ini_;
    ChatTyping chatTyping_;
    ChatOutput* chat_ = &chatTyping_;
    BlockHandle windowBlock_ = nullptr;    // "SelHookMMF"
    BlockHandle keyConfigBlock_ = nullptr; // "vxtkeymmf"
    bool messageHookInstalled_ = false;
    // The panel whose key is being captured, and its key before the capture (what a close
    // during the capture saves).
    const KeyPanel* capturing_ = nullptr;
    int captureRestore_ = kNoKey;
};

} // namespace vp
