// TForm1's sequences and wiring: the features made and joined, the creation sequence, the close,
// and the settings load and save. Every step is one call into the feature that owns it; steps of
// features that are not part of the program yet are named in their place.
#include "main_form.h"

#include "core/error.h"
#include "overlay/console_compose.h"
#include "web_picture.h"

#include "common/paths.h"

namespace vp {

namespace {
constexpr int kWindowHeight = 375;
constexpr int kClearLineLength = 60;
constexpr char kShutdownQuestion[] = "Do you really want to shutdown Vexta ?";
constexpr char kShuttingDownText[] = "Please wait. Vexta is Shutting Down!";
} // namespace

TForm1::TForm1(const FormServices& services, FormView& view, ProgramInfo info)
    : core(services.core, view),
      Overlay(core, services.console,
              {.writeKeyConfig = [this] { Hook.WriteKeyConfig(); },
               .setConsoleShownFlag = [this](bool shown) { Hook.SetConsoleShownFlag(shown); },
               .rebuildMenu = [this] { Menu.BuildConsoleMenu(); },
               .backgroundLoaded = [this] { Interpreter.F5Pending = false; }}),
      Hook(core, services.hook,
           {.windowHandle = [this] { return view_.WindowHandle(); },
            .keyMapTabActive = [this] { return PageControl1.ActivePage() == Tab::tsKeyMap; },
            .focusTabs = [this] { view_.Focus(PageControl1); }}),
      Setup(core, services.setupDialogs,
            {.close = [this] { Close(); },
             .hideWindow = [this] { view_.HideWindow(); },
             .addOnStartPassDone = [this] { return AddOns.StartPassDone(); }}),
      RoidDb(core, services.downloads,
             {.setStatusText = [this](std::string_view text) { SetStatusText(text); },
              .proxy = [this] { return Setup.Proxy; },
              .installCode = [this] { return Setup.InstallCode; },
              .confirm = [this](const std::string& question) { return view_.Confirm(question); },
              .setCaption = [this](const std::string& text) { Caption.SetText(text); },
              .flashWindow = [this](unsigned periodMs) { view_.FlashWindow(periodMs); }}),
      Market(core, services.market, Overlay.Console,
             {.setStatusText = [this](std::string_view text) { SetStatusText(text); },
              .setTrayHintStatus = [this](std::string_view text) { SetTrayHintStatus(text); },
              .startStatusReset = [this] { Timer2.Start(); },
              .proxy = [this] { return Setup.Proxy; }}),
      Scanner(core, services.scanner, Overlay.Console,
              {.setScanMode =
                   [this](int mode, std::string_view line) {
                       Overlay.Comms.ZEPHCSetScanMode(mode, {.own = line});
                   },
               .onStationMode =
                   [this] {
                       bool docked = false; // unchanged while the overlay is not there
                       Overlay.Comms.ZEPHCGetOnStationMode(docked);
                       return docked;
                   },
               .setDocked = [this](bool docked) { Overlay.Console.Docked = docked; },
               .setConsoleOpacity = [this](int opacity) { Overlay.Console.Opacity = opacity; },
               .inFlightOpacity = [this] { return Overlay.spedtT.Value(); }}),
      Web(core, services.web, Overlay.Console,
          {.proxy = [this] { return Setup.Proxy; },
           .wideConsole = [this] { return Overlay.cbWideConsole.Checked(); },
           .loadConsoleBackground = [this] { ShowingErrors([this] { Overlay.LoadConsoleBackground(); }); },
           .drawPicture = [this](const std::function<void(PagePainter&)>& paint) { DrawWebPicture(paint); }}),
      AddOns(core, Overlay.Console, core.Chat,
             {.menuMode = [this] { return Menu.CurrentMode; },
              .menuLevel = [this] { return Menu.Level; },
              .setMenuMode = [this](int mode) { Menu.SetMode(mode); },
              .setMenuLevel = [this](int level) { Menu.Level = level; },
              .showMenuPage = [this] { Menu.ShowPageForLevel(true); },
              .resetMenu = [this] { Menu.BuildConsoleMenu(); },
              .setConsoleAddOnActive = [this](bool on) { Overlay.Console.AddOnActive = on; },
              .setWideConsole = [this](bool on) { Overlay.cbWideConsole.SetChecked(on); },
              .addOnReleased = [this] { Menu.AddOnReleased = true; }}),
      Menu(core, Overlay.Console,
           {.dataList = [this](int kind) { return Data.List(kind); },
            .clearChatCapture = [this] { Interpreter.CapturedText.clear(); },
            .clearBackspaceArmed = [this] { Interpreter.BackspaceArmed = false; },
            .addOnPageActive = [this](bool active) { Overlay.Console.AddOnActive = active; },
            .market = {.showPage =
                           [this](int level, std::string_view modeName, int type, int item, int highlight,
                                  bool returning) {
                               return ShowMarketPage(level, modeName, type, item, highlight, returning);
                           }},
            .addOns = {.names = [this] { return AddOns.clbAddOns.Items(); },
                       .sendKey = [this](std::string_view command) { AddOns.SendKeyCommand(command); },
                       .takePopUpMode = [this] { return AddOns.TakePopUpMode(); }},
            .web = {.showListPage = [this](int highlight, bool) { return Web.ShowListPage(highlight); },
                    .showWebPage = [this](int entry) { return Web.ShowWebPage(entry); },
                    .leavePages = [this] { Web.LeavePages(); },
                    .scrollPage = [this](int dx, int dy) { Web.ScrollPage(dx, dy); }},
            .radar = {.showOptionsPage =
                          [this](std::string_view modeName, int highlight) {
                              std::string title = "["; // appended: GCC 12 warns falsely on "[" + ... + "]"
                              title.append(modeName).append("]");
                              Scanner.ShowRadarOptionsPage(title, highlight);
                              return true;
                          },
                      .carryOutOption = [this](int option) { Scanner.CarryOutRadarOption(option); }}}),
      Data(core, services.data, {.resetListSelection = [this] { Menu.ResetListSelection(); }}),
      Interpreter(
          core, services.chat,
          {.dflrReference =
               [this] {
                   return DflrReference{Menu.DflrX, Menu.DflrY, Menu.DflrZ, Menu.DflrValid};
               },
           .setDflrReference =
               [this](const DflrReference& r) {
                   Menu.DflrX = r.x;
                   Menu.DflrY = r.y;
                   Menu.DflrZ = r.z;
                   Menu.DflrValid = r.valid;
               },
           .showDflr = [this] { Menu.ShowDflrOfHighlightedLine(); },
           .resetItemMarks = [this] { Menu.ResetItemMarks(); },
           .selvanePending = [this] { return core.Program.SelvanePending; },
           .markChosenItem = [this] { Menu.MarkChosenItem(); },
           .saveDataLists = [this] { ShowingErrors([this] { Data.bAcceptSelvaneClick(); }); },
           .loadDataList = [this] { ShowingErrors([this] { Data.LoadDataList(Setup.LoadData); }); },
           .getMarket =
               [this] {
                   Market.cbMarketEnable.SetChecked(true);
                   Market.LoadMarketData();
               },
           .getRoid = [this] { RoidDb.CheckRoidDatabase(true); },
           .useBuiltInCommandList = [this](bool builtIn) { Commands.BuiltInSource = builtIn; },
           .functionKeysLockedOut = [this] { return Macros.Timer5.Enabled(); },
           .showWebPage =
               [this](const std::string& address) {
                   Menu.EnterWebPage();
                   Web.ShowPilotUrl(address);
               },
           .channelF5Active = [this] { Overlay.Comms.ZEPHCChannelF5Active(); },
           .showTimeString =
               [this](bool on) {
                   Overlay.Comms.ZEPHCSetShowTimeString(on, kNoTrace);
                   Overlay.cbDisplayTime.SetChecked(on);
               },
           .toggleHeadLights = [this] { Overlay.cbHeadLights.SetChecked(!Overlay.cbHeadLights.Checked()); },
           .toggleWideConsole =
               [this] { Overlay.cbWideConsole.SetChecked(!Overlay.cbWideConsole.Checked()); },
           .setAutoStart =
               [this](bool on) {
                   Setup.SLAutoStart1.SetChecked(!on);
                   Setup.SLAutoStart1Click();
               },
           .setAutoExit =
               [this](bool on) {
                   Setup.VXTAutoExit1.SetChecked(!on);
                   Setup.VXTAutoExit1Click();
               }}),
      Macros(core, services.macroDialogs,
             {.capturedText = [this] { return Interpreter.CapturedText; },
              .clearCapturedText = [this] { Interpreter.ClearCapturedText(); },
              .clearBackspaceArmed = [this] { Interpreter.BackspaceArmed = false; },
              .docked = [this] { return Scanner.Docked; }}),
      Commands(core, {.clearBackspaceArmed = [this] { Interpreter.BackspaceArmed = false; },
                      .showMessage = [&dialogs = services.macroDialogs](
                                         const std::string& text,
                                         const std::string& title) { dialogs.ShowMessage(text, title); }}),
      tmrStartupCompleted(services.core.timers, "tmrStartupCompleted", 10000, true),
      Timer2(services.core.timers, "Timer2", 2000, false), view_(view), info_(std::move(info)) {
    tmrStartupCompleted.OnTimer = [this] { tmrStartupCompletedTimer(); };
    Timer2.OnTimer = [this] { Timer2Timer(); };

    Button2.OnClick = [this] { Button2Click(); };
    JvFormButtonHide.OnClick = [this] { Hide1Click(); };
    VextaHelp1.OnClick = [this] { VextaHelp2Click(); };
    VextaHelp2.OnClick = [this] { VextaHelp2Click(); };
    About1.OnClick = [this] { About1Click(); };
    About2.OnClick = [this] { About1Click(); };
    ConfigureVexta1.OnClick = [this] { JvTrayIcon1DblClick(); };
    Hide1.OnClick = [this] { Hide1Click(); };
    ExitVexta1.OnClick = [this] { ExitVexta1Click(); };

    // Settings changed on a tab are written when the tab is left.
    const auto onExit = [this](Tab tab, std::function<void()> save) {
        PageControl1.OnExit[static_cast<std::size_t>(tab)] = std::move(save);
    };
    onExit(Tab::tsSetup, [this] { SaveSetupSettings(); });
    onExit(Tab::tsKeyMap, [this] { Hook.tsKeyMapExit(); });
    onExit(Tab::tsConsole, [this] { SaveConsoleSettings(); });
    onExit(Tab::tsScanner, [this] { SaveScannerSettings(); });
    PageControl1.OnShow[static_cast<std::size_t>(Tab::tsMacro)] = [this] { Macros.tsMacroShow(); };
    PageControl1.OnShow[static_cast<std::size_t>(Tab::tsCmdList)] = [this] { Commands.tsCmdListShow(); };
    PageControl1.OnShow[static_cast<std::size_t>(Tab::tsSelvane)] = [this] { Data.tsSelvaneShow(); };
}

bool TForm1::ShowMarketPage(int level, std::string_view modeName, int type, int item, int /*highlight*/,
                            bool returning) {
    std::optional<int> shown;
    switch (level) {
    case 1:
        shown = Market.ShowMarketTypes(modeName);
        break;
    case 2:
        shown = Market.ShowMarketItems(modeName, type, returning);
        break;
    case 3:
        shown = Market.ShowMarketSectors(modeName, item);
        break;
    default:
        break;
    }
    if (!shown)
        return false;
    Menu.Selection[static_cast<std::size_t>(level)] = *shown;
    return true;
}

void TForm1::DrawWebPicture(const std::function<void(PagePainter&)>& paint) {
    PaintWebPicture(Overlay.Console.Canvas(), paint);
    Overlay.Console.SendConsolePicture();
    Overlay.Console.RefreshGameScreen();
}

// ---- Creation ------------------------------------------------------------------------------------

void TForm1::FormCreate() {
    try {
        RunCreationSequence();
    } catch (const std::exception& e) {
        view_.ShowError(e.what());
    }
}

void TForm1::ShowingErrors(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        view_.ShowError(e.what());
    }
}

void TForm1::RunCreationSequence() {
    // 1.
    core.Debug("VextaPro Starting!");
    // 2. Add-on host: its two lists (registered names, program paths) start empty with it.
    // 3.
    view_.SetWindowHeight(kWindowHeight);
    // 4. Numbers are formatted and parsed with "." whatever the locale: the program's own
    //    conversions never consult the locale, so there is nothing to switch.
    // 5. The application-wide message hook of the KeyMap tab's key capture.
    Hook.InstallMessageHook();
    // 6. The radar scanner: the radar's place on the screen.
    Scanner.InitialiseScanner();
    // 7. Version values, caption and tray hint.
    core.SetVersionValues(info_.version, info_.exePath);
    Caption.SetText(MakeCaption(info_.version));
    core.Debug("VextaPro: Version" + Caption.Text());
    TrayHint.SetText(Caption.Text());
    // 8. The run-time state starts reset (ShuttingDown, AutoExitInProgress, GameSeen,
    //    GameStarted; the console menu's distance reference 0 0 0, unset). Command list: Pause
    //    cycles the user list, built-in index 1.
    // 9.
    core.SetProgramDir(DirectoryOf(info_.exePath));
    Overlay.SetDefaultBackground();
    // 10.
    core.Chat.ClearLineText.assign(kClearLineLength, '\b');
    core.Log.ClearLogFileName();
    // 11.
    Macros.Load(core.ini);
    // 12.
    LoadSettings();
    // 13.
    if (Setup.InstallCode.empty()) {
        Setup.MakeNewInstallCode();
        ShowingErrors([this] { SaveSetupSettings(); });
    }
    // 14.
    ShowingErrors([this] { Overlay.LoadOverlayComms(); });
    // 15.
    Hook.CreateKeyConfigBlock();
    // 16. The overlay's debug output on, then the key configuration block rewritten.
    Overlay.Comms.ZEPHCSetDebugMode(true);
    Hook.WriteKeyConfig();
    // 17. The data directory, made when missing; the roid database checked when DataDir holds
    //     MySelvane.dat, downloaded otherwise (before the data lists load).
    ShowingErrors([this] { core.MakeDirectoryOrFail(core.Program.DataDir); });
    RoidDb.CheckOrRetrieveAtStart();
    // 18. The Files tab's file list shows DataDir.
    Data.UpdateFileList();
    // 19.
    ShowingErrors([this] { core.MakeDirectoryOrFail(core.Program.PhotoDir); });
    // 20. The automatic start of the game, evaluated once now.
    ShowingErrors([this] { Setup.EvaluateAutoStart(); });
    // 21. The Files tab lists reloaded, the command list reloaded.
    Data.bCancelSelvaneClick();
    Commands.bCancelCommandClick();
    // 22. The three data lists loaded in the background.
    Data.StartLoading();
    // 23.
    PageControl1.SetActivePage(Tab::tsWeb);
    // 24. The console menu built after the background; the add-on interface reset after the hook.
    ShowingErrors([this] { Overlay.LoadConsoleBackground(); });
    Menu.BuildConsoleMenu();
    ShowingErrors([this] { Hook.SetKeyBoardHook(); });
    AddOns.ResetInterface();
    // 25.
    Overlay.ArmStartModes();
    // 26. The URL list (the window registers the web list as a link drop target).
    ShowingErrors([this] { Web.LoadUrlList(); });
    // 27.
    Overlay.ArmDebugOutput();
}

void TForm1::FormShow() {
    // The program has no taskbar button: its application window is never shown (the window
    // implementation keeps it hidden), and the tray icon is its handle.
    PageControl1.SetActivePage(Tab::tsConsole);
}

// ---- Closing ------------------------------------------------------------------------------------

bool TForm1::FormCloseQuery() {
    core.Debug("VextaPro: FormCloseQuery");
    if (Setup.AutoExitInProgress) {
        Scanner.StopTimers();
        SaveSettingsForClose();
        return true;
    }
    if (CloseDeferred) { // the deferred close is being carried out
        SaveSettingsForClose();
        return true;
    }
    if (ExitRequested && !view_.Confirm(kShutdownQuestion))
        return false;
    if (tmrStartupCompleted.Enabled()) { // still starting: close when the start-up phase ends
        CloseDeferred = true;
        SetStatusText(kShuttingDownText);
        core.Program.ShuttingDown = true;
        return false;
    }
    SaveSettingsForClose();
    return true;
}

void TForm1::FormClose() {
    core.Debug("VextaPro: FormClose");
    core.Program.ShuttingDown = true;
    Scanner.StopTimers(); // no scan, alarm or station poll while the program closes
    // 2., 3. Every transfer has a session of its own that its worker closes: the workers still
    //        running (market download, market parse, database check) are freed without waiting
    //        for them, so a stalled transfer cannot hold the close.
    Data.StopLoading();
    Market.FormClose();
    RoidDb.FormClose();
    Web.FormClose();
    AddOns.FormClose();
}

void TForm1::FormDestroy() {
    core.Debug("VextaPro Shutdown!");
    // The window revokes the web list's drop target as it goes.
    Hook.SwitchHookOff();
    Overlay.UnloadOverlayComms();
    Hook.FreeHookLibrary();
    Hook.RemoveMessageHook();
}

bool TForm1::CloseRequested() {
    if (!FormCloseQuery())
        return false;
    CloseWindow();
    return true;
}

void TForm1::SessionEnding() {
    CloseWindow();
}

void TForm1::CloseWindow() {
    if (closed_)
        return;
    closed_ = true;
    FormClose();
    FormDestroy();
    view_.DestroyWindow();
}

void TForm1::Close() {
    view_.RequestClose();
}

// ---- Settings file ---------------------------------------------------------------------------

// Each feature reads its keys and applies them, its boxes running their handlers.
void TForm1::LoadSettings() {
    Overlay.Load(core.ini);
    core.Log.Load(core.ini);
    Setup.Load(core.ini); // the proxy first: "Enable Updates" may start a download at once
    RoidDb.Load(core.ini);
    Market.Load(core.ini);
    Hook.Load(core.ini);
    Scanner.Load(core.ini);
}

// The Setup section (and DataList/LoadData), in its order.
void TForm1::SaveSetupSettings() {
    Setup.SaveInstallCode(core.ini);
    core.Log.Save(core.ini);
    Setup.SaveSetupBoxes(core.ini);
    Market.SaveServerAndInterval(core.ini);
    Setup.SaveLoadData(core.ini);
    Market.SaveEnable(core.ini);
    Hook.SaveSetup(core.ini);
    RoidDb.Save(core.ini);
}

void TForm1::SaveKeyMapSettings() {
    Hook.Save(core.ini);
}

void TForm1::SaveConsoleSettings() {
    Overlay.Save(core.ini);
}

void TForm1::SaveScannerSettings() {
    Scanner.Save(core.ini);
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

} // namespace vp
