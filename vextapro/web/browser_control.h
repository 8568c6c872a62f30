// The system's browser control, hidden in the browser form TForm2: the first choice for drawing a
// web page into the console picture. The page is fetched by the program (with the pilot's proxy)
// and handed to the control as a document; the control lays it out and draws it at a scroll
// position. Where the control is missing, fails, or is not ready in time, the program's own
// renderer (page_text.h) draws the page instead; WebBrowser makes that choice.
#pragma once

#include "page_text.h"

#include <functional>
#include <string>
#include <string_view>

namespace vp {

// The size of a document's scrollable area in pixels.
struct PageExtent {
    int width = 0, height = 0;
};

class BrowserControl {
public:
    virtual ~BrowserControl() = default;
    // Starts showing `html` as the document of `address`, laid out `width` pixels wide. `done`
    // runs later on the GUI thread, once: true when the document is complete, false when it
    // failed; never after a later Load or Stop. Returns false at once when the control cannot
    // take a page at all (there is none, or it has no engine); `done` then never runs.
    virtual bool Load(const std::string& address, const std::string& html, int width,
                      std::function<void(bool complete)> done) = 0;
    // The complete document's scrollable size; zero when it cannot be read.
    virtual PageExtent Extent() = 0;
    // Draws the complete document, scrolled to (x, y), as seen in a width x height window into
    // `picture`; false when it cannot.
    virtual bool Draw(int x, int y, int width, int height, PagePixels& picture) = 0;
    // The document is not wanted any more.
    virtual void Stop() = 0;
};

// The document the control is given for a page fetched from `address`: the HTML with a base
// address, so that its relative links and pictures resolve against the page's own address, and,
// unless it names one, the newest document mode of the engine. A page that has its own <base>
// keeps it.
std::string DocumentForControl(std::string_view address, std::string_view html);

// The pixels of a drawn page as the console picture takes them: every pixel that the overlay
// could take for its transparent key colour RGB(1,1,1) (at any screen depth: each channel below
// 8) becomes RGB(8,8,8), so that black text stays visible.
void KeepOffKeyColour(PagePixels& picture);

} // namespace vp
