// The Web tab in a window of its own: the list view lvBrowser shows the URL list, a double click
// defines an entry through the real "Define URL" dialog (worked through its edit, its buttons and
// Enter from a second thread, as the pilot works it), and a link dragged with OLE onto the list is
// added through the list's registered drop target; the URL list file beside the program is read
// after each. The hidden browser form TForm2 lies off the desktop; where the system has no HTML
// engine (the test prefix disables it) it refuses pages at once and shows nothing.
#include "web/win32/browser_form_win.h"
#include "web/win32/web_win.h"

#include "core/tests/core_fakes.h"
#include "core/tests/win/temp_dir.h"
#include "core/win32/com_object.h"
#include "core/win32/resource_ids.h"
#include "fake_http_get.h"
#include "web/tests/web_fakes.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vp {
namespace {

using testing::TempDir;

constexpr char kWindowClass[] = "VextaWebTabTest";
constexpr int kWidth = 660, kHeight = 360;

// A top-level window holding the Web tab as the main window holds it: the kit's pages, the tab
// shown, its messages to the kit.
class WebTabWindow {
public:
    explicit WebTabWindow(WebBrowser& web) {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = instance;
        wc.lpszClassName = kWindowClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(WS_EX_TOPMOST, kWindowClass, "Web tab", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                kHeight, nullptr, nullptr, instance, nullptr);
        kit_ = std::make_unique<win32::ControlKit>(instance, hwnd_,
                                                   [this](const std::string& e) { errors.push_back(e); });
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        kit_->AddPages();
        win32::BuildWebTab(*kit_, web);
        kit_->ShowPage(Tab::tsWeb);
        kit_->Layout({0, 30, kWidth, kHeight}, kHeight);
        list_ = FindWindowExA(kit_->Page(Tab::tsWeb), nullptr, WC_LISTVIEWA, nullptr);
        UpdateWindow(hwnd_);
    }
    ~WebTabWindow() {
        DestroyWindow(hwnd_);
        kit_.reset();
    }
    WebTabWindow(const WebTabWindow&) = delete;
    WebTabWindow& operator=(const WebTabWindow&) = delete;

    HWND Window() const { return hwnd_; }
    HWND List() const { return list_; }
    // The rows the list view shows: "name|address".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        const int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            rows.push_back(Cell(i, 0) + "|" + Cell(i, 1));
        return rows;
    }
    // A point of the list (client coordinates): the middle of row `row`, or below the rows.
    POINT RowPoint(int row) const {
        RECT r{};
        r.left = LVIR_BOUNDS;
        if (row >= 0 &&
            SendMessageA(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)))
            return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        RECT client{};
        GetClientRect(list_, &client);
        return {20, client.bottom - 10};
    }
    void DoubleClick(POINT at) const {
        SendMessageA(list_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    }

    std::vector<std::string> errors;

private:
    std::string Cell(int row, int column) const {
        char text[512] = "";
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list_, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<WebTabWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        LRESULT result = 0;
        if (self && self->kit_ && self->kit_->HandleMessage(msg, wParam, lParam, result))
            return result;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    std::unique_ptr<win32::ControlKit> kit_;
};

// The pilot's step in the dialog: the text typed into the edit (none: left as it is), then a
// button clicked, or Enter pressed in the edit.
struct DialogStep {
    const char* text;
    int button; // IDOK, IDCANCEL, IDC_URL_REMOVE, or 0 for Enter
};

// Works the "Define URL" dialog from a second thread while the first one runs it: waits for the
// dialog with the caption, records what its label and edit show at each step, then types and
// clicks; at the end the dialog must be gone.
class DialogPilot {
public:
    DialogPilot(std::string caption, std::vector<DialogStep> steps)
        : thread_([this, caption = std::move(caption), steps = std::move(steps)] { Run(caption, steps); }) {}
    ~DialogPilot() { Join(); }
    DialogPilot(const DialogPilot&) = delete;
    DialogPilot& operator=(const DialogPilot&) = delete;

    void Join() {
        if (thread_.joinable())
            thread_.join();
    }
    std::vector<std::string> shown; // "label|edit" at each step
    bool found = false, closed = false;

private:
    static std::string Item(HWND dialog, int id) {
        char text[512] = "";
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    // Waits (at most 10 s) until `ready` holds.
    template <typename F>
    static bool Until(F ready) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ready()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    void Run(const std::string& caption, const std::vector<DialogStep>& steps) {
        HWND dialog = nullptr;
        found = Until([&] { return (dialog = FindWindowA(MAKEINTATOM(32770), caption.c_str())) != nullptr; });
        if (!found)
            return;
        for (const DialogStep& step : steps) {
            const std::string label = Item(dialog, IDC_URL_LABEL);
            shown.push_back(label + "|" + Item(dialog, IDC_URL_EDIT));
            if (step.text)
                SetDlgItemTextA(dialog, IDC_URL_EDIT, step.text);
            if (step.button == 0) { // Enter in the edit, through the dialog's own loop
                PostMessageA(GetDlgItem(dialog, IDC_URL_EDIT), WM_KEYDOWN, VK_RETURN, 1);
                // The next step starts once the dialog has taken it (its label changes or it closes).
                Until([&] { return !IsWindow(dialog) || Item(dialog, IDC_URL_LABEL) != label; });
            } else {
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, step.button)));
            }
        }
        closed = Until([&] { return !IsWindow(dialog); });
    }

    std::thread thread_;
};

// A link as a browser drags it: its address as "UniformResourceLocator" and, when given, its
// title as the name of the shortcut file in "FileGroupDescriptor"; or only plain text.
class DraggedData final : public vp::win32::ComObject<IDataObject, vp::win32::Lifetime::Owned> {
public:
    void Add(const char* format, std::string bytes) {
        formats_[static_cast<CLIPFORMAT>(RegisterClipboardFormatA(format))] = std::move(bytes);
    }
    void Add(CLIPFORMAT format, std::string bytes) { formats_[format] = std::move(bytes); }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        const std::string& bytes = formats_.at(format->cfFormat);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!memory)
            return E_OUTOFMEMORY;
        std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
        GlobalUnlock(memory);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format && (format->tymed & TYMED_HGLOBAL) && formats_.count(format->cfFormat) ? S_OK
                                                                                             : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out)
            out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        std::vector<FORMATETC> list;
        for (const auto& f : formats_)
            list.push_back({f.first, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::map<CLIPFORMAT, std::string> formats_;
};

// The drag's source: the mouse is let go over the list after a few checks of the drag.
class DropSoon final : public vp::win32::ComObject<IDropSource, vp::win32::Lifetime::Owned> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
        return ++checks_ >= 3 ? DRAGDROP_S_DROP : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    int checks_ = 0;
};

// A link title as a browser names its shortcut in "FileGroupDescriptor".
std::string GroupDescriptor(const std::string& fileName) {
    FILEGROUPDESCRIPTORA group{};
    group.cItems = 1;
    lstrcpynA(group.fgd[0].cFileName, fileName.c_str(), MAX_PATH);
    return std::string(reinterpret_cast<const char*>(&group), sizeof group);
}

struct WebTabTest : ::testing::Test {
    TempDir dir;
    vp::testing::CoreHarness h;
    vp::testing::FakeHttpGet http;
    win32::Win32UrlDialogs dialogs{GetModuleHandleA(nullptr)};
    DiskUrlFileStore urlFiles;
    vp::testing::FakeBrowserControl control;
    vp::testing::FakeConsolePages console;
    std::unique_ptr<WebBrowser> web;
    std::unique_ptr<WebTabWindow> window;

    void Open(const std::string& file) {
        h.core.SetProgramDir(dir.Path());
        if (!file.empty())
            TempDir::WriteFile(Stored(), file);
        web = std::make_unique<WebBrowser>(h.core, WebServices{http, dialogs, urlFiles, control}, console,
                                           WebHost{});
        web->LoadUrlList();
        window = std::make_unique<WebTabWindow>(*web);
        dialogs.SetOwner(window->Window());
    }
    void TearDown() override {
        window.reset();
        web.reset();
    }
    std::string Stored() const { return dir.Path() + kUrlFileName; }
};

TEST_F(WebTabTest, DefineUrlAddsEditsAndRemovesEntriesThroughTheDialogsControls) {
    Open("Alpha\r\nhttp://alpha.test/\r\n");
    EXPECT_EQ(window->Rows(), std::vector<std::string>{"Alpha|http://alpha.test/"});
    const std::string address = TfrmURLcfg::kAddressPrompt, name = TfrmURLcfg::kNamePrompt;
    struct Case {
        const char* what;
        int row; // -1: the empty area below the rows
        std::string caption;
        std::vector<DialogStep> steps;
        std::vector<std::string> shown;
        std::vector<std::string> rows;
        std::string stored;
    };
    const std::vector<Case> cases{
        {"a new entry: its address with OK, no name with Enter",
         -1,
         "Define URL: 2",
         {{"http://beta.test/", IDOK}, {"", 0}},
         {address + "|", name + "|"},
         {"Alpha|http://alpha.test/", "http://beta.test/|http://beta.test/"},
         "Alpha\r\nhttp://alpha.test/\r\nhttp://beta.test/\r\nhttp://beta.test/\r\n"},
        {"the first entry renamed: the address kept with Enter, a name with OK",
         0,
         "Define URL: 1",
         {{nullptr, 0}, {"First", IDOK}},
         {address + "|http://alpha.test/", name + "|Alpha"},
         {"First|http://alpha.test/", "http://beta.test/|http://beta.test/"},
         "First\r\nhttp://alpha.test/\r\nhttp://beta.test/\r\nhttp://beta.test/\r\n"},
        {"Cancel on the empty area adds nothing",
         -1,
         "Define URL: 3",
         {{"http://never.test/", IDCANCEL}},
         {address + "|"},
         {"First|http://alpha.test/", "http://beta.test/|http://beta.test/"},
         "First\r\nhttp://alpha.test/\r\nhttp://beta.test/\r\nhttp://beta.test/\r\n"},
        {"Remove deletes the second entry",
         1,
         "Define URL: 2",
         {{nullptr, IDC_URL_REMOVE}},
         {address + "|http://beta.test/"},
         {"First|http://alpha.test/"},
         "First\r\nhttp://alpha.test/\r\n"},
    };
    for (const Case& c : cases) {
        DialogPilot pilot(c.caption, c.steps);
        window->DoubleClick(window->RowPoint(c.row));
        pilot.Join();
        EXPECT_TRUE(pilot.found) << c.what << ": no dialog \"" << c.caption << "\"";
        EXPECT_TRUE(pilot.closed) << c.what;
        EXPECT_EQ(pilot.shown, c.shown) << c.what;
        EXPECT_EQ(window->Rows(), c.rows) << c.what;
        EXPECT_EQ(TempDir::ReadFile(Stored()), c.stored) << c.what;
    }
    EXPECT_TRUE(window->errors.empty()) << window->errors.front();
}

TEST_F(WebTabTest, ALinkDroppedOnTheListIsAddedAndStoredAndTextIsRefused) {
    Open("");
    RECT list{};
    GetWindowRect(window->List(), &list);
    SetCursorPos((list.left + list.right) / 2, (list.top + list.bottom) / 2);
    const auto drag = [](DraggedData& data) {
        DropSoon source;
        DWORD effect = DROPEFFECT_NONE;
        const HRESULT hr = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
        return std::make_pair(hr, effect);
    };

    DraggedData link;
    link.Add("UniformResourceLocator", std::string("http://drop.test/page.html") + '\0');
    link.Add("FileGroupDescriptor", GroupDescriptor("Dropped Page.url"));
    const auto [hr, effect] = drag(link);
    EXPECT_EQ(hr, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_LINK));
    EXPECT_EQ(window->Rows(), std::vector<std::string>{"Dropped Page|http://drop.test/page.html"});
    EXPECT_EQ(TempDir::ReadFile(Stored()), "Dropped Page\r\nhttp://drop.test/page.html\r\n");

    DraggedData untitled;
    untitled.Add("UniformResourceLocator", std::string("http://bare.test/") + '\0');
    drag(untitled);
    EXPECT_EQ(TempDir::ReadFile(Stored()),
              "Dropped Page\r\nhttp://drop.test/page.html\r\nhttp://bare.test/\r\nhttp://bare.test/\r\n");

    DraggedData text;
    text.Add(CF_TEXT, std::string("http://text.test/") + '\0');
    const auto [textHr, textEffect] = drag(text);
    EXPECT_EQ(textEffect, static_cast<DWORD>(DROPEFFECT_NONE)) << std::hex << textHr;
    EXPECT_EQ(window->Rows().size(), 2u);
    EXPECT_TRUE(window->errors.empty()) << window->errors.front();
}

TEST(HiddenBrowserFormWin, LiesOffTheDesktopAndWithoutAnEngineRefusesPagesAtOnce) {
    win32::TForm2 form(GetModuleHandleA(nullptr));
    form.FormShow();
    RECT r{};
    GetWindowRect(form.Handle(), &r);
    EXPECT_EQ(r.left, -1000);
    EXPECT_LT(r.right, 0) << "a part of the form is on the desktop";
    char caption[32] = "";
    GetWindowTextA(form.Handle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Form2");

    IUnknown* engine = nullptr;
    const GUID htmlDocument = {0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};
    if (SUCCEEDED(CoCreateInstance(htmlDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&engine)))) {
        engine->Release();
        GTEST_SKIP() << "this system has the HTML engine: the refusal is for systems without it";
    }
    int calls = 0;
    EXPECT_FALSE(form.Load("http://a.test/", "<p>text</p>", 512, [&](bool) { ++calls; }));
    EXPECT_FALSE(form.Load("http://a.test/", "<p>text</p>", 512, [&](bool) { ++calls; })) << "asked again";
    PagePixels picture;
    EXPECT_FALSE(form.Draw(0, 0, 512, 256, picture));
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_EQ(calls, 0);
    // Nothing else of this thread shows (no prompt for an engine).
    struct Shown {
        HWND form;
        std::vector<std::string> others;
    } shown{form.Handle(), {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM data) {
            auto* s = reinterpret_cast<Shown*>(data);
            char text[128] = "";
            GetWindowTextA(hwnd, text, sizeof text);
            if (hwnd != s->form && IsWindowVisible(hwnd))
                s->others.push_back(text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    EXPECT_TRUE(shown.others.empty()) << shown.others.front();
}

} // namespace
} // namespace vp
