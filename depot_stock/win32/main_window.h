// The add-on's window: the sector, station and item lists, the grid of the station's items, the
// station details, the region choice, the "Update" button, the status bar and the tray icon with
// its menu. It shows TForm1's state and hands the user's actions, the timers and the download's
// events to TForm1's handlers.
#pragma once

#include "model/main_form.h"
#include "resource_ids.h"

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <string>
#include <vector>

namespace vp::win32 {

class ThreadedDownload;

inline constexpr char kDepotWindowClass[] = "DepotStockWindow";
// The tray icon reports to the window with this message (lParam: the mouse message).
inline constexpr UINT kTrayMessage = WM_APP + 1;

class MainWindow final : public depot::FormView {
public:
    explicit MainWindow(HINSTANCE instance);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    // Binds the model and the download whose events arrive here, creates the controls and the
    // tray icon.
    void Attach(depot::TForm1& form, ThreadedDownload& download);
    void ShowInitially();

    // FormView
    void Changed(depot::Part part) override;
    void Terminate() override;

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Command(int id, int code);
    // Runs a model handler; an error it raises is shown in the status bar.
    template <class F>
    void Guard(F&& handler);

    HWND Add(const char* className, const char* text, DWORD style, RECT design, int id = 0,
             DWORD exStyle = 0);
    HWND AddLabel(const char* text, RECT design);
    void BuildControls();
    void AddTip(HWND control, const char* text);
    int Scale(int v) const { return MulDiv(v, dpi_, 96); }

    void SyncList(HWND list, const depot::ListBox& model, depot::ListBox& shown);
    void SyncStation();
    void SyncRegion();
    void SyncTimers();

    NOTIFYICONDATAA TrayIconData() const;
    void AddTrayIcon();
    void RemoveTrayIcon();
    void ToggleVisible();

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    int dpi_ = 96;
    HFONT font_ = nullptr;
    HICON icon_ = nullptr, smallIcon_ = nullptr;
    HMENU trayMenu_ = nullptr;
    HBRUSH activeBrush_ = nullptr, inactiveBrush_ = nullptr, panelBrush_ = nullptr;
    UINT taskbarCreated_ = 0;
    bool trayAdded_ = false;
    bool ended_ = false;
    depot::TForm1* form_ = nullptr;
    ThreadedDownload* download_ = nullptr;

    HWND tooltip_ = nullptr;
    HWND listBox1_ = nullptr, listBox2_ = nullptr, listBox3_ = nullptr, grid_ = nullptr;
    HWND groupBox1_ = nullptr, lblSector_ = nullptr, lblAccess_ = nullptr, lblCoord_ = nullptr,
         lblAFP_ = nullptr, lblSize_ = nullptr;
    std::array<HWND, depot::kModuleSlots> lblModType_{};
    HWND regionUs_ = nullptr, regionEu_ = nullptr, regionGroup_ = nullptr, button1_ = nullptr;
    HWND lblVersion_ = nullptr, statusBox_ = nullptr, label12_ = nullptr, lblDate_ = nullptr,
         lblTime_ = nullptr;
    HWND status_ = nullptr;
    bool timer1Set_ = false, timer3Set_ = false;
    depot::ListBox shown1_, shown2_, shown3_; // what the native lists hold
};

} // namespace vp::win32
