#include "console_page.h"

namespace vp {

void ConsolePage::ClearConsoleLines() {
    for (int i = LineCount - 1; i >= 0; --i)
        if (static_cast<std::size_t>(i) < Lines.size())
            Lines[static_cast<std::size_t>(i)].clear();
    LineCount = 0;
}

// A caller that sized the list too small loses no line: the list grows, spare entries included.
void ConsolePage::AddConsoleLine(std::string_view text, unsigned char colorCode) {
    if (LineCount < 0)
        LineCount = 0;
    if (static_cast<std::size_t>(LineCount) >= Lines.size())
        SizeForLines(LineCount + 1);
    Lines[static_cast<std::size_t>(LineCount)] = static_cast<char>(colorCode) + std::string(text);
    ++LineCount;
}

void ConsolePage::Select(int index, bool addOnActive) {
    SelectedLine = index;
    FirstVisibleLine = (index < 8 || addOnActive) ? 0 : index - 7;
}

} // namespace vp
