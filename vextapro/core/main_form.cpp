#include "main_form.h"

#include "error.h"
#include "common/paths.h"

namespace vp {

namespace s = settings;

namespace {
constexpr int kWindowHeight = 375;
constexpr int kClearLineLength = 60;
constexpr int kAddOnStartPassDone = 2;
constexpr char kHelpFile[] = "vextapro.chm";
constexpr char kShutdownQuestion[] = "Do you really want to shutdown Vexta ?";
constexpr char kShuttingDownText[] = "Please wait. Vexta is Shutting Down!";
} // namespace

TForm1::TForm1(const FormServices& services, FormView& view, ProgramInfo info)
    : Log(services.files, services.clock, lbLogFile),
      tmrStartupCompleted(services.timers, "tmrStartupCompleted", 10000, true),
      tmrAutoStartSL(services.timers, "tmrAutoStartSL", 1000, false),
      tmrAutoExitVXT(services.timers, "tmrAutoExitVXT", 1000, true),
      Timer2(services.timers, "Timer2", 2000, false), Timer1(services.timers, "Timer1", 300000, false),
      Timer3(services.timers, "Timer3", 2000, true), Timer4(services.timers, "Timer4", 2000, true),
      Timer5(services.timers, "Timer5", 500, false), tmrSRadar(services.timers, "tmrSRadar", 2000, false),
      tmrSRadarAlarmRepeat(services.timers, "tmrSRadarAlarmRepeat", 6000, false),
      tmrStationSearch(services.timers, "tmrStationSearch", 2000, true),
      tmrAddon(services.timers, "tmrAddon", 200, true),
      tmrStartAddon(services.timers, "tmrStartAddon", 200, true),
      tmrBrowserActive(services.timers, "tmrBrowserActive", 1000, false),
      Overlay(services.overlay, [this](std::string_view line) { Debug(line); }),
      Typing(services.keys, [this](unsigned ms) { Delay(ms); }),
      Console(Overlay, services.consolePicture, Typing, PopupSpeed,
              ConsoleHost{[this] { return CurrentConsoleLook(); },
                          [this](std::string_view line) { Debug(line); }, [this](unsigned ms) { Delay(ms); },
                          [this](bool shown) { SetConsoleShownFlag(shown); }}),
      services_(services), view_(view), info_(std::move(info)), ini_(services.profile),
      chatTyping_(Typing, ClearLineText) {
    tmrStartupCompleted.OnTimer = [this] { tmrStartupCompletedTimer(); };
    tmrAutoStartSL.OnTimer = [this] { tmrAutoStartSLTimer(); };
    tmrAutoExitVXT.OnTimer = [this] { tmrAutoExitVXTTimer(); };
    Timer2.OnTimer = [this] { Timer2Timer(); };
    tmrStartAddon.OnTimer = [this] { tmrStartAddonTimer(); };

    chkAutoStartSL.OnClick = [this] { chkAutoStartSLClick(); };
    chkAutoExitVXT.OnClick = [this] { chkAutoExitVXTClick(); };
    btnSLPath.OnClick = [this] { btnSLPathClick(); };
    chkLogEnabled.OnClick = [this] { chkLogEnabledClick(); };
    btnLogBufCfg.OnClick = [this] { btnLogBufCfgClick(); };
    chkProxyEnabled.OnClick = [this] { chkProxyEnabledClick(); };
    bProxySet.OnClick = [this] { bProxySetClick(); };
    cbMarketEnable.OnClick = [this] { cbMarketEnableClick(); };
    cbDebug.OnClick = [this] { cbDebugClick(); };
    cbDisplayTime.OnClick = [this] { cbDisplayTimeClick(); };
    cbxAASafe.OnClick = [this] { cbxAASafeClick(); };
    cbHeadLights.OnClick = [this] { cbHeadLightsClick(); };
    cbWideConsole.OnClick = [this] { cbWideConsoleClick(); };
    btnFont.OnClick = [this] { btnFontClick(); };
    btnConsoleBMP.OnClick = [this] { btnConsoleBMPClick(); };
    btnTextColor.OnClick = [this] { ColorBtnSelect(btnTextColor); };
    btnHighLightColor.OnClick = [this] { ColorBtnSelect(btnHighLightColor); };
    btnTextMarkColor.OnClick = [this] { ColorBtnSelect(btnTextMarkColor); };
    spedtT.OnChange = [this] { spedtTChange(); };
    Button2.OnClick = [this] { Button2Click(); };
    JvFormButtonHide.OnClick = [this] { JvFormButtonHideClick(); };

    VextaHelp1.OnClick = [this] { VextaHelp2Click(); };
    VextaHelp2.OnClick = [this] { VextaHelp2Click(); };
    About1.OnClick = [this] { About1Click(); };
    About2.OnClick = [this] { About1Click(); };
    ConfigureVexta1.OnClick = [this] { ConfigureVexta1Click(); };
    SLAutoStart1.OnClick = [this] { SLAutoStart1Click(); };
    VXTAutoExit1.OnClick = [this] { VXTAutoExit1Click(); };
    Hide1.OnClick = [this] { Hide1Click(); };
    ExitVexta1.OnClick = [this] { ExitVexta1Click(); };

    // Settings changed on a tab are written when the tab is left.
    PageControl1.OnExit[static_cast<std::size_t>(Tab::tsSetup)] = [this] { SaveSetupSettings(); };
    PageControl1.OnExit[static_cast<std::size_t>(Tab::tsKeyMap)] = [this] { tsKeyMapExit(); };
    PageControl1.OnExit[static_cast<std::size_t>(Tab::tsConsole)] = [this] { SaveConsoleSettings(); };
    PageControl1.OnExit[static_cast<std::size_t>(Tab::tsScanner)] = [this] { SaveScannerSettings(); };

    lblKeyMapping.SetText(kKeyMappingPrompt);
    for (std::size_t i = 0; i < KeyPanels.size(); ++i) {
        KeyPanels[i].Set(s::kKeyMapDefaults[i], "");
        KeyPanels[i].OnClick = [this, i] { pnlKMDisplayClick(KeyPanels[i]); };
    }
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void TForm1::FormCreate() {
    // An error stops the sequence where it happens; the program runs on with what is set up.
    try {
        RunCreationSequence();
    } catch (const std::exception& e) {
        view_.ShowError(e.what());
    }
}

// The creation sequence, in its order. Steps of features that are not part of the program yet
// are named in their place.
void TForm1::RunCreationSequence() {
    // 1.
    Debug("VextaPro Starting!");
    // 2. Add-on host: create its two string lists (registered names, program paths).
    // 3.
    view_.SetWindowHeight(kWindowHeight);
    // 4. Numbers are formatted and parsed with "." whatever the locale: the program's own
    //    conversions never consult the locale, so there is nothing to switch.
    // 5. The application-wide message hook of the KeyMap tab's key capture.
    services_.pump.SetMessageHook([this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
        ApplicationMessage(message, wParam, lParam);
    });
    messageHookInstalled_ = true;
    // 6. Radar scanner: initialise its state.

    // 7. Version values, caption and tray hint.
    VersionText = MakeVersionText(info_.version);
    BuildText = MakeBuildText(info_.version);
    LegalNoticeText = info_.version.legalNotice;
    ProductNameText = info_.version.productName;
    const auto fileDate = services_.files.FileDate(info_.exePath);
    FileDateText = fileDate ? services_.clock.ShortDate(*fileDate) : "unknown";
    Caption.SetText(MakeCaption(info_.version));
    Debug("VextaPro: Version" + Caption.Text());
    TrayHint.SetText(Caption.Text());

    // 8. Run-time state. (Command list: Pause cycles the user list, built-in index 1; console
    //    menu: distance reference 0 0 0, unset.)
    ShuttingDown = false;
    AutoExitInProgress = false;
    GameSeen = false;
    GameStarted = false;

    // 9.
    ProgramDir = DirectoryOf(info_.exePath);
    LogDir = ProgramDir + "Log\\";
    DataDir = ProgramDir + "Data\\";
    PhotoDir = ProgramDir + "Photo\\";
    MacroDir = ProgramDir + "Macro\\";
    ConsoleBitmapPath = ProgramDir + "crest.bmp";
    Log.SetLogDir(LogDir);

    // 10.
    ClearLineText.assign(kClearLineLength, '\b');
    Log.ClearLogFileName();

    // 11. Macros: load the twelve macros from the settings file.

    // 12.
    LoadSettings();

    // 13.
    if (InstallCode.empty()) { // as the settings load read it
        InstallCode = s::MakeInstallCode(services_.random);
        SaveSetupSettings();
    }

    // 14.
    LoadOverlayComms();
    // 15.
    CreateKeyConfigBlock();
    // 16. The overlay's debug output on, then the key configuration block rewritten.
    Overlay.ZEPHCSetDebugMode(true);
    WriteKeyConfig();

    // 17. Data directory and the roid database.
    if (services_.files.DirectoryExists(DataDir)) {
        if (services_.files.FileExists(DataDir + "MySelvane.dat")) {
            // Roid database: check its date (CheckRoidDatabase).
        } else {
            // Roid database: download it (RetrieveRoidDatabase).
        }
    } else {
        if (!services_.files.MakeDirectory(DataDir))
            throw VpError("Cannot create director" + DataDir);
        // Roid database: download it (RetrieveRoidDatabase).
    }

    // 18. Data lists: point the Files tab's file list at DataDir.

    // 19.
    if (!services_.files.DirectoryExists(PhotoDir) && !services_.files.MakeDirectory(PhotoDir))
        throw VpError("Cannot create director" + PhotoDir);

    // 20. Automatic start of the game, evaluated once now.
    AutoStartAtLaunch = ini_.ReadBool(s::kSetup, s::kAutoRunSL, false);
    if (AutoStartAtLaunch)
        chkAutoStartSLClick();

    // 21. Data lists: reload the Files tab lists. Command list: reload it.
    // 22. Data lists: start loading the three lists in the background.

    // 23.
    PageControl1.SetActivePage(Tab::tsWeb);

    // 24.
    LoadConsoleBackground();
    //     Console menu: build it (BuildConsoleMenu).
    SetKeyBoardHook();
    //     Add-on host: reset the add-on interface (ResetInterface).

    // 25.
    cbDisplayTime.SetChecked(true);
    cbxAASafe.SetChecked(LoadedSettings.console.AASafe);
    cbWideConsole.SetChecked(LoadedSettings.console.WideConsole);

    // 26. Web pages: load the URL list and register the web list as a link drop target.

    // 27. The box starts unchecked, so its handler runs only when DebugState is true.
    cbDebug.SetChecked(LoadedSettings.console.DebugState); // DebugOff follows the box
}

void TForm1::FormShow() {
    // The program has no taskbar button: its application window is never shown (the window
    // implementation keeps it hidden), and the tray icon is its handle.
    PageControl1.SetActivePage(Tab::tsConsole);
}

bool TForm1::FormCloseQuery() {
    Debug("VextaPro: FormCloseQuery");
    if (AutoExitInProgress) {
        tmrStationSearch.Stop();
        tmrSRadar.Stop();
        tmrSRadarAlarmRepeat.Stop();
        SaveSettingsForClose();
        return true;
    }
    if (tmrStartupCompleted.Tag != 0) { // the deferred close is being carried out
        SaveSettingsForClose();
        return true;
    }
    if (ExitRequested && !view_.Confirm(kShutdownQuestion))
        return false;
    if (tmrStartupCompleted.Enabled()) { // still starting: close when the start-up phase ends
        tmrStartupCompleted.Tag = 1;
        SetStatusText(kShuttingDownText);
        ShuttingDown = true;
        return false;
    }
    SaveSettingsForClose();
    return true;
}

void TForm1::FormClose() {
    Debug("VextaPro: FormClose");
    ShuttingDown = true;
    // Downloads: disconnect both HTTP clients; free the background workers still running
    // (market download, market parse, database check).
    services_.addOnInterface.WriteInterfaceValue("VextaProStartUp", "0");
    services_.addOnInterface.DeleteInventoryKey();
}

void TForm1::FormDestroy() {
    Debug("VextaPro Shutdown!");
    // Web pages: revoke the web list's drop target.
    HookLibrary& hook = services_.hookLibrary;
    if (hook.HookOffBound()) {
        Debug("VextaPro: Calling SelHook_HookOff function");
        hook.HookOff();
    }
    if (keyConfigBlock_) {
        services_.blocks.Close(keyConfigBlock_);
        keyConfigBlock_ = nullptr;
    }
    UnloadOverlayComms();
    Debug("VextaPro: Freeing SelHook Library");
    if (hook.Loaded()) {
        hook.Free();
        Debug("VextaPro: SelHook Library is Free");
    }
    if (windowBlock_) {
        services_.blocks.Close(windowBlock_);
        windowBlock_ = nullptr;
    }
    // Add-on host: free its two string lists.
    if (messageHookInstalled_) {
        services_.pump.SetMessageHook(nullptr);
        messageHookInstalled_ = false;
    }
}

bool TForm1::CloseRequested() {
    if (!FormCloseQuery())
        return false;
    FormClose();
    return true;
}

void TForm1::Close() {
    view_.RequestClose();
}

// ---- Timers -------------------------------------------------------------------------------------

void TForm1::tmrStartupCompletedTimer() {
    tmrStartupCompleted.Stop();
    if (tmrStartupCompleted.Tag == 1)
        Close();
}

void TForm1::tmrAutoStartSLTimer() {
    if (tmrStartAddon.Tag != kAddOnStartPassDone) // add-ons start before the game
        return;
    tmrAutoStartSL.Stop();
    if (ShiftKeyDown())
        return;
    if (GameWindowPresent()) {
        GameStarted = true;
        return;
    }
    if (chkAutoStartSL.Checked() && !GameStarted) {
        const std::string path = StoredGamePath();
        AppendLogReporting("Starlane Auto Startup..");
        services_.shell.Execute(path, "", DirectoryOf(path));
        GameStarted = true;
    }
}

void TForm1::tmrAutoExitVXTTimer() {
    const WindowId game = services_.windows.FindTopLevel(kGameWindowTitle);
    if (game != 0) {
        GameSeen = true;
        if (services_.windows.Foreground() == game && DebugOff())
            view_.HideWindow();
        return;
    }
    if (!GameSeen)
        return;
    if (chkAutoExitVXT.Checked()) {
        tmrAutoExitVXT.Stop();
        AppendLogReporting("Vexta Auto Shutdown..");
        AutoExitInProgress = true;
        Close();
    } else {
        GameSeen = false;
    }
}

void TForm1::Timer2Timer() {
    Timer2.Stop();
    SetStatusText("");
    TrayHint.SetText(Caption.Text());
}

// The add-on start pass (once). Starting the add-ons of the AddOnStartup section belongs to the
// add-on host; the pass's tag tells the game's automatic start that add-ons come first.
void TForm1::tmrStartAddonTimer() {
    tmrStartAddon.Tag = 1;
    tmrStartAddon.Stop();
    if (!ShiftKeyDown()) {
        // Add-on host: read the AddOnStartup section and start the add-ons not yet running.
    }
    tmrStartAddon.Tag = kAddOnStartPassDone;
}

// ---- Setup tab, tray and caption buttons ----------------------------------------------------------

void TForm1::chkAutoStartSLClick() {
    if (!chkAutoStartSL.Checked()) {
        tmrAutoStartSL.Stop();
        GameStarted = false;
    } else {
        const std::string path = StoredGamePath();
        if (path.empty() || !services_.files.FileExists(path)) {
            chkAutoStartSL.SetChecked(false);
            view_.Focus(btnSLPath);
            btnSLPath.Click();
        } else if (AutoStartAtLaunch) {
            tmrAutoStartSL.Start();
        }
    }
    AutoStartAtLaunch = false;
    SLAutoStart1.SetChecked(chkAutoStartSL.Checked());
}

void TForm1::chkAutoExitVXTClick() {
    tmrAutoExitVXT.SetEnabled(chkAutoExitVXT.Checked());
    VXTAutoExit1.SetChecked(chkAutoExitVXT.Checked());
}

void TForm1::btnSLPathClick() {
    const std::string stored = StoredGamePath();
    if (const auto chosen = view_.ChooseGamePath(DirectoryOf(stored), FileNameOf(stored)))
        ini_.WriteString(s::kSetup, s::kAutoStart, *chosen);
}

void TForm1::SLAutoStart1Click() {
    SLAutoStart1.SetChecked(!SLAutoStart1.Checked());
    chkAutoStartSL.SetChecked(SLAutoStart1.Checked());
}

void TForm1::VXTAutoExit1Click() {
    VXTAutoExit1.SetChecked(!VXTAutoExit1.Checked());
    chkAutoExitVXT.SetChecked(VXTAutoExit1.Checked());
    tmrAutoExitVXT.SetEnabled(VXTAutoExit1.Checked());
}

void TForm1::ConfigureVexta1Click() {
    view_.ShowNormal();
}

void TForm1::JvTrayIcon1DblClick() {
    view_.ShowNormal();
}

void TForm1::Hide1Click() {
    view_.HideWindow();
}

void TForm1::JvFormButtonHideClick() {
    view_.HideWindow();
}

void TForm1::ExitVexta1Click() {
    ExitRequested = true;
    Close();
}

void TForm1::VextaHelp2Click() {
    services_.shell.Execute(ProgramDir + kHelpFile, "", ProgramDir);
}

void TForm1::About1Click() {
    view_.ShowAbout(MakeAboutInfo());
}

void TForm1::Button2Click() {
    view_.ShowHistory();
}

void TForm1::cbDebugClick() {
    if (cbDebug.Checked()) {
        Debug("VextaPro: ZEPHCSetDebugMode called with value TRUE ");
        Overlay.ZEPHCSetDebugMode(true);
    } else {
        // The one line written with the box unticked: that the output goes off.
        services_.debugOutput.Write("VextaPro: ZEPHCSetDebugMode called with value FALSE ");
        Overlay.ZEPHCSetDebugMode(false);
    }
    WriteKeyConfig(); // carries the state to the hook library
}

void TForm1::cbMarketEnableClick() {
    MarketEnabled = cbMarketEnable.Checked();
    // Market data: publish the server region, arm or stop the updates (ApplyMarketEnable).
}

AboutInfo TForm1::MakeAboutInfo() const {
    return {ProductNameText, "Version " + VersionText + " (Build " + BuildText + ")",
            "Dated : " + FileDateText, LegalNoticeText};
}

// ---- Proxy -----------------------------------------------------------------------------------

void TForm1::chkProxyEnabledClick() {
    ApplyProxySetting();
}

// Both clients get the stored proxy while "Use" is ticked and none otherwise; the effective
// values are published to the add-ons.
void TForm1::ApplyProxySetting() {
    ProxyConfig proxy;
    if (chkProxyEnabled.Checked()) {
        proxy.server = ini_.ReadString(s::kSetup, s::kProxyURL, "");
        if (!proxy.server.empty())
            proxy.port = ini_.ReadInteger(s::kSetup, s::kProxyPort, 0);
    }
    HTTP = proxy;
    HTTP2 = proxy;
    services_.addOnInterface.WriteInterfaceValue("ProxyURL", proxy.server);
    services_.addOnInterface.WriteInterfaceValue("ProxyPort", std::to_string(proxy.port));
}

void TForm1::bProxySetClick() {
    TfrmProxy dialog(ini_, [this](const ProxyConfig& proxy) {
        HTTP = proxy;
        HTTP2 = proxy;
    });
    view_.ShowProxyDialog(dialog);
}

// ---- Command log ------------------------------------------------------------------------------

void TForm1::chkLogEnabledClick() {
    Log.LogEnabled = chkLogEnabled.Checked();
}

void TForm1::btnLogBufCfgClick() {
    TfrmLogBuf dialog(Log, ini_);
    view_.ShowLogBufDialog(dialog);
}

void TForm1::AppendLog(std::string_view text) {
    Log.AppendLog(text);
}

void TForm1::AppendLogReporting(std::string_view text) {
    try {
        Log.AppendLog(text);
    } catch (const VpError& e) {
        view_.ShowError(e.what());
    }
}

void TForm1::ShowLogLine(int step) {
    SendChatLine(Log.StepViewLine(step), true, 1);
}

// ---- Settings file ---------------------------------------------------------------------------

void TForm1::LoadSettings() {
    LoadedSettings = s::ReadStoredSettings(ini_, ProgramDir);
    const auto& st = LoadedSettings;
    InstallCode = st.setup.InstallCode;
    Log.LogBufSize = st.setup.LogBufSize;
    LoadData = st.dataList.LoadData;
    RadarWavFileName = st.scanner.RadarWavFileName;
    ScanIndicator = st.scanner.ScanIndicator;
    ScanColor = st.scanner.ScanColor;

    // 1. Console values, colours, font, database date.
    spedtT.SetValue(st.console.BMPTransperancy);
    spedtConOpenSpeed.SetValue(st.console.ConOpenSpeed);
    seConsPosX.SetValue(st.console.PositionX);
    seConsPosY.SetValue(st.console.PositionY);
    PopupSpeed = st.console.ConOpenSpeed + 1;
    btnTextColor.Tag = st.console.TextColor;
    btnHighLightColor.Tag = st.console.HighLightColor;
    btnTextMarkColor.Tag = st.console.MarkerColor;
    ConsoleTextFont.name = st.console.Font;
    ConsoleTextFont.size = st.console.FontSize;
    ConsoleBitmapPath = st.console.ConsoleBMP;
    lblSelFileDate.SetText(st.setup.SelDate);

    // 2. Boxes; each runs its handler when its state changes.
    chkLogEnabled.SetChecked(st.setup.LogEnabled);
    chkProxyEnabled.SetChecked(st.setup.ProxyEnabled);
    chkAutoStartSL.SetChecked(st.setup.AutoRunSL);
    chkAutoExitVXT.SetChecked(st.setup.AutoExitVXT);
    cbMarketEnable.SetChecked(st.setup.MarketEnable);
    cbScrnCapEna.SetChecked(st.setup.PhotoEnabled);
    cbDBAutoUpdate.SetChecked(st.setup.DBAutoUpdate);
    seMarketUpdateInterval.SetValue(st.setup.MarketUpdateInterval);
    cbxSRadarAlarmWAV.SetChecked(st.scanner.SRadarAlarmWAV);
    cbxSRadarAlarmPU.SetChecked(st.scanner.SRadarAlarmPU);
    cbxSRadarAlarmRepeat.SetChecked(st.scanner.SRadarAlarmRepeat);
    if (st.scanner.ScanIndicator < 1) {
        cbScanIndDisable.SetChecked(true);
    } else {
        cbScanIndDisable.SetChecked(false);
        cbScanIndAlt.SetChecked(st.scanner.ScanIndicator > 1);
    }
    cbxEscRefresh.SetChecked(st.console.EscRefresh);

    // 3. Key map panels with their key names.
    for (std::size_t i = 0; i < KeyPanels.size(); ++i)
        KeyPanels[i].Set(st.keyMap[i], KeyCaption(st.keyMap[i], services_.keys));

    // 4.
    rbScanColor.SetItemIndex(st.scanner.ScanColor);

    // 5.
    ApplyProxySetting();

    // 6. Console picture: the preview's font takes the console font.
    // 7. Scanner: load the alarm sound from RadarWavFileName. Console picture: the background
    //    file dialog starts at ConsoleBitmapPath.
}

void TForm1::SaveSetupSettings() {
    ini_.WriteString(s::kSetup, s::kInstallCode, InstallCode);
    ini_.WriteBool(s::kSetup, s::kLogEnabled, chkLogEnabled.Checked());
    ini_.WriteBool(s::kSetup, s::kAutoRunSL, chkAutoStartSL.Checked());
    ini_.WriteBool(s::kSetup, s::kAutoExitVXT, chkAutoExitVXT.Checked());
    ini_.WriteBool(s::kSetup, s::kProxyEnabled, chkProxyEnabled.Checked());
    ini_.WriteString(s::kSetup, s::kMarketServer, "US");
    ini_.WriteInteger(s::kSetup, s::kMarketUpdateInterval, seMarketUpdateInterval.Value());
    ini_.WriteInteger(s::kDataList, s::kLoadData, LoadData);
    ini_.WriteBool(s::kSetup, s::kMarketEnable, MarketEnabled);
    ini_.WriteBool(s::kSetup, s::kPhotoEnabled, cbScrnCapEna.Checked());
    ini_.WriteBool(s::kSetup, s::kDBAutoUpdate, cbDBAutoUpdate.Checked());
}

// A panel whose key is being captured keeps its former key in the file.
void TForm1::SaveKeyMapSettings() {
    for (int n = 1; n <= s::kKeyMapCount; ++n) {
        const KeyPanel& panel = KeyPanels[static_cast<std::size_t>(n - 1)];
        ini_.WriteInteger(s::kKeyMap, s::KeyMapKey(n), &panel == capturing_ ? captureRestore_ : panel.Tag());
    }
}

void TForm1::SaveConsoleSettings() {
    ini_.WriteInteger(s::kConsole, s::kBMPTransperancy, spedtT.Value());
    ini_.WriteInteger(s::kConsole, s::kConOpenSpeed, spedtConOpenSpeed.Value());
    ini_.WriteInteger(s::kConsole, s::kPositionX, seConsPosX.Value());
    ini_.WriteInteger(s::kConsole, s::kPositionY, seConsPosY.Value());
    ini_.WriteInteger(s::kConsole, s::kTextColor, btnTextColor.Tag);
    ini_.WriteInteger(s::kConsole, s::kHighLightColor, btnHighLightColor.Tag);
    ini_.WriteInteger(s::kConsole, s::kMarkerColor, btnTextMarkColor.Tag);
    ini_.WriteInteger(s::kConsole, s::kFontSize, ConsoleTextFont.size);
    ini_.WriteString(s::kConsole, s::kFont, ConsoleTextFont.name);
    ini_.WriteString(s::kConsole, s::kConsoleBMP, ConsoleBitmapPath);
    ini_.WriteBool(s::kConsole, s::kEscRefresh, cbxEscRefresh.Checked());
    ini_.WriteBool(s::kConsole, s::kAASafe, cbxAASafe.Checked());
    ini_.WriteBool(s::kConsole, s::kWideConsole, cbWideConsole.Checked());
    ini_.WriteBool(s::kConsole, s::kDebugState, cbDebug.Checked());
}

void TForm1::SaveScannerSettings() {
    ini_.WriteBool(s::kScanner, s::kSRadarAlarmPU, cbxSRadarAlarmPU.Checked());
    ini_.WriteBool(s::kScanner, s::kSRadarAlarmWAV, cbxSRadarAlarmWAV.Checked());
    ini_.WriteBool(s::kScanner, s::kSRadarAlarmRepeat, cbxSRadarAlarmRepeat.Checked());
    if (!RadarWavFileName.empty())
        ini_.WriteString(s::kScanner, s::kRadarWavFileName, RadarWavFileName);
    ini_.WriteInteger(s::kScanner, s::kScanColor, ScanColor);
    ini_.WriteInteger(s::kScanner, s::kScanIndicator, ScanIndicator);
}

// A settings file that refuses writes must not keep the program from closing: the error is
// shown, the remaining sections are not attempted, and the close goes on.
void TForm1::SaveSettingsForClose() {
    try {
        SaveSetupSettings();
        SaveKeyMapSettings();
        SaveConsoleSettings();
        SaveScannerSettings();
    } catch (const VpError& e) {
        view_.ShowError(e.what());
    }
}

std::string TForm1::StoredGamePath() {
    return ini_.ReadString(s::kSetup, s::kAutoStart, "");
}

// ---- Services ----------------------------------------------------------------------------------

void TForm1::Delay(unsigned ms) {
    const std::uint32_t start = services_.clock.Ticks();
    for (;;) {
        services_.pump.ProcessMessages();
        const std::uint32_t elapsed = services_.clock.Ticks() - start; // unsigned: survives the wrap
        if (elapsed >= ms)
            return;
        services_.pump.WaitForMessage(ms - elapsed);
    }
}

bool TForm1::GameWindowPresent() {
    return services_.windows.FindTopLevel(kGameWindowTitle) != 0;
}

bool TForm1::ShiftKeyDown() {
    return services_.keyboard.IsKeyDown(kVkShift);
}

void TForm1::SetStatusText(std::string_view text) {
    StatusBar1[1].SetText(text);
}

void TForm1::SendChatLine(std::string_view text, bool clearFirst, int channel) {
    chat_->SendChatLine(text, clearFirst, channel);
}

void TForm1::Debug(std::string_view line) {
    if (cbDebug.Checked())
        services_.debugOutput.Write(line);
}

} // namespace vp
