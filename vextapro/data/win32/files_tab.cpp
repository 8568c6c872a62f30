/*
 * Builds the Files tab: a red-text label class, one tooltip, the available-files box and three
 * data list boxes, each bound to a FileNameList of DataLists, plus Clear, Cancel and Save buttons.
 * Each list box mirrors its model through SyncList whenever the model's Changed fires. One
 * heap-allocated FilesTabWindows is shared by the box's and the lists' subclass procedures.
 * BoxProc turns a press and a move into a drag: DataLists decides whether the list under the
 * pointer accepts the file, and a release drops it there. ListProc forwards the Delete key.
 */
#include "files_tab.h"

#include <commctrl.h>

#include <array>
#include <cstdlib>

namespace vp::win32 {

namespace {

// Every control of this file is placed on the Selvane tab page.
constexpr Tab kFiles = Tab::tsSelvane;
constexpr char kRedLabelClass[] = "VextaProRedLabel";
constexpr COLORREF kRed = RGB(255, 0, 0);
// BoxProc and ListProc are separate callbacks, so they can share one id while staying distinct
// subclasses.
constexpr UINT_PTR kSubclassId = 1;

// Window extra bytes of a red label: its font.
constexpr int kLabelFont = 0;

// WM_SETFONT keeps the font in the window's extra bytes, and repaints only when lParam's low word
// asks for it. WM_PAINT fills with the button-face colour and draws the text in red, wrapped at
// words. The text is cut to 255 characters by the buffer.
LRESULT CALLBACK RedLabelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETFONT:
        SetWindowLongPtrA(hwnd, kLabelFont, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(GetWindowLongPtrA(hwnd, kLabelFont)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kRed);
        char text[256] = "";
        GetWindowTextA(hwnd, text, sizeof text);
        DrawTextA(dc, text, -1, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        // The previous font goes back into the DC before EndPaint releases it.
        SelectObject(dc, oldFont);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The native list box shows the model's lines and its selection.
void SyncList(HWND hwnd, const FileNameList& list) {
    // Redraw is off while the box is emptied and refilled, so it does not repaint for each line.
    // The box is invalidated afterwards because turning redraw back on does not repaint by itself.
    SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageA(hwnd, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : list.Items())
        SendMessageA(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // An ItemIndex of -1 becomes the all-ones WPARAM, which clears the box's selection.
    SendMessageA(hwnd, LB_SETCURSEL, static_cast<WPARAM>(list.ItemIndex()), 0);
    SendMessageA(hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The native selection into the model.
void TakeSelection(HWND hwnd, FileNameList& list) {
    // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, and that -1 is passed to the model
    // as is.
    list.SetItemIndex(static_cast<int>(SendMessageA(hwnd, LB_GETCURSEL, 0, 0)));
}

// The tab's native lists and the drag in progress.
struct FilesTabWindows {
    ControlKit* kit;
    DataLists* data;
    HWND box = nullptr;
    // Kinds 1 to 3 map to indexes 0 to 2; ListAt and ListProc add 1 back for ListOf.
    std::array<HWND, 3> lists{}; // by kind - 1
    // pressed is set by a button press in the box; dragging is set only once the pointer has moved
    // past the drag distance; start is the press's screen point.
    bool pressed = false;
    bool dragging = false;
    POINT start{};

    // The data list under a screen point; null when none.
    FileNameList* ListAt(POINT screen, HWND* hwnd) const {
        // Only the three data list boxes match; the available-files box itself and any other
        // window give null.
        const HWND under = WindowFromPoint(screen);
        for (std::size_t i = 0; i < lists.size(); ++i)
            if (under == lists[i]) {
                if (hwnd)
                    *hwnd = under;
                return &data->ListOf(static_cast<int>(i) + 1);
            }
        return nullptr;
    }
};

// The screen point of a mouse message of `hwnd` (where the mouse was then, not where it is now).
POINT MessagePoint(HWND hwnd, LPARAM lParam) {
    // The casts through short sign-extend the coordinates. A point left of the box during capture
    // has a LOWORD of 0xFFF6, which becomes -10 rather than 65526.
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(hwnd, &at);
    return at;
}

// The available-files box: a press selects as usual; moving the mouse beyond the drag distance
// with the button down starts a drag, which a release over one of the three lists drops there.
LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
    // ref is the FilesTabWindows pointer given to SetWindowSubclass in BuildFilesTab.
    auto& w = *reinterpret_cast<FilesTabWindows*>(ref);
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: { // a quick second press on the same line starts a drag too
        // Default handling runs first so that the box has moved its selection before TakeSelection
        // reads it.
        const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
        TakeSelection(hwnd, w.data->lbDataFileDir);
        w.pressed = true;
        w.dragging = false;
        w.start = MessagePoint(hwnd, lParam);
        return result;
    }
    case WM_MOUSEMOVE:
        if (w.pressed && (wParam & MK_LBUTTON)) {
            const POINT at = MessagePoint(hwnd, lParam);
            // The threshold is the system's drag rectangle; with SM_CXDRAG at 4, a move of 5
            // pixels starts the drag. The capture keeps the later moves and the release coming to
            // the box while the pointer is over the lists.
            if (!w.dragging && (std::abs(at.x - w.start.x) > GetSystemMetrics(SM_CXDRAG) ||
                                std::abs(at.y - w.start.y) > GetSystemMetrics(SM_CYDRAG))) {
                w.dragging = true;
                SetCapture(hwnd);
            }
            if (w.dragging) {
                const FileNameList* target = w.ListAt(at, nullptr);
                const bool accepted = target && w.data->ListDragOver(*target, w.data->lbDataFileDir);
                // The arrow means the list under the pointer accepts the file (ListDragOver);
                // anywhere else shows the no-drop cursor.
                SetCursor(LoadCursor(nullptr, accepted ? IDC_ARROW : IDC_NO));
                // Returning without default handling keeps the box from running its own
                // drag-selection while a file is dragged.
                return 0;
            }
        }
        break;
    case WM_LBUTTONUP:
        // The drag state is cleared before ReleaseCapture and the drop. A release away from all
        // three lists ends the drag without a drop; the drop itself runs inside kit.Guard.
        if (w.dragging) {
            w.dragging = false;
            w.pressed = false;
            ReleaseCapture();
            const POINT at = MessagePoint(hwnd, lParam);
            HWND target = nullptr;
            if (FileNameList* list = w.ListAt(at, &target))
                w.kit->Guard([&] { w.data->ListDragDrop(*list, w.data->lbDataFileDir); });
            return 0;
        }
        // A release without a drag is an ordinary click and goes on to the box's default handling.
        w.pressed = false;
        break;
    case WM_CAPTURECHANGED:
        // Taking the capture the list box already holds reports a change to itself: no loss.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            w.dragging = false;
        break;
    // The box owns the shared FilesTabWindows, so its final destruction message removes the
    // subclass and frees it.
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, BoxProc, kSubclassId);
        delete &w;
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// A data list: the Delete key removes the selected file.
LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
    auto& w = *reinterpret_cast<FilesTabWindows*>(ref);
    // Only Delete is taken. The matching list's selection is read first, ListKeyDown runs under
    // Guard, and 0 keeps the key from the box's default handling; every other message goes on.
    if (msg == WM_KEYDOWN && wParam == VK_DELETE) {
        for (std::size_t i = 0; i < w.lists.size(); ++i)
            if (w.lists[i] == hwnd) {
                FileNameList& list = w.data->ListOf(static_cast<int>(i) + 1);
                TakeSelection(hwnd, list);
                w.kit->Guard([&] { w.data->ListKeyDown(list, static_cast<int>(wParam)); });
            }
        return 0;
    }
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, ListProc, kSubclassId);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// The model's Changed refills this box. The lambda keeps a reference to the list, so the
// FileNameList must outlive the window. The first SyncList shows the current lines at once.
HWND AddList(ControlKit& kit, FileNameList& list, const char* name, RECT design) {
    HWND hwnd =
        kit.AddChild(WC_LISTBOXA, "", WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_TABSTOP,
                     kFiles, design, name);
    kit.Bind(list, hwnd);
    list.Changed = [hwnd, &list] { SyncList(hwnd, list); };
    SyncList(hwnd, list);
    return hwnd;
}

// With TTF_IDISHWND, uId is the control's handle. TTF_SUBCLASS lets the tooltip watch that
// control's mouse messages itself.
void AddHint(HWND tooltip, HWND owner, HWND control, const char* text) {
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(text);
    SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace

// Coordinates are 96-dpi pixels of the main window's client area.
void BuildFilesTab(ControlKit& kit, DataLists& data) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RedLabelProc;
    wc.hInstance = kit.Instance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // One LONG_PTR of extra bytes holds the font that RedLabelProc stores at offset kLabelFont.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = kRedLabelClass;
    RegisterClassA(&wc);
    // One topmost tooltip, owned by the main window, carries every hint of the tab.
    HWND tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, kit.Window(),
                                   nullptr, kit.Instance(), nullptr);
    // Freed by BoxProc on the box's WM_NCDESTROY.
    auto* windows = new FilesTabWindows{&kit, &data};

    kit.AddLabel("Available Data Files", kFiles, {12, 62, 196, 78});
    windows->box = AddList(kit, data.lbDataFileDir, "lbDataFileDir", {12, 80, 196, 276});
    AddHint(tooltip, kit.Window(), windows->box, "Drag file to one of the lists on the right");
    kit.AddLabel("(Drag file to desired list on right)", kFiles, {12, 280, 200, 296});

    struct Column {
        FileNameList& list;
        const char* name;
        Button& clear;
        const char* clearName;
    };
    // The order must match kinds 1 to 3 and kDataListKinds, because both the caption and ListOf(i
    // + 1) are chosen by i.
    const std::array<Column, 3> columns = {{{data.lbRPList, "lbRPList", data.bClearRPList, "bClearRPList"},
                                            {data.lbSPList, "lbSPList", data.bClearSPLlist, "bClearSPLlist"},
                                            {data.lbDBList, "lbDBList", data.bClearDBList, "bClearDBList"}}};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Columns are 124 pixels wide, with a step of 132: lefts of 210, 342 and 474. The last
        // column ends at 598, the Save button's right edge.
        const int left = 210 + 132 * static_cast<int>(i);
        kit.AddLabel(kDataListKinds[i].caption, kFiles, {left, 62, left + 124, 78});
        HWND list = AddList(kit, columns[i].list, columns[i].name, {left, 80, left + 124, 246});
        windows->lists[i] = list;
        SetWindowSubclass(list, ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(windows));
        AddHint(tooltip, kit.Window(), list, "To Delete Select file then press <Delete> key");
        kit.AddButton(columns[i].clear, columns[i].clearName, "Clear", kFiles,
                      {left + 32, 250, left + 92, 274});
    }
    // The box is subclassed after all three list handles are stored, so any drag it starts can
    // find every list.
    SetWindowSubclass(windows->box, BoxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(windows));

    // The red label is made from the class registered above, so it is drawn by RedLabelProc.
    kit.AddChild(kRedLabelClass,
                 "Changes On this Page will NOT take affect until the Save button is pressed.", 0, kFiles,
                 {12, 300, 466, 316});
    AddHint(tooltip, kit.Window(),
            kit.AddButton(data.bCancelSelvane, "bCancelSelvane", "Cancel", kFiles, {474, 292, 532, 316}),
            "Cancel All Selvane Changes");
    AddHint(tooltip, kit.Window(),
            kit.AddButton(data.bAcceptSelvane, "bAcceptSelvane", "Save", kFiles, {540, 292, 598, 316}),
            "Save All Selvane Changes");
}

} // namespace vp::win32
