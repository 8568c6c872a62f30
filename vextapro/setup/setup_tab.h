// The Setup tab's own groups: "Settings" (the automatic start of the game and the automatic
// shutdown of the program when the game ends, with their timers and tray items), "Server" (the
// proxy of all downloads and its dialog), and the installation code. (The groups "Roid Database"
// and "Market" belong to their features, downloads/ and market/.)
#pragma once

#include "proxy_form.h"

#include "core/controls.h"
#include "core/core.h"
#include "core/timer.h"

#include "common/http_get.h"

#include <functional>
#include <optional>
#include <string>

namespace vp {

// The Setup tab's dialogs.
class SetupDialogs {
public:
    virtual ~SetupDialogs() = default;
    // The file dialog for the game's executable; the chosen full path, or nothing.
    virtual std::optional<std::string> ChooseGamePath(const std::string& initialDir,
                                                      const std::string& fileName) = 0;
    virtual void ShowProxyDialog(TfrmProxy& dialog) = 0;
};

// What the Setup tab needs from the window and the other features.
struct SetupHost {
    // Closes the window as its close box does (the automatic shutdown).
    std::function<void()> close;
    std::function<void()> hideWindow;
    // The add-on start pass has run: the game starts after the add-ons.
    std::function<bool()> addOnStartPassDone;
};

// A new anonymous installation identifier: 22 characters, each "0" + r with r from 0 to 73.
inline constexpr int kInstallCodeLength = 22;
std::string MakeInstallCode(RandomSource& random);

class SetupTab {
public:
    SetupTab(Core& core, SetupDialogs& dialogs, SetupHost host);
    SetupTab(const SetupTab&) = delete;
    SetupTab& operator=(const SetupTab&) = delete;

    // ---- "Settings": automatic start and shutdown --------------------------------------------
    CheckBox chkAutoStartSL; // "Auto Start "
    Button btnSLPath;        // "Starlane"
    CheckBox chkAutoExitVXT; // "Auto Shutdown Vexta"
    // Their items in the tray icon's menu (check marks only; setting them runs no handler).
    MenuItem SLAutoStart1;          // "SL Auto Startup"
    MenuItem VXTAutoExit1;          // "VXT Auto Shutdown"
    Timer tmrAutoStartSL;           // 1000, off: automatic start of the game
    Timer tmrAutoExitVXT;           // 1000, on: game-window watch (auto-hide, auto shutdown)
    bool GameSeen = false;          // the game window was seen since the watch last reset it
    bool GameStarted = false;       // the game runs or was started: no second start
    bool AutoStartAtLaunch = false; // AutoRunSL at start, for the first evaluation of the box
    bool AutoExitInProgress = false;

    void chkAutoStartSLClick();
    void chkAutoExitVXTClick();
    void btnSLPathClick();
    void SLAutoStart1Click();
    void VXTAutoExit1Click();
    void tmrAutoStartSLTimer();
    void tmrAutoExitVXTTimer();
    // The creation sequence's evaluation of the box: AutoStartAtLaunch from the settings, and
    // when it is set, the box's handler (which alone can start the timer).
    void EvaluateAutoStart();

    // ---- "Server": the proxy -------------------------------------------------------------------
    CheckBox chkProxyEnabled; // " Use "
    Button bProxySet;         // "Proxy"
    // The proxy both HTTP clients use (the market data; the database date and version check).
    ProxyConfig Proxy;
    void chkProxyEnabledClick();
    void bProxySetClick();

    // ---- The installation code ---------------------------------------------------------------
    std::string InstallCode;
    void MakeNewInstallCode() { InstallCode = MakeInstallCode(core_.services.random); }

    int LoadData = 1; // DataList/LoadData: the list "//load" reloads

    // ---- Settings, section Setup ---------------------------------------------------------------
    // Applies the boxes through their handlers, then the proxy (published to the add-ons).
    void Load(const IniFile& ini);
    // The Setup section's keys of this tab, in the places SaveSetupSettings writes them.
    void SaveInstallCode(IniFile& ini) const;
    void SaveSetupBoxes(IniFile& ini) const; // AutoRunSL, AutoExitVXT, ProxyEnabled
    void SaveLoadData(IniFile& ini) const;   // DataList/LoadData

private:
    // Both clients get the stored proxy while "Use" is ticked and none otherwise; the effective
    // values are published to the add-ons.
    void ApplyProxySetting();
    std::string StoredGamePath() const;

    Core& core_;
    SetupDialogs& dialogs_;
    SetupHost host_;
};

} // namespace vp
