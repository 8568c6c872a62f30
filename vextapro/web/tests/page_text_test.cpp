// The own renderer: the text layout of small pages (a table of cases), the styles of headings and
// links, large and hostile pages, and the drawing of a laid-out page.
#include "web/page_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vp {
namespace {

// Renders at the given width and keeps only each line's text, dropping the styles, so the table
// below compares plain strings.
std::vector<std::string> Lines(std::string_view html, int columns = 40) {
    std::vector<std::string> out;
    for (const PageLine& l : RenderHtml(html, columns).lines)
        out.push_back(l.text);
    return out;
}

// One row of the layout table: `what` labels a failure, and `columns` defaults to the 40 that most
// rows use.
struct Case {
    const char* what;
    std::string html;
    std::vector<std::string> lines;
    int columns = 40;
};

TEST(PageText, LaysOutTheTextOfSmallPages) {
    // Some rows worked through. At 10 columns "* aaaa bbbb" would need 11 cells, so the item wraps
    // and its later lines start two spaces in, under its text. "x 0123456789ABCDEF" puts the
    // 16-character word on a line of its own and cuts it after 10. The rule fills all 10 columns.
    // The stray closing tags and the image without alt produce nothing.
    const std::vector<Case> cases{
        {"paragraphs and headings",
         "<h1>Title</h1><p>One\n two</p><p>Three</p>",
         {"Title", "", "One two", "", "Three"}},
        {"whitespace collapses", "  a \n\t b  <div> c </div>d", {"a b", "c", "d"}},
        {"line breaks", "a<br>b<br/><br>c", {"a", "b", "", "c"}},
        {"nested lists",
         "<p>x</p><ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>y",
         {"x", "", "* a", "  * b", "* c", "", "y"}},
        {"numbered lists", "<ol start=3><li>x<li>y</ol>", {"3. x", "4. y"}},
        {"a list item wraps under its text",
         "<ul><li>aaaa bbbb cccc</li></ul>",
         {"* aaaa", "  bbbb", "  cccc"},
         10},
        {"entities",
         "&lt;a&gt; &amp; &quot;q&quot; &#65;&#x42; &eacute;&nbsp;x &bogus; AT&T",
         {"<a> & \"q\" AB \xe9 x &bogus; AT&T"}},
        {"UTF-8 and typographic marks",
         "caf\xc3\xa9 \xe2\x80\x94 \xe2\x82\xac \xf0\x9f\x98\x80 \xe9",
         {"caf\xe9 - \x80 ? \xe9"}},
        {"scripts, styles, comments and the title are not text",
         "<title>T</title><script>var a='<p>no</p>';</script><STYLE>p{}</STYLE>ok<!-- <p>hidden -->!",
         {"ok!"}},
        {"an unclosed inline tag", "<p>open <b>bold <i>never closed", {"open bold never closed"}},
        {"a stray < is text, an unterminated tag ends the page",
         "a < b and 3<4 <p class='x",
         {"a < b and 3<4"}},
        {"an unterminated comment ends the page", "<p>x</p><!-- never closed <p>y", {"x"}},
        {"stray closing tags", "</p></li></ul></div>stray", {"stray"}},
        {"preformatted text keeps its spaces and lines",
         "<pre>a  b\n  c\n\nd</pre>",
         {"a  b", "  c", "", "d"}},
        {"words wrap at the width", "aaa bbb ccc ddd", {"aaa bbb", "ccc ddd"}, 10},
        {"a word longer than a line is split", "x 0123456789ABCDEF", {"x", "0123456789", "ABCDEF"}, 10},
        {"table rows are lines, cells separated",
         "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
         {"a b", "c"}},
        {"a rule", "a<hr>b", {"a", "----------", "b"}, 10},
        {"images by their alternative text", "<img src=x.png alt=\"Map\"><img src=y.png>", {"[Map]"}},
        {"blockquotes indent", "<blockquote>q</blockquote>", {"    q"}},
    };
    // One test covers every case, so streaming the label names the row that failed.
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.html, c.columns), c.lines) << c.what;
}

TEST(PageText, HeadingsAndBoldAreBoldLinksAreLinksAndTheTitleIsKept) {
    const PageText page =
        RenderHtml("<title> My  page </title><h2>Head</h2><a href=\"x\">go on</a> now <a name=n>"
                   "anchor</a> <strong>s</strong>",
                   40);
    // The title's leading, trailing and doubled spaces collapse to single spaces and are trimmed.
    EXPECT_EQ(page.title, "My page");
    // Three lines: the heading, the blank line after it, and the run of inline text.
    ASSERT_EQ(page.lines.size(), 3u);
    EXPECT_EQ(page.lines[0], (PageLine{"Head", std::string(4, kPageBold)}));
    EXPECT_EQ(page.lines[2].text, "go on now anchor s");
    const std::string link(5, kPageLink); // the space between two linked words is underlined too
    // One style byte per cell: "go on" is 5 link cells, " now anchor " is 12 plain ones (the <a
    // name> without href gives no link style), and "s" is 1 bold cell.
    EXPECT_EQ(page.lines[2].style, link + std::string(12, kPagePlain) + std::string(1, kPageBold));
}

TEST(PageText, LargeAndHostilePagesStayWithinTheWidth) {
    std::string words;
    // Repeats the paragraph until the text reaches 1 MiB (1 << 20 bytes), so the renderer sees
    // thousands of paragraphs.
    while (words.size() < (1u << 20))
        words += "<p>Lorem <b>ipsum</b> dolor &amp; sit <a href=#>amet</a>, consectetur adipiscing.</p>\n";
    // One 1 MiB word with no space anywhere, so every line it yields comes from splitting.
    const std::string oneWord(1u << 20, 'w');
    std::string deep;
    // 100000 unclosed list items, each opening bold. There is no text, so the nesting depth itself
    // is the load.
    for (int i = 0; i < 100000; ++i)
        deep += "<ul><li><b>";
    const std::map<std::string, const std::string*> pages{
        {"1 MB of paragraphs", &words}, {"1 MB without a space", &oneWord}, {"100000 nested lists", &deep}};
    for (const auto& [what, html] : pages) {
        const PageText page = RenderHtml(*html, 84);
        // Every page but the nested lists must yield lines. That one has no text, so an empty
        // result is allowed.
        EXPECT_FALSE(page.lines.empty() && what != "100000 nested lists") << what;
        for (const PageLine& line : page.lines) {
            // Neither wrapping nor list indenting may push a line past 84 columns, and every
            // character keeps exactly one style byte.
            ASSERT_LE(line.text.size(), 84u) << what;
            ASSERT_EQ(line.text.size(), line.style.size()) << what;
        }
    }
    // The space-less word is cut into ceiling(1048576 / 84) lines: 84 * 12483 = 1048572 leaves 4
    // characters over, so 12484 lines.
    EXPECT_EQ(RenderHtml(oneWord, 84).lines.size(), (oneWord.size() + 83) / 84);
    // The first paragraph is 53 characters, so it fits on one line, with its bold, its link and
    // its entity flattened to text.
    EXPECT_EQ(RenderHtml(words, 84).lines[0].text, "Lorem ipsum dolor & sit amet, consectetur adipiscing.");
}

// The characters a painter was given, as lines of text by their rows, and its fills.
struct RecordingPainter : PagePainter {
    void Fill(int l, int t, int r, int b, unsigned color) override { fills.push_back({l, t, r, b, color}); }
    void Text(int x, int y, std::string_view text, bool bold, unsigned color) override {
        // Keeps the x of the first character drawn on each row, so a test can see where drawing
        // starts after sideways scrolling.
        if (!rows.count(y))
            firstX[y] = x;
        // A row's characters are joined in call order. Spaces get no Text call, so "ab cd" is
        // recorded as "abcd".
        rows[y] += text;
        if (bold)
            boldChars += text;
        // Groups the drawn characters by colour, so a test can tell which ones were drawn as
        // links.
        colors[color] += text;
    }
    void Picture(int, int, const PagePixels&) override {}
    struct FillCall {
        int l, t, r, b;
        unsigned color;
        bool operator==(const FillCall&) const = default;
    };
    std::vector<FillCall> fills;
    std::map<int, std::string> rows; // the characters drawn on each row (spaces are not drawn)
    std::map<int, int> firstX;
    std::string boldChars;
    std::map<unsigned, std::string> colors;
};

TEST(PageText, PaintsTheVisibleCellsWithLinksUnderlined) {
    // At 84 columns the page lays out as "Top", "", "ab cd", "", "third"; the blank lines come
    // from the heading and paragraph breaks.
    const PageText page = RenderHtml("<h1>Top</h1><p><a href=x>ab</a> cd</p><p>third</p>", 84);
    RecordingPainter p;
    PaintPage(page, 0, 0, 512, 256, p);
    ASSERT_FALSE(p.fills.empty());
    // The background fill comes first and covers the whole window, not only the text area.
    EXPECT_EQ(p.fills[0], (RecordingPainter::FillCall{0, 0, 512, 256, kPageBackground}));
    const int m = kPageMargin, h = kPageLineHeight, w = kPageCellWidth;
    EXPECT_EQ(p.rows, (std::map<int, std::string>{{m, "Top"}, {m + 2 * h, "abcd"}, {m + 4 * h, "third"}}));
    EXPECT_EQ(p.firstX[m + 2 * h], m);
    EXPECT_EQ(p.boldChars, "Top");
    EXPECT_EQ(p.colors[kPageLinkColor], "ab");
    // A line under each link character, two pixels above the next line.
    const std::vector<RecordingPainter::FillCall> underline{
        {m, m + 3 * h - 2, m + w, m + 3 * h - 1, kPageLinkColor},
        {m + w, m + 3 * h - 2, m + 2 * w, m + 3 * h - 1, kPageLinkColor}};
    // After the background come only the two underline fills, one per link cell; plain text and
    // the unlinked space get none.
    EXPECT_EQ(std::vector<RecordingPainter::FillCall>(p.fills.begin() + 1, p.fills.end()), underline);

    // Scrolled by two lines and three cells: the first line is above the window, the cells wholly
    // left of it are not drawn, one partly in it is.
    RecordingPainter scrolled;
    PaintPage(page, 3 * w, 2 * h, 512, 256, scrolled);
    EXPECT_EQ(scrolled.rows, (std::map<int, std::string>{{m, "cd"}, {m + 2 * h, "ird"}}));
    EXPECT_EQ(scrolled.firstX, (std::map<int, int>{{m, m}, {m + 2 * h, m - w}}));
}

} // namespace
} // namespace vp
