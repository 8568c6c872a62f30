/*
 * Builds the Web tab's list view and wires it to the WebBrowser model, and runs the "Define URL"
 * dialog over a TfrmURLcfg model. ShowEntries refills the list from the model each time the
 * model's Changed callback fires. The list is subclassed so that a double click selects the entry
 * under the mouse and defines it, and so that its drop target and per-list state are released with
 * the window. LinkDropTarget accepts only drags that carry a URL format. It reads the link through
 * ReadDroppedLink and passes the address and title to the model's drop handler.
 */
#include "web_win.h"

#include "core/win32/com_object.h"
#include "core/win32/com_ptr.h"
#include "core/win32/resource_ids.h"

#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include <string>

namespace vp::win32 {

namespace {

constexpr char kListHint[] =
    "Double click to add, edit or delete entries or Drag a link from your web browser and drop on the list.";

// Each format is registered once, on first use, and the id is cached in the function's static for
// later calls.
UINT UrlFormat() {
    static const UINT format = RegisterClipboardFormatA("UniformResourceLocator");
    return format;
}
UINT WideUrlFormat() {
    static const UINT format = RegisterClipboardFormatA("UniformResourceLocatorW");
    return format;
}
UINT GroupDescriptorFormat() {
    static const UINT format = RegisterClipboardFormatA("FileGroupDescriptor");
    return format;
}

FORMATETC Format(UINT format) {
    return {static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// The bytes of one format of the data, as the global memory holds them.
std::string GlobalBytes(IDataObject* data, UINT format) {
    // GetData allocates the medium, so it is released on every path that got it, including a
    // medium of another type.
    FORMATETC f = Format(format);
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&f, &medium)))
        return {};
    std::string bytes;
    if (medium.tymed == TYMED_HGLOBAL) {
        if (const void* p = GlobalLock(medium.hGlobal)) {
            // GlobalSize can report more bytes than the data source wrote, so callers cut the text
            // at its first NUL.
            bytes.assign(static_cast<const char*>(p), GlobalSize(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
        }
    }
    ReleaseStgMedium(&medium);
    return bytes;
}

// Only the two URL formats decide acceptance; the descriptor format alone is not enough.
bool HasLink(IDataObject* data) {
    FORMATETC a = Format(UrlFormat()), w = Format(WideUrlFormat());
    return data && (data->QueryGetData(&a) == S_OK || data->QueryGetData(&w) == S_OK);
}

// The list's drop target: links only, the drag image shown through the system's helper.
class LinkDropTarget final : public ComObject<IDropTarget> {
public:
    LinkDropTarget(HWND list, ControlKit& kit, WebBrowser& web) : list_(list), kit_(kit), web_(web) {
        // The drag-image helper is optional: if it cannot be created, helper_ stays empty and
        // every drag method skips the image calls.
        if (FAILED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IDropTargetHelper, helper_.put_void())))
            helper_.reset();
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL at, DWORD* effect) override {
        // The decision is made once per drag here, and DragOver and Drop reuse accept_.
        accept_ = HasLink(data);
        if (accept_)
            link_ = ReadDroppedLink(data); // the data fetched when the drag enters
        *effect = accept_ ? DROPEFFECT_LINK : DROPEFFECT_NONE;
        if (helper_) {
            POINT p{at.x, at.y};
            helper_->DragEnter(list_, data, &p, *effect);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL at, DWORD* effect) override {
        *effect = accept_ ? DROPEFFECT_LINK : DROPEFFECT_NONE;
        if (helper_) {
            POINT p{at.x, at.y};
            helper_->DragOver(&p, *effect);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        if (helper_)
            helper_->DragLeave();
        return S_OK;
    }
    // Drop uses the link read at DragEnter; only when that read gave no address is the link read
    // again from the dropped data.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL at, DWORD* effect) override {
        *effect = accept_ ? DROPEFFECT_LINK : DROPEFFECT_NONE;
        if (helper_) {
            POINT p{at.x, at.y};
            helper_->Drop(data, &p, *effect);
        }
        if (accept_) {
            const DroppedLink link = link_.address.empty() ? ReadDroppedLink(data) : link_;
            // The handler runs through kit_.Guard with copies of the address and title.
            kit_.Guard([&] { web_.DropURLTarget1Drop(link.address, link.title); });
        }
        return S_OK;
    }

private:
    HWND list_;
    ControlKit& kit_;
    WebBrowser& web_;
    ComPtr<IDropTargetHelper> helper_;
    bool accept_ = false;
    DroppedLink link_;
};

struct ListState {
    ControlKit& kit;
    WebBrowser& web;
    bool registered = false;
};

// The list view: a double click chooses the entry under the mouse (none on the empty area) and
// defines it; the drop target goes with the window.
LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* state = reinterpret_cast<ListState*>(data);
    if (msg == WM_LBUTTONDBLCLK) {
        // The list view handles the click first, so its own selection is in place before the hit
        // test.
        const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
        LVHITTESTINFO hit{};
        // lParam holds client coordinates, and the cast to short keeps negative values.
        // LVM_HITTEST returns -1 over empty space, so Select receives -1 there.
        hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int item = static_cast<int>(SendMessageA(hwnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        state->kit.Guard([&] {
            state->web.lvBrowser.Select(item);
            state->web.lvBrowserDblClick();
        });
        return result;
    }
    if (msg == WM_NCDESTROY) {
        // The drop target is revoked, and OLE left, only when BuildWebTab registered it. This
        // pairs with the OleInitialize that BuildWebTab kept.
        if (state->registered) {
            RevokeDragDrop(hwnd);
            OleUninitialize();
        }
        RemoveWindowSubclass(hwnd, ListProc, 1);
        // ListState was allocated in BuildWebTab, and this subclass owns it until the window goes
        // away.
        delete state;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

void ShowEntries(HWND list, const UrlListView& model) {
    // Redraw stays off while every row is rebuilt, and is switched back on afterwards with a
    // single repaint.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    int row = 0;
    for (const UrlEntry& e : model.Entries()) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>(e.name.c_str());
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        // Subitem 1 is the URL column. The name goes in column 0 when the row is inserted.
        item.iSubItem = 1;
        item.pszText = const_cast<char*>(e.address.c_str());
        SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        ++row;
    }
    // A negative Selected() means there is no selection, so no row is marked.
    if (model.Selected() >= 0) {
        LVITEMA state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(model.Selected()),
                     reinterpret_cast<LPARAM>(&state));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The dialog's window: the model's caption, label and edit, its buttons to the model's handlers.
INT_PTR CALLBACK DefineUrlProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The model pointer is null until WM_INITDIALOG stores it in DWLP_USER. Messages that arrive
    // earlier fall through to the default handling.
    auto* model = reinterpret_cast<TfrmURLcfg*>(GetWindowLongPtrA(dialog, DWLP_USER));
    const auto show = [&] {
        SetWindowTextA(dialog, model->Caption.c_str());
        SetDialogItemText(dialog, IDC_URL_LABEL, model->lblURLName);
        SetDialogItemText(dialog, IDC_URL_EDIT, model->edtURL);
        HWND edit = GetDlgItem(dialog, IDC_URL_EDIT);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
    };
    switch (msg) {
    case WM_INITDIALOG:
        model = reinterpret_cast<TfrmURLcfg*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SendDlgItemMessageA(dialog, IDC_URL_EDIT, EM_LIMITTEXT, TfrmURLcfg::kMaxLength, 0);
        show();
        return FALSE; // the focus is set
    case WM_COMMAND:
        if (!model)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK:
            // The edit's text is copied into the model before btnOKClick, so the handler sees what
            // the user typed.
            model->edtURL = DialogItemText(dialog, IDC_URL_EDIT);
            model->btnOKClick();
            break;
        case IDC_URL_REMOVE:
            model->Button1Click();
            break;
        case IDCANCEL:
            model->Cancel();
            break;
        default:
            return FALSE;
        }
        // When the handler closes the model, the dialog ends and returns the button's id.
        // Otherwise show() refreshes the caption, label and edit from the model, which the handler
        // may have changed.
        if (model->Closed)
            EndDialog(dialog, LOWORD(wParam));
        else
            show();
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

DroppedLink ReadDroppedLink(IDataObject* data) {
    DroppedLink link;
    std::string address = GlobalBytes(data, UrlFormat());
    link.address = address.substr(0, address.find('\0'));
    if (link.address.empty()) {
        const std::string wide = GlobalBytes(data, WideUrlFormat());
        // The byte count is divided by the size of wchar_t. A trailing odd byte is dropped.
        std::wstring text(reinterpret_cast<const wchar_t*>(wide.data()), wide.size() / sizeof(wchar_t));
        text = text.substr(0, text.find(L'\0'));
        // The first call only measures the converted length. For example, 20 wide characters of
        // plain ASCII give size 20, and the second call fills the resized string.
        const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                             0, nullptr, nullptr);
        link.address.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), link.address.data(), size,
                            nullptr, nullptr);
    }
    const std::string group = GlobalBytes(data, GroupDescriptorFormat());
    // The descriptor is read only if the data holds at least one whole header, and only its first
    // item's name is used.
    if (group.size() >= sizeof(FILEGROUPDESCRIPTORA)) {
        const auto* descriptor = reinterpret_cast<const FILEGROUPDESCRIPTORA*>(group.data());
        if (descriptor->cItems > 0) {
            std::string name = descriptor->fgd[0].cFileName;
            // For example, "Home page.url" becomes "Home page". A name that is exactly ".url" is
            // left unchanged, because its size is not greater than 4.
            if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".url") == 0)
                name.resize(name.size() - 4);
            link.title = name;
        }
    }
    return link;
}

// Coordinates are 96-dpi pixels of the main window's client area.
void BuildWebTab(ControlKit& kit, WebBrowser& web) {
    constexpr Tab kWeb = Tab::tsWeb;
    kit.AddLabel(kListHint, kWeb, {12, 44, 620, 62});
    HWND list =
        kit.AddChild(WC_LISTVIEWA, "",
                     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VSCROLL,
                     kWeb, {12, 64, 620, 300}, "lvBrowser", true);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const std::pair<const char*, int> columns[] = {{"Name", 248}, {"URL", 348}};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>(columns[i].first);
        // The column widths are given at 96 dpi and scaled by the kit.
        column.cx = kit.Scale(columns[i].second);
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    kit.Bind(web.lvBrowser, list);
    web.lvBrowser.Changed = [list, &web] { ShowEntries(list, web.lvBrowser); };
    ShowEntries(list, web.lvBrowser);

    // The state is handed to the subclass, which deletes it on WM_NCDESTROY.
    auto* state = new ListState{kit, web};
    // OLE is initialized once for each list. If registration fails, it is undone at once, so that
    // WM_NCDESTROY has nothing to undo.
    if (SUCCEEDED(OleInitialize(nullptr))) {
        auto* target = new LinkDropTarget(list, kit, web);
        state->registered = SUCCEEDED(RegisterDragDrop(list, target));
        target->Release(); // the registration holds it
        if (!state->registered)
            OleUninitialize();
    }
    SetWindowSubclass(list, ListProc, 1, reinterpret_cast<DWORD_PTR>(state));
}

void Win32UrlDialogs::ShowDefineUrl(TfrmURLcfg& dialog) {
    // The call is modal. The model reaches DefineUrlProc as the lParam of WM_INITDIALOG.
    DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_URLCFG), owner_, DefineUrlProc,
                    reinterpret_cast<LPARAM>(&dialog));
}

} // namespace vp::win32
