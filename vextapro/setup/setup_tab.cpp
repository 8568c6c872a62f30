#include "setup_tab.h"

#include "core/settings.h"

#include "common/addon_protocol.h"
#include "common/paths.h"

#include <utility>

namespace vp {

namespace {

namespace s = settings;

// Section Setup (ProxyURL and ProxyPort: proxy_form.h), and DataList/LoadData.
constexpr std::string_view kInstallCode = "InstallCode";
constexpr std::string_view kAutoRunSL = "AutoRunSL";
constexpr std::string_view kAutoExitVXT = "AutoExitVXT";
constexpr std::string_view kAutoStart = "AutoStart";
constexpr std::string_view kProxyEnabled = "ProxyEnabled";
constexpr std::string_view kLoadData = "LoadData";

} // namespace

std::string MakeInstallCode(RandomSource& random) {
    std::string code;
    for (int i = 0; i < kInstallCodeLength; ++i)
        code += static_cast<char>('0' + random.Below(74));
    return code;
}

SetupTab::SetupTab(Core& core, SetupDialogs& dialogs, SetupHost host)
    : tmrAutoStartSL(core.services.timers, "tmrAutoStartSL", 1000, false),
      tmrAutoExitVXT(core.services.timers, "tmrAutoExitVXT", 1000, true), core_(core), dialogs_(dialogs),
      host_(std::move(host)) {
    chkAutoStartSL.OnClick = [this] { chkAutoStartSLClick(); };
    chkAutoExitVXT.OnClick = [this] { chkAutoExitVXTClick(); };
    btnSLPath.OnClick = [this] { btnSLPathClick(); };
    SLAutoStart1.OnClick = [this] { SLAutoStart1Click(); };
    VXTAutoExit1.OnClick = [this] { VXTAutoExit1Click(); };
    tmrAutoStartSL.OnTimer = [this] { tmrAutoStartSLTimer(); };
    tmrAutoExitVXT.OnTimer = [this] { tmrAutoExitVXTTimer(); };
    chkProxyEnabled.OnClick = [this] { chkProxyEnabledClick(); };
    bProxySet.OnClick = [this] { bProxySetClick(); };
}

// ---- Automatic start of the game --------------------------------------------------------------

void SetupTab::chkAutoStartSLClick() {
    if (!chkAutoStartSL.Checked()) {
        tmrAutoStartSL.Stop();
        GameStarted = false;
    } else {
        const std::string path = StoredGamePath();
        if (path.empty() || !core_.services.files.FileExists(path)) {
            chkAutoStartSL.SetChecked(false);
            core_.view.Focus(btnSLPath);
            btnSLPath.Click();
        } else if (AutoStartAtLaunch) {
            tmrAutoStartSL.Start();
        }
    }
    AutoStartAtLaunch = false;
    SLAutoStart1.SetChecked(chkAutoStartSL.Checked());
}

void SetupTab::EvaluateAutoStart() {
    AutoStartAtLaunch = core_.ini.ReadBool(s::kSetup, kAutoRunSL, false);
    if (AutoStartAtLaunch)
        chkAutoStartSLClick();
}

void SetupTab::btnSLPathClick() {
    const std::string stored = StoredGamePath();
    if (const auto chosen = dialogs_.ChooseGamePath(DirectoryOf(stored), FileNameOf(stored)))
        core_.ini.WriteString(s::kSetup, kAutoStart, *chosen);
}

void SetupTab::SLAutoStart1Click() {
    SLAutoStart1.SetChecked(!SLAutoStart1.Checked());
    chkAutoStartSL.SetChecked(SLAutoStart1.Checked());
}

void SetupTab::tmrAutoStartSLTimer() {
    if (host_.addOnStartPassDone && !host_.addOnStartPassDone()) // add-ons start before the game
        return;
    tmrAutoStartSL.Stop();
    if (core_.ShiftKeyDown())
        return;
    if (core_.GameWindowPresent()) {
        GameStarted = true;
        return;
    }
    if (chkAutoStartSL.Checked() && !GameStarted) {
        const std::string path = StoredGamePath();
        core_.Log.AppendLogReporting("Starlane Auto Startup..", core_.view);
        core_.services.shell.Execute(path, "", DirectoryOf(path));
        GameStarted = true;
    }
}

std::string SetupTab::StoredGamePath() const {
    return core_.ini.ReadString(s::kSetup, kAutoStart, "");
}

// ---- Automatic shutdown and auto-hide -----------------------------------------------------------

void SetupTab::chkAutoExitVXTClick() {
    tmrAutoExitVXT.SetEnabled(chkAutoExitVXT.Checked());
    VXTAutoExit1.SetChecked(chkAutoExitVXT.Checked());
}

void SetupTab::VXTAutoExit1Click() {
    VXTAutoExit1.SetChecked(!VXTAutoExit1.Checked());
    chkAutoExitVXT.SetChecked(VXTAutoExit1.Checked());
    tmrAutoExitVXT.SetEnabled(VXTAutoExit1.Checked());
}

void SetupTab::tmrAutoExitVXTTimer() {
    WindowQuery& windows = core_.services.windows;
    const WindowId game = windows.FindTopLevel(kGameWindowTitle);
    if (game != 0) {
        GameSeen = true;
        if (windows.Foreground() == game && core_.Program.DebugOff && host_.hideWindow)
            host_.hideWindow();
        return;
    }
    if (!GameSeen)
        return;
    if (chkAutoExitVXT.Checked()) {
        tmrAutoExitVXT.Stop();
        core_.Log.AppendLogReporting("Vexta Auto Shutdown..", core_.view);
        AutoExitInProgress = true;
        if (host_.close)
            host_.close();
    } else {
        GameSeen = false;
    }
}

// ---- Proxy -----------------------------------------------------------------------------------

void SetupTab::chkProxyEnabledClick() {
    ApplyProxySetting();
}

void SetupTab::ApplyProxySetting() {
    ProxyConfig proxy;
    if (chkProxyEnabled.Checked()) {
        proxy.server = core_.ini.ReadString(s::kSetup, kProxyURL, "");
        if (!proxy.server.empty())
            proxy.port = core_.ini.ReadInteger(s::kSetup, kProxyPort, 0);
    }
    Proxy = proxy;
    InterfaceStore& addOns = core_.services.addOnInterface;
    addOns.WriteInterfaceValue(addon::kProxyURL, proxy.server);
    addOns.WriteInterfaceValue(addon::kProxyPort, std::to_string(proxy.port));
}

void SetupTab::bProxySetClick() {
    TfrmProxy dialog(core_.ini, [this](const ProxyConfig& proxy) { Proxy = proxy; });
    dialogs_.ShowProxyDialog(dialog);
}

// ---- Settings --------------------------------------------------------------------------------

void SetupTab::Load(const IniFile& ini) {
    InstallCode = ini.ReadString(s::kSetup, kInstallCode, "");
    LoadData = ini.ReadInteger(s::kDataList, kLoadData, 1);
    chkProxyEnabled.SetChecked(ini.ReadBool(s::kSetup, kProxyEnabled, false));
    chkAutoStartSL.SetChecked(ini.ReadBool(s::kSetup, kAutoRunSL, false));
    chkAutoExitVXT.SetChecked(ini.ReadBool(s::kSetup, kAutoExitVXT, false));
    ApplyProxySetting();
}

void SetupTab::SaveInstallCode(IniFile& ini) const {
    ini.WriteString(s::kSetup, kInstallCode, InstallCode);
}

void SetupTab::SaveSetupBoxes(IniFile& ini) const {
    ini.WriteBool(s::kSetup, kAutoRunSL, chkAutoStartSL.Checked());
    ini.WriteBool(s::kSetup, kAutoExitVXT, chkAutoExitVXT.Checked());
    ini.WriteBool(s::kSetup, kProxyEnabled, chkProxyEnabled.Checked());
}

void SetupTab::SaveLoadData(IniFile& ini) const {
    ini.WriteInteger(s::kDataList, kLoadData, LoadData);
}

} // namespace vp
