#include "web_picture.h"

#include "overlay/console_compose.h"
#include "web/web_browser.h"

#include <algorithm>

namespace vp {

namespace {

// The web page's painter on the console picture: a fixed-pitch font, each character in its cell,
// clipped to the page's area; the browser control's picture copied as it is.
class CanvasPagePainter final : public PagePainter {
public:
    explicit CanvasPagePainter(ConsoleCanvas& canvas) : canvas_(canvas) {}
    void Fill(int left, int top, int right, int bottom, unsigned color) override {
        canvas_.FillRect(
            {std::max(left, 0), std::max(top, 0), std::min(right, kPageWidth), std::min(bottom, kPageHeight)},
            color);
    }
    void Text(int x, int y, std::string_view text, bool bold, unsigned color) override {
        canvas_.SetFont({.name = "Courier New", .size = 7, .bold = bold, .italic = false});
        canvas_.SetFontColor(color);
        canvas_.TextRect({0, 0, kPageWidth, kPageHeight}, x, y, text);
    }
    void Picture(int x, int y, const PagePixels& picture) override {
        canvas_.DrawPixels(x, y, picture.width, picture.height, picture.pixels.data());
    }

private:
    ConsoleCanvas& canvas_;
};

} // namespace

void PaintWebPicture(ConsoleCanvas& canvas, const std::function<void(PagePainter&)>& paint) {
    canvas.SetSize(kPictureWidth, kPictureHeight);
    canvas.FillRect({0, 0, kPictureWidth, kPictureHeight}, kKeyColor);
    CanvasPagePainter painter(canvas);
    paint(painter);
}

} // namespace vp
