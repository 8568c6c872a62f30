// TForm2, the hidden browser form: a window that lives as long as the program, shown at left
// -1000 so that it never appears on the desktop, holding the system's browser control WebBrowser1
// (IWebBrowser2, hosted by a small OLE container of our own). A page is given to its document as a
// stream; it is ready once the document says "complete", and drawn through the document's view
// object into a 32-bit picture at the asked scroll position.
//
// The control is made at the first page. Where the system has no HTML engine (the HTML document
// class cannot be made), Load refuses at once and the program's own renderer draws the pages.
// The document runs no scripts, Java or ActiveX controls and shows no dialogs: the pages come
// from the web and are only to be looked at.
#pragma once

#include "web/browser_control.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace vp::win32 {

class TForm2 final : public BrowserControl {
public:
    explicit TForm2(HINSTANCE instance);
    ~TForm2() override;
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    // Places the window off the desktop and shows it without activating it.
    void FormShow();
    HWND Handle() const { return hwnd_; }

    bool Load(const std::string& address, const std::string& html, int width,
              std::function<void(bool complete)> done) override;
    PageExtent Extent() override;
    bool Draw(int x, int y, int width, int height, PagePixels& picture) override;
    void Stop() override;

    struct Browser; // the control and its site (COM)

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool EnsureControl();
    void Poll();
    void Finish(bool complete);

    HWND hwnd_ = nullptr;
    bool oleReady_ = false;
    bool engineChecked_ = false, engineThere_ = false;
    std::unique_ptr<Browser> browser_;
    enum class State { Idle, Blank, Loading, Complete } state_ = State::Idle;
    std::string html_;
    std::function<void(bool)> done_;
};

} // namespace vp::win32
