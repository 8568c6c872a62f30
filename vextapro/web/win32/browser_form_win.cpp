/*
 * Hosts the system's WebBrowser control in an off-screen popup window and turns an HTML string
 * into a picture of pixels. EnsureControl creates the control once, in place in that window, and
 * navigates it to about:blank. Load stores the HTML and a done callback and starts a 25 ms poll
 * timer. Poll waits for the blank document, streams the HTML into it, then waits for readyState
 * "complete" and calls Finish, which reports once through the callback. Extent and Draw work only
 * in the Complete state, and Stop ends a load and drops the callback without calling it.
 */
#include "browser_form_win.h"

#include "core/win32/com_ptr.h"
#include "core/win32/top_down_bitmap.h"

#include <exdisp.h>
#include <mshtmdid.h>
#include <mshtmhst.h>
#include <mshtml.h>
#include <ole2.h>

#include <algorithm>
#include <string_view>

namespace vp::win32 {

namespace {

constexpr char kFormClass[] = "VextaProBrowserForm";
// The poll timer's id and period: Poll runs every 25 ms while a page loads.
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 25;
// The form sits 1000 pixels left of the screen's origin, off the visible area.
constexpr int kFormLeft = -1000;
constexpr int kViewWidth = 512, kViewHeight = 256;
// The HTML document class of the system's engine (CLSID_HTMLDocument, not in every import library).
constexpr GUID kHtmlDocumentClass = {
    0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};

// What a document may do: load its pictures; no scripts, Java, ActiveX controls, behaviours,
// refreshes to elsewhere or dialogs.
constexpr LONG kDownloadControl = DLCTL_DLIMAGES | DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA |
                                  DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS | DLCTL_NO_BEHAVIORS |
                                  DLCTL_NO_CLIENTPULL | DLCTL_SILENT;

// The control's window for a page seen width x height: the scroll bars fall outside what is
// drawn into the console picture.
RECT ViewRect(int width, int height) {
    // The window is larger than the view by one scroll bar's width and height. With 17-pixel bars,
    // 512x256 gives 529x273, and only the top-left width x height is copied.
    return {0, 0, width + GetSystemMetrics(SM_CXVSCROLL), height + GetSystemMetrics(SM_CYHSCROLL)};
}

// The container's side of the control: its client site, in-place site and frame, the ambient
// properties (what a document may do) and the document host's flags. Counted by COM: the control
// keeps references to it while it lives.
class Site final : public IOleClientSite,
                   public IOleInPlaceSite,
                   public IOleInPlaceFrame,
                   public IDispatch,
                   public IDocHostUIHandler {
public:
    // The count starts at 1, the creator's reference, which Browser gives back in its destructor.
    explicit Site(HWND window) : window_(window) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out)
            return E_POINTER;
        // IUnknown maps to the IOleClientSite base, so every request for IUnknown returns the same
        // pointer, as COM identity requires.
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IOleClientSite))
            *out = static_cast<IOleClientSite*>(this);
        else if (riid == __uuidof(IOleWindow) || riid == __uuidof(IOleInPlaceSite))
            *out = static_cast<IOleInPlaceSite*>(this);
        else if (riid == __uuidof(IOleInPlaceUIWindow) || riid == __uuidof(IOleInPlaceFrame))
            *out = static_cast<IOleInPlaceFrame*>(this);
        else if (riid == __uuidof(IDispatch))
            *out = static_cast<IDispatch*>(this);
        else if (riid == __uuidof(IDocHostUIHandler))
            *out = static_cast<IDocHostUIHandler*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // Each interface handed out holds one reference.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        // The last Release deletes the site. The destructor is private, so this is the only way it
        // is destroyed.
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IOleWindow (of the in-place site and of the frame)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window)
            return E_POINTER;
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker)
            *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container)
            *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO info) override {
        // All five out parameters are written, so each must be present.
        if (!frame || !document || !position || !clip || !info)
            return E_POINTER;
        *frame = static_cast<IOleInPlaceFrame*>(this);
        // The frame returned is this object, with its own reference for the caller. No separate
        // document window is offered.
        AddRef();
        *document = nullptr;
        // The control's position and clip are the whole client area of the form window.
        GetClientRect(window_, position);
        *clip = *position;
        info->fMDIApp = FALSE;
        info->hwndFrame = window_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow, IOleInPlaceFrame: no tools, menus or status line.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return OLE_E_INVALIDRECT; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; } // also the document host's
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: the ambient properties. Only what a document may download and run is answered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        // Only DISPID_AMBIENT_DLCONTROL is answered. Every other ambient property is reported as
        // not there, so the control uses its default.
        if (member != DISPID_AMBIENT_DLCONTROL || !result)
            return DISP_E_MEMBERNOTFOUND;
        VariantInit(result);
        result->vt = VT_I4;
        // The kDownloadControl flags go back as a 32-bit integer.
        result->lVal = kDownloadControl;
        return S_OK;
    }

    // IDocHostUIHandler: no border, no menus, no text selection, nothing reached from a page.
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override {
        if (!info)
            return E_POINTER;
        // Turns off the 3-D border and the help menu, and sets dialog style.
        info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_DISABLE_HELP_MENU;
        info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                     IOleInPlaceUIWindow*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD) override {
        if (key)
            *key = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget** target) override {
        if (target)
            *target = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override {
        if (external)
            *external = nullptr;
        return E_NOTIMPL;
    }
    // S_FALSE leaves each address as it is.
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* out) override {
        if (out)
            *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** out) override {
        if (out)
            *out = nullptr;
        return S_FALSE;
    }

private:
    ~Site() = default;
    LONG refs_ = 1;
    HWND window_;
};

// The scrollable size of an element (0, 0 when it is not there).
PageExtent ScrollSize(IHTMLElement* element) {
    // The scroll sizes come from IHTMLElement2, and any failed step gives 0, 0.
    ComPtr<IHTMLElement2> e;
    long width = 0, height = 0;
    if (element && SUCCEEDED(element->QueryInterface(__uuidof(IHTMLElement2), e.put_void())) &&
        SUCCEEDED(e->get_scrollWidth(&width)) && SUCCEEDED(e->get_scrollHeight(&height)))
        return {static_cast<int>(width), static_cast<int>(height)};
    return {};
}

} // namespace

// The control WebBrowser1 in place in the form's window, with its site.
struct TForm2::Browser {
    Site* site = nullptr; // one reference, ours
    ComPtr<IOleObject> object;
    ComPtr<IOleInPlaceObject> inPlace;
    ComPtr<IWebBrowser2> WebBrowser1;
    bool blankReady = false; // the first document (about:blank) is there to take the pages
    // The size last given to the control's window; Resize compares against it.
    int width = kViewWidth, height = kViewHeight;

    explicit Browser(HWND window) : site(new Site(window)) {}
    ~Browser() {
        // Leaves in-place activation, closes without saving and detaches the site before the
        // interfaces are released, then gives back the site reference last.
        if (inPlace)
            inPlace->InPlaceDeactivate();
        if (object) {
            object->Close(OLECLOSE_NOSAVE);
            object->SetClientSite(nullptr);
        }
        WebBrowser1.reset();
        inPlace.reset();
        object.reset();
        site->Release();
    }
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // The document as `T`, empty when there is none.
    template <typename T>
    void Document(ComPtr<T>& out) const {
        out.reset();
        ComPtr<IDispatch> document;
        // The document is queried for T; a document without T leaves out empty.
        if (SUCCEEDED(WebBrowser1->get_Document(document.put())) && document)
            document.As(out);
    }

    // The control's window sized for a page seen width x height.
    void Resize(HWND window, int w, int h) {
        // An unchanged size returns at once, so repeated Draws of the same view do not touch the
        // window.
        if (w == width && h == height)
            return;
        width = w;
        height = h;
        const RECT view = ViewRect(w, h);
        SetWindowPos(window, nullptr, 0, 0, view.right, view.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The in-place object gets the same rectangle as both its position and its clip.
        inPlace->SetObjectRects(&view, &view);
    }
};

TForm2::TForm2(HINSTANCE instance) {
    // Without OLE, EnsureControl always returns false and the pages fall to the own renderer. The
    // flag also decides whether OleUninitialize is called.
    oleReady_ = SUCCEEDED(OleInitialize(nullptr));
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kFormClass;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc); // (already there for a second form)
    const RECT view = ViewRect(kViewWidth, kViewHeight);
    // The window is a tool window that never activates, so it takes no focus and stays off the
    // taskbar. `this` reaches WindowProc through the create parameters.
    hwnd_ =
        CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kFormClass, "Form2", WS_POPUP | WS_CLIPCHILDREN,
                        kFormLeft, 0, view.right, view.bottom, nullptr, nullptr, instance, this);
}

TForm2::~TForm2() {
    // Stop kills the poll timer and drops the callback before the control goes.
    Stop();
    browser_.reset(); // while the window is there for the control to leave
    if (hwnd_)
        DestroyWindow(hwnd_);
    if (oleReady_)
        OleUninitialize();
}

void TForm2::FormShow() {
    // Shown off screen without activation, and the size stays as created.
    if (hwnd_)
        SetWindowPos(hwnd_, nullptr, kFormLeft, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

LRESULT CALLBACK TForm2::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The form pointer arrives with WM_NCCREATE; messages before it find no form.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<TForm2*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_TIMER:
        // Only the poll timer is handled here; any other timer goes to the default procedure.
        if (form && wParam == kPollTimer) {
            form->Poll();
            return 0;
        }
        break;
    case WM_MOUSEACTIVATE:
        // A click never activates the form.
        return MA_NOACTIVATE;
    case WM_NCDESTROY:
        // Cleared so that a message arriving after destruction finds no form.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool TForm2::EnsureControl() {
    if (browser_)
        return true;
    if (!oleReady_ || !hwnd_)
        return false;
    if (!engineChecked_) {
        // Without the HTML engine the control shows nothing; asking for it is quick and shows no
        // dialog either way.
        engineChecked_ = true;
        ComPtr<IUnknown> document;
        engineThere_ = SUCCEEDED(CoCreateInstance(kHtmlDocumentClass, nullptr, CLSCTX_INPROC_SERVER,
                                                  __uuidof(IUnknown), document.put_void()));
    }
    // Once the engine is missing or the control has failed, engineThere_ stays false and every
    // later call returns false at once.
    if (!engineThere_)
        return false;
    auto browser = std::make_unique<Browser>(hwnd_);
    RECT view = ViewRect(kViewWidth, kViewHeight);
    // Creation, the client site, in-place activation in the form window and both interfaces must
    // all succeed. On failure, the partly built Browser is destroyed on return.
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IOleObject),
                                browser->object.put_void())) ||
        FAILED(browser->object->SetClientSite(browser->site)) ||
        FAILED(browser->object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, browser->site, 0, hwnd_, &view)) ||
        FAILED(browser->object.As(browser->inPlace)) || FAILED(browser->object.As(browser->WebBrowser1))) {
        engineThere_ = false; // not again: the own renderer draws the pages
        return false;
    }
    // Silent keeps the control from showing dialogs of its own.
    browser->WebBrowser1->put_Silent(VARIANT_TRUE);
    browser->WebBrowser1->put_RegisterAsDropTarget(VARIANT_FALSE);
    // Navigating to about:blank gives the control a document to stream pages into; Poll waits for
    // it to be complete.
    BSTR blank = SysAllocString(L"about:blank");
    const HRESULT navigated = browser->WebBrowser1->Navigate(blank, nullptr, nullptr, nullptr, nullptr);
    SysFreeString(blank);
    if (FAILED(navigated)) {
        engineThere_ = false;
        return false;
    }
    browser_ = std::move(browser);
    return true;
}

bool TForm2::Load(const std::string&, const std::string& html, int width,
                  std::function<void(bool complete)> done) {
    // A load in progress is stopped and its callback dropped without being called.
    Stop();
    if (!EnsureControl())
        return false;
    // Only the width follows the console; the height is always kViewHeight.
    browser_->Resize(hwnd_, width, kViewHeight);
    html_ = html;
    done_ = std::move(done);
    state_ = State::Blank;
    // The HTML goes in on later polls, once the blank document is ready.
    SetTimer(hwnd_, kPollTimer, kPollMs, nullptr);
    return true;
}

void TForm2::Poll() {
    // With no control or no waiting callback there is nothing to poll, and the timer stops itself.
    if (!browser_ || !done_) {
        KillTimer(hwnd_, kPollTimer);
        return;
    }
    if (state_ == State::Blank) {
        // blankReady is set once per control, so later loads skip the wait for about:blank.
        if (!browser_->blankReady) {
            READYSTATE ready = READYSTATE_UNINITIALIZED;
            ComPtr<IHTMLDocument2> blank;
            browser_->Document(blank);
            if (FAILED(browser_->WebBrowser1->get_ReadyState(&ready)) || ready != READYSTATE_COMPLETE ||
                !blank)
                return;
            browser_->blankReady = true;
        }
        // The page goes into the document as a stream (the way a saved document is read back).
        ComPtr<IPersistStreamInit> document;
        browser_->Document(document);
        ComPtr<IStream> stream;
        ULONG written = 0;
        const LARGE_INTEGER start{};
        // A short write counts as a failure. The stream is rewound to its start before Load reads
        // it.
        if (!document || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) ||
            FAILED(stream->Write(html_.data(), static_cast<ULONG>(html_.size()), &written)) ||
            written != html_.size() || FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
            FAILED(document->InitNew()) || FAILED(document->Load(stream.get()))) {
            Finish(false);
            return;
        }
        // The HTML is no longer needed once the document holds it.
        html_.clear();
        state_ = State::Loading;
        return;
    }
    if (state_ == State::Loading) {
        ComPtr<IHTMLDocument2> document;
        browser_->Document(document);
        BSTR ready = nullptr;
        // A missing document or unreadable state ends the load as failed. Any state other than
        // "complete" waits for the next poll.
        if (!document || FAILED(document->get_readyState(&ready))) {
            Finish(false);
            return;
        }
        const bool complete = ready && std::wstring_view(ready) == L"complete";
        // The BSTR is freed whatever its value; SysFreeString accepts null.
        SysFreeString(ready);
        if (complete)
            Finish(true);
    }
}

void TForm2::Finish(bool complete) {
    KillTimer(hwnd_, kPollTimer);
    state_ = complete ? State::Complete : State::Idle;
    html_.clear();
    // The callback is moved out and cleared before it runs, so it is called once. A Load or Stop
    // made from inside it works on a fresh callback.
    const std::function<void(bool)> done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(complete);
}

PageExtent TForm2::Extent() {
    // Only a complete document has a size; otherwise the result is 0, 0.
    if (state_ != State::Complete || !browser_)
        return {};
    ComPtr<IHTMLDocument2> document;
    browser_->Document(document);
    ComPtr<IHTMLDocument3> document3;
    ComPtr<IHTMLElement> body, root;
    if (!document || FAILED(document->get_body(body.put())) || FAILED(document.As(document3)) ||
        FAILED(document3->get_documentElement(root.put())))
        return {};
    // The body and the root element are both measured, and the larger of each dimension is used.
    // For example, a body of 512x900 and a root of 529x1000 give 529x1000.
    const PageExtent a = ScrollSize(body.get()), b = ScrollSize(root.get());
    return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

bool TForm2::Draw(int x, int y, int width, int height, PagePixels& picture) {
    if (state_ != State::Complete || !browser_ || width <= 0 || height <= 0)
        return false;
    // The window takes the size asked for before it is scrolled.
    browser_->Resize(hwnd_, width, height);
    ComPtr<IHTMLDocument2> document;
    browser_->Document(document);
    ComPtr<IHTMLWindow2> window;
    ComPtr<IViewObject> view;
    // The document's window is scrolled to (x, y), so the view draws the page from there.
    if (!document || FAILED(document->get_parentWindow(window.put())) || !window ||
        FAILED(window->scrollTo(x, y)) || FAILED(document.As(view)))
        return false;

    const RECT area = ViewRect(width, height);
    // A DIB section the size of the whole control window, scroll bars included, which GDI draws
    // into and the loop below reads directly.
    const BITMAPINFO info = TopDownRgb32(area.right, area.bottom);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!bitmap || !dc || !bits) {
        if (dc)
            DeleteDC(dc);
        if (bitmap)
            DeleteObject(bitmap);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Filled white first, so anything the view leaves unpainted stays white.
    PatBlt(dc, 0, 0, area.right, area.bottom, WHITENESS);
    RECTL bounds{0, 0, area.right, area.bottom};
    const HRESULT drawn =
        view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
    // GDI output is flushed before the bits are read.
    GdiFlush();
    if (SUCCEEDED(drawn)) {
        picture.width = width;
        picture.height = height;
        picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        const auto* source = static_cast<const std::uint32_t*>(bits);
        // Only the top-left width x height is copied, row by row with the bitmap's wider stride
        // area.right, and the top byte of each pixel is masked off.
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                picture.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(column)] =
                    source[static_cast<std::size_t>(row) * static_cast<std::size_t>(area.right) +
                           static_cast<std::size_t>(column)] &
                    0xFFFFFF;
    }
    // The old bitmap is put back first, since a bitmap still selected into a DC cannot be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return SUCCEEDED(drawn);
}

void TForm2::Stop() {
    if (hwnd_)
        KillTimer(hwnd_, kPollTimer);
    // The control is stopped only while a page is loading into it.
    if (state_ == State::Loading && browser_)
        browser_->WebBrowser1->Stop();
    state_ = State::Idle;
    html_.clear();
    // The callback is dropped without being called.
    done_ = nullptr;
}

} // namespace vp::win32
