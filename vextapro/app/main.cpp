// Program entry of the tray program: one instance only, the application window, the main window
// with its model, and the message loop.
#include "chat/win32/key_translation_win.h"
#include "common/paths.h"
#include "common/win32/registry_win32.h"
#include "common/win32/http_get_wininet.h"
#include "core/win32/background_work_win.h"
#include "core/random_source.h"
#include "core/win32/log_win.h"
#include "core/win32/send_input_keys.h"
#include "core/win32/system_services.h"
#include "core/win32/timer_host.h"
#include "downloads/win32/roid_database_win.h"
#include "data/win32/data_files_win.h"
#include "form/main_form.h"
#include "form/win32/main_window.h"
#include "hook/win32/hook_link_win.h"
#include "hook/win32/screen_photo_win.h"
#include "overlay/win32/console_dialogs_win.h"
#include "overlay/win32/gdi_console_canvas.h"
#include "overlay/win32/zephcomms_link.h"
#include "scanner/win32/scanner_win.h"
#include "macros/win32/macros_win.h"
#include "setup/win32/setup_win.h"
#include "web/win32/browser_form_win.h"
#include "web/win32/web_win.h"

#include <windows.h>
#include <commctrl.h>

// Every platform service is a local of this function and is handed to the model by reference, so
// the services declared before `form` outlive it: locals are destroyed in reverse order of
// declaration.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace vp;
    using namespace vp::win32;

    // A second copy ends at once and silently. (No arguments are read.)
    if (FindWindowA(nullptr, std::string(kApplicationTitle).c_str()))
        return 0;

    // The common-control window classes are registered before any window is created, so the tabs,
    // bars, up-down boxes and links of the main window can be made.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES |
                                             ICC_UPDOWN_CLASS | ICC_LINK_CLASS};
    InitCommonControlsEx(&icc);

    const std::string exe = ExecutablePath();
    ApplicationWindow application(instance);
    MainWindow window(instance, application.Handle());
    // Timer errors are shown by the main window; the lambda holds a reference to `window`, which
    // is declared earlier and so outlives it.
    WindowTimerHost timers([&window](const std::string& text) { window.ShowError(text); });
    ThreadMessagePump pump(window.Handle());
    // The settings profile sits beside the executable under its name, with the extension changed
    // to ".ini".
    ProfileFile profile(ChangeExtension(exe, ".ini"));
    SystemClock clock;
    Files files;
    ShellExecution shell;
    TopLevelWindows windows;
    AsyncKeyboard keyboard;
    SystemRegistry registry;
    // The add-on interface is kept in the system registry, where add-ons read and write its
    // values.
    InterfaceStore addOnInterface(registry);
    DebuggerOutput debugOutput;
    SystemRandom random;
    SendInputKeyOutput keys(pump);
    Win32LogDialog logDialog(instance);
    // Background work reports its errors the same way as the timers.
    WindowBackgroundWork background([&window](const std::string& text) { window.ShowError(text); });
    ZephCommsLink overlay;
    GdiConsoleCanvas consolePicture;
    Win32ConsoleDialogs consoleDialogs;
    Win32HookLibrary hookLibrary;
    Win32SharedBlocks blocks;
    Win32ScreenPhoto screenPhoto;
    ResourceSound sound(instance);
    Win32SetupDialogs setupDialogs(instance);
    Win32MacroDialogs macroDialogs(instance);
    ToAsciiKeyTranslation keyTranslation;
    // The HTTP client outlives WinMain: a worker's transfer stalled at the close ends after the
    // program's objects are gone (it keeps nothing else).
    static WinInetHttpGet http;
    SystemDataFiles dataFileWriter;
    Win32ConversionWindow conversionWindow(instance);
    GdiScreenCapture screen;
    WaveAlarmSound alarm;
    Win32ScannerDialogs scannerDialogs;
    Win32DataFiles dataFiles;
    WindowGuiThread gui(instance);
    Win32UrlDialogs urlDialogs(instance);
    DiskUrlFileStore urlFiles;
    TForm2 Form2(instance); // the hidden browser form, shown (off the desktop) after the main window
    // Each dialog is owned by the main window, which exists by now.
    logDialog.SetOwner(window.Handle());
    conversionWindow.SetOwner(window.Handle());
    consoleDialogs.SetOwner(window.Handle());
    setupDialogs.SetOwner(window.Handle());
    scannerDialogs.SetOwner(window.Handle());
    macroDialogs.SetOwner(window.Handle());
    urlDialogs.SetOwner(window.Handle());
    // The pump hands each message to the main window's PreTranslate before dispatching it.
    pump.SetPreTranslate([&window](MSG& msg) { return window.PreTranslate(msg); });

    // One HTTP client serves downloads, the market and the web pages alike.
    const FormServices services{
        .core = {.profile = profile,
                 .timers = timers,
                 .clock = clock,
                 .pump = pump,
                 .files = files,
                 .shell = shell,
                 .windows = windows,
                 .keyboard = keyboard,
                 .addOnInterface = addOnInterface,
                 .debugOutput = debugOutput,
                 .random = random,
                 .keys = keys,
                 .logDialog = logDialog,
                 .background = background},
        .console = {.overlay = overlay, .consolePicture = consolePicture, .consoleDialogs = consoleDialogs},
        .hook = {.hookLibrary = hookLibrary, .blocks = blocks, .screenPhoto = screenPhoto, .sound = sound},
        .setupDialogs = setupDialogs,
        .chat = {.keyTranslation = keyTranslation},
        .downloads = {.http = http, .window = conversionWindow, .files = dataFileWriter},
        .market = {.http = http},
        .scanner = {.screen = screen, .sound = alarm, .dialogs = scannerDialogs},
        .data = {.files = dataFiles, .gui = gui},
        .macroDialogs = macroDialogs,
        .web = {.http = http, .dialogs = urlDialogs, .urlFile = urlFiles, .control = Form2}};
    // The model gets the executable's path and the version values read from that file.
    TForm1 form(services, window, ProgramInfo{exe, ReadVersionValues(exe)});
    // The window gets the model and the console picture before FormCreate runs and before anything
    // is shown.
    window.Attach(form, consolePicture);
    form.FormCreate();
    window.ShowInitially();
    Form2.FormShow();

    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 on failure, and either one ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        pump.Dispatch(msg);
    // After WM_QUIT, the message's wParam carries the exit code posted with it.
    return static_cast<int>(msg.wParam);
}
