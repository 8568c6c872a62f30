// The composition of the console picture against a recording canvas: where the background goes,
// which areas get the key colour, and which lines are drawn where and in which colour.
#include "overlay/console_compose.h"
#include "overlay/tests/overlay_fakes.h"

#include <gtest/gtest.h>

#include <string>

namespace vp {
namespace {

using testing::RecordingCanvas;

// The same three colours the client starts with, kept apart so each line's colour shows who set
// it.
constexpr ConsoleColor kText = 0xFFFFFF, kHigh = 0x00FFFF, kMark = 0x0000FF;

ConsoleLook Look(bool wide = false) {
    ConsoleLook look;
    look.textColor = kText;
    look.highlightColor = kHigh;
    look.markColor = kMark;
    look.wide = wide;
    return look;
}

// A page of `count` lines "line 0" ... with the spare entries, line 1 marked.
ConsolePage PageOf(int count) {
    ConsolePage page;
    page.SizeForLines(count);
    for (int i = 0; i < count; ++i)
        page.AddConsoleLine("line " + std::to_string(i), i == 1 ? kLineMarked : kLineNormal);
    return page;
}

// Page lines start at y 40, 13 pixels apart: row 2 is at y 66. The status and title lines sit
// above, at y 3 and 16.
int Row(int k) {
    return 40 + 13 * k;
}

struct Composed {
    RecordingCanvas canvas;
    // The background is drawn before the page onto the same canvas, as in the real picture.
    Composed(const ConsolePage& page, const ConsoleLook& look) {
        canvas.background = "crest.bmp";
        DrawConsoleBackground(canvas, look.wide, look.font);
        DrawConsolePage(canvas, page, look);
    }
};

// The normal canvas is 513 by 257. The left 256 columns come from the background in two 128-wide
// copies; the right part and the bottom row are filled with the key colour. Text is clipped to
// 6..249 both ways.
TEST(ConsoleCompose, NormalConsoleCopiesTheBackgroundAndKeysTheRightHalfAndBottomRow) {
    ConsolePage page;
    Composed c(page, Look(false));
    EXPECT_EQ(c.canvas.width, 513);
    EXPECT_EQ(c.canvas.height, 257);
    ASSERT_EQ(c.canvas.copies.size(), 2u);
    EXPECT_EQ(c.canvas.copies[0].source, (PixelRect{0, 0, 128, 256}));
    EXPECT_EQ(c.canvas.copies[0].dest, (PixelRect{0, 0, 128, 256}));
    EXPECT_EQ(c.canvas.copies[1].source, (PixelRect{128, 0, 256, 256}));
    EXPECT_EQ(c.canvas.copies[1].dest, (PixelRect{128, 0, 256, 256}));
    ASSERT_EQ(c.canvas.fills.size(), 2u);
    EXPECT_EQ(c.canvas.fills[0].rect, (PixelRect{256, 0, 513, 257}));
    EXPECT_EQ(c.canvas.fills[1].rect, (PixelRect{0, 256, 513, 257}));
    for (const auto& f : c.canvas.fills)
        EXPECT_EQ(f.color, kKeyColor);
    EXPECT_EQ(ConsoleClipRect(false), (PixelRect{6, 6, 249, 249}));
}

// After the first copy, eight 32-pixel strips taken from x 96..128 cover x 128..384, and the last
// copy fills 384..512. Only column 512 and the bottom row get the key colour, and the clip widens
// to x 505.
TEST(ConsoleCompose, WideConsoleRepeatsTheStripEightTimesAndKeysOnlyTheBorder) {
    ConsolePage page;
    Composed c(page, Look(true));
    ASSERT_EQ(c.canvas.copies.size(), 10u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c.canvas.copies[1 + i].source, (PixelRect{96, 0, 128, 256}));
        EXPECT_EQ(c.canvas.copies[1 + i].dest, (PixelRect{128 + 32 * i, 0, 160 + 32 * i, 256}));
    }
    EXPECT_EQ(c.canvas.copies[9].source, (PixelRect{127, 0, 256, 256}));
    EXPECT_EQ(c.canvas.copies[9].dest, (PixelRect{384, 0, 512, 256}));
    ASSERT_EQ(c.canvas.fills.size(), 2u);
    EXPECT_EQ(c.canvas.fills[0].rect, (PixelRect{512, 0, 513, 257}));
    EXPECT_EQ(c.canvas.fills[1].rect, (PixelRect{0, 256, 513, 257}));
    EXPECT_EQ(ConsoleClipRect(true), (PixelRect{6, 6, 505, 249}));
}

TEST(ConsoleCompose, HeaderLinesAndRowsAreDrawnAtTheirPlacesInTheirColours) {
    ConsolePage page = PageOf(3);
    page.SetConsoleStatusLine("status");
    page.SetConsoleTitle("Title");
    page.SelectedLine = 2;
    ConsoleLook look = Look(true);
    look.font = {"Courier New", 10, true, false};
    Composed c(page, look);
    EXPECT_EQ(c.canvas.font, look.font);
    // 15 rows fit the window, but only three lines exist, so three texts follow the status and the
    // title.
    ASSERT_EQ(c.canvas.texts.size(), 5u); // status, title, three lines; rows 3 to 14 draw nothing
    const auto& status = c.canvas.texts[0];
    EXPECT_EQ(status.text, "status");
    EXPECT_EQ(status.x, 6);
    EXPECT_EQ(status.y, 3);
    EXPECT_EQ(status.color, kText);
    EXPECT_EQ(status.clip, ConsoleClipRect(true));
    EXPECT_EQ(c.canvas.texts[1].text, "Title");
    EXPECT_EQ(c.canvas.texts[1].y, 16);
    struct Expect {
        int row;
        const char* text;
        ConsoleColor color;
    };
    for (const Expect& e :
         {Expect{0, "line 0", kText}, Expect{1, "line 1", kMark}, Expect{2, "line 2", kHigh}}) {
        const auto* t = c.canvas.At(Row(e.row));
        ASSERT_NE(t, nullptr) << e.row;
        EXPECT_EQ(t->text, e.text);
        EXPECT_EQ(t->x, 6);
        EXPECT_EQ(t->color, e.color) << e.row;
        EXPECT_EQ(t->clip, ConsoleClipRect(true));
    }
}

TEST(ConsoleCompose, SelectionScrollsTheWindowFromTheEighthLineOn) {
    struct Case {
        int selection;
        bool addOnActive;
        int firstVisible;
        int firstDrawn, lastDrawn;
    };
    for (const Case& k : {Case{7, false, 0, 0, 14}, Case{19, false, 12, 12, 19}, Case{8, false, 1, 1, 15},
                          Case{19, true, 0, 0, 14}, Case{-1, false, 0, 0, 14}}) {
        ConsolePage page = PageOf(20);
        page.Select(k.selection, k.addOnActive);
        EXPECT_EQ(page.FirstVisibleLine, k.firstVisible) << k.selection;
        Composed c(page, Look());
        ASSERT_EQ(c.canvas.texts.size(), static_cast<std::size_t>(k.lastDrawn - k.firstDrawn + 1))
            << k.selection;
        for (int i = k.firstDrawn; i <= k.lastDrawn; ++i) {
            const auto* t = c.canvas.At(Row(i - k.firstDrawn));
            ASSERT_NE(t, nullptr) << k.selection << " " << i;
            EXPECT_EQ(t->text, "line " + std::to_string(i));
            // The selection's highlight wins over the mark, then the mark over the plain colour.
            const ConsoleColor want = i == k.selection ? kHigh : (i == 1 ? kMark : kText);
            EXPECT_EQ(t->color, want) << k.selection << " " << i;
        }
    }
}

// An offset of 3 turns "abcdefgh" into "defgh" and skips "ab" entirely. The 300-character line
// still has 297 left after the offset, and that is cut to 255.
TEST(ConsoleCompose, HorizontalOffsetSkipsCharactersAndLongLinesAreCutAt255) {
    ConsolePage page;
    page.SizeForLines(3);
    page.AddConsoleLine("abcdefgh", kLineNormal);
    page.AddConsoleLine("ab", kLineNormal); // shorter than the offset: nothing to draw
    page.AddConsoleLine(std::string(300, 'x'), kLineNormal);
    page.HorizontalOffset = 3;
    Composed c(page, Look());
    ASSERT_NE(c.canvas.At(Row(0)), nullptr);
    EXPECT_EQ(c.canvas.At(Row(0))->text, "defgh");
    EXPECT_EQ(c.canvas.At(Row(1)), nullptr);
    EXPECT_EQ(c.canvas.At(Row(2))->text, std::string(255, 'x'));
}

// The code-only entry and the cleared one both draw nothing. LineCount is set by hand to 3 so that
// "after" lands in entry 3.
TEST(ConsoleCompose, AMarkedLineSelectedIsHighlightedAndAnEmptyEntryDrawsNothing) {
    ConsolePage page;
    page.SizeForLines(4);
    page.AddConsoleLine("marked", kLineMarked);
    page.AddConsoleLine("", kLineMarked); // an entry with its code only
    page.Lines[2].clear();                // an empty entry among the lines
    page.LineCount = 3;
    page.AddConsoleLine("after", kLineNormal);
    page.SelectedLine = 0;
    Composed c(page, Look());
    EXPECT_EQ(c.canvas.At(Row(0))->color, kHigh);
    EXPECT_EQ(c.canvas.At(Row(1)), nullptr);
    EXPECT_EQ(c.canvas.At(Row(2)), nullptr);
    EXPECT_EQ(c.canvas.At(Row(3))->color, kText);
}

TEST(ConsoleCompose, AListWithoutItsSpareEntriesOrAnEmptyListDrawsOnlyWhatItHas) {
    ConsolePage page;
    Composed empty(page, Look());
    EXPECT_TRUE(empty.canvas.texts.empty());

    // Entries written directly, with the same leading byte AddConsoleLine stores for kLineNormal.
    // FirstVisibleLine 1 leaves a single line inside the list.
    page.Lines = {"\x05one", "\x05two"}; // no spare entries
    page.LineCount = 2;
    page.FirstVisibleLine = 1; // the window reaches past the list's end
    Composed c(page, Look());
    ASSERT_EQ(c.canvas.texts.size(), 1u);
    EXPECT_EQ(c.canvas.texts[0].text, "two");
}

// Clearing resets LineCount to 0 and empties every entry without shrinking the list. A page never
// sized grows to 15 entries on its first add.
TEST(ConsolePage, ClearEmptiesTheUsedEntriesAndAddGrowsAListTooSmall) {
    ConsolePage page = PageOf(3);
    EXPECT_EQ(page.Lines.size(), 17u);
    EXPECT_EQ(page.Lines[1], "\x03line 1");
    page.ClearConsoleLines();
    EXPECT_EQ(page.LineCount, 0);
    EXPECT_EQ(page.Lines.size(), 17u);
    for (const auto& l : page.Lines)
        EXPECT_TRUE(l.empty());

    ConsolePage small;
    small.AddConsoleLine("first", kLineNormal); // never sized
    EXPECT_EQ(small.LineCount, 1);
    EXPECT_EQ(small.Lines.size(), 15u);
    // The literal is split because "\x05first" would read the f as a further hex digit of the
    // escape.
    EXPECT_EQ(small.Lines[0], "\x05"
                              "first");
}

} // namespace
} // namespace vp
