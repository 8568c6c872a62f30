// Program entry of the inventory add-on: one copy per desktop, the window with its model, the
// download on its worker thread, and the message loop.
#include "common/win32/http_get_wininet.h"
#include "common/win32/registry_win32.h"
#include "model/main_form.h"
#include "win32/main_window.h"
#include "win32/system_services.h"
#include "win32/threaded_download.h"

#include <windows.h>
#include <commctrl.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace vp;
    using namespace vp::win32;

    // Two copies would share the add-on name and the store: a second start shows the first.
    if (HWND running = FindWindowA(kDepotWindowClass, depot::kAddOnName)) {
        PostMessageA(running, WM_COMMAND, IDM_VIEW1, 0);
        return 0;
    }
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);

    SystemRegistry registry;
    SystemDesktop desktop;
    MainWindow window(instance);
    ThreadedDownload download([] { return std::make_unique<WinInetHttpGet>(); }, window.Handle());
    depot::TForm1 form(depot::Services{registry, download, desktop, window},
                       ReadProgramInfo(ExecutablePath()));
    window.Attach(form, download);
    form.FormCreate();
    window.ShowInitially();

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(window.Handle(), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
