// A web page drawn into the console picture: the picture sized and cleared to the key colour,
// then the page's painter (the own renderer's characters or the browser control's picture) on it.
#pragma once

#include "overlay/console_canvas.h"
#include "web/page_text.h"

#include <functional>

namespace vp {

void PaintWebPicture(ConsoleCanvas& canvas, const std::function<void(PagePainter&)>& paint);

} // namespace vp
