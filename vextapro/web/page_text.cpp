/*
 * Turns fetched HTML into wrapped lines of console text and paints them. RenderHtml scans the
 * markup once: each run of text is decoded to 8-bit characters by DecodeText and handed to a
 * Layout, and each tag becomes a break, a style change, an indent, a list marker, a rule or
 * skipped content. Layout buffers one word at a time and wraps it at the column width. It makes
 * pending breaks, indents and markers only when a line opens, keeping a style byte beside every
 * character. PageColumns and PageHeight size the page in pixels, and PaintPage draws the lines
 * visible at a scroll position through a PagePainter.
 */
#include "page_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace vp {

namespace {

constexpr char kNoBreakSpace = '\x01';   // a space inside a word until the line is finished
constexpr std::size_t kPreColumns = 255; // a preformatted line wraps only past this

struct Entity {
    std::string_view name;
    unsigned codePoint;
};
// Names match exactly, so Auml and auml are different entries; a name not listed leaves the '&' as
// text.
constexpr std::array<Entity, 47> kEntities{{
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122}, {"hellip", 0x2026},
    {"mdash", 0x2014}, {"ndash", 0x2013}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"bull", 0x2022},  {"middot", 0xB7},  {"laquo", 0xAB},   {"raquo", 0xBB},
    {"deg", 0xB0},     {"plusmn", 0xB1},  {"times", 0xD7},   {"divide", 0xF7},  {"euro", 0x20AC},
    {"pound", 0xA3},   {"yen", 0xA5},     {"cent", 0xA2},    {"sect", 0xA7},    {"para", 0xB6},
    {"frac12", 0xBD},  {"frac14", 0xBC},  {"eacute", 0xE9},  {"egrave", 0xE8},  {"ecirc", 0xEA},
    {"aacute", 0xE1},  {"agrave", 0xE0},  {"acirc", 0xE2},   {"auml", 0xE4},    {"ouml", 0xF6},
    {"uuml", 0xFC},    {"Auml", 0xC4},    {"Ouml", 0xD6},    {"Uuml", 0xDC},    {"szlig", 0xDF},
    {"ccedil", 0xE7},  {"iexcl", 0xA1},
}};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[at + i]) != prefix[i])
            return false;
    return true;
}
// The position of `needle` (lower case) at or after `from`, case-insensitive; npos when none.
std::size_t FindNoCase(std::string_view text, std::size_t from, std::string_view needle) {
    // Only positions holding '<' are tried, so the needle must begin with '<'; RenderHtml passes
    // "</" plus the tag name.
    for (std::size_t i = text.find('<', from); i != std::string_view::npos; i = text.find('<', i + 1))
        if (StartsWithNoCase(text, i, needle))
            return i;
    return std::string_view::npos;
}

// One UTF-8 sequence starting at `at`: its code point and length; length 0 when the bytes are
// not a well-formed sequence (then the byte stands for itself, as Windows-1252).
std::pair<unsigned, std::size_t> DecodeUtf8(std::string_view s, std::size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    std::size_t length = 0;
    unsigned cp = 0;
    // Lead bytes C0, C1 and those above F4 are refused outright, since they could only start
    // overlong or out-of-range sequences.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        cp = b & 0x07u;
    } else {
        return {0, 0};
    }
    if (s.size() - at < length)
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(s[at + i]);
        if ((c & 0xC0u) != 0x80u)
            return {0, 0};
        cp = (cp << 6) | (c & 0x3Fu);
    }
    // Overlong forms are refused: E0 80 80 decodes to 0, which is below 0x800, and gives length 0.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return {0, 0};
    return {cp, length};
}

// A character reference at `at` ("&..."): its text and length; length 0 when it is none (the "&"
// is then text).
std::pair<std::string, std::size_t> DecodeEntity(std::string_view s, std::size_t at) {
    const std::size_t semi = s.find(';', at);
    // The ';' must come within 10 bytes and leave at least one character of name, so "&;" and an
    // '&' far from any ';' stay text.
    if (semi == std::string_view::npos || semi - at > 10 || semi - at < 2)
        return {{}, 0};
    const std::string_view body = s.substr(at + 1, semi - at - 1);
    if (body[0] == '#') {
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty())
            return {{}, 0};
        unsigned long cp = 0;
        for (char c : digits) {
            int v = -1;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f')
                v = Lower(c) - 'a' + 10;
            if (v < 0)
                return {{}, 0};
            cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(v);
            // The value is checked after every digit. "&#1114112;" is past 0x10FFFF and becomes
            // "?" while still consuming the whole reference.
            if (cp > 0x10FFFF)
                return {"?", semi - at + 1};
        }
        // For example "&#x2014;" gives 0x2014, which CodePointText turns into "-".
        return {CodePointText(static_cast<unsigned>(cp)), semi - at + 1};
    }
    for (const Entity& e : kEntities)
        if (e.name == body)
            return {CodePointText(e.codePoint), semi - at + 1};
    return {{}, 0};
}

// The tags that start and end a block, and the breaks they make: 2 a blank line, 1 a new line.
int BlockBreak(std::string_view tag) {
    static constexpr std::array<std::string_view, 14> kParagraphs{
        "p", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "dl", "pre", "blockquote", "table", "form"};
    static constexpr std::array<std::string_view, 18> kLines{
        "br",     "div", "li",   "tr",    "dt",      "dd",     "section", "article", "header",
        "footer", "nav", "main", "aside", "address", "center", "caption", "figure",  "fieldset"};
    // Headings are in the paragraph list, so h2 asks for a blank line around it.
    if (std::find(kParagraphs.begin(), kParagraphs.end(), tag) != kParagraphs.end())
        return 2;
    if (std::find(kLines.begin(), kLines.end(), tag) != kLines.end())
        return 1;
    return 0;
}
bool IsHeading(std::string_view tag) {
    return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6';
}

// The value of attribute `name` (lower case) in a tag's attribute text; nothing when absent.
std::optional<std::string> Attribute(std::string_view attrs, std::string_view name) {
    // Attributes are separated by white space or '/'. A key is lower-cased, a quoted value runs to
    // its matching quote and an unquoted one to white space. An attribute without '=' has an empty
    // value, so <a href> still counts as having href.
    std::size_t i = 0;
    while (i < attrs.size()) {
        while (i < attrs.size() && (IsSpace(attrs[i]) || attrs[i] == '/'))
            ++i;
        const std::size_t start = i;
        while (i < attrs.size() && !IsSpace(attrs[i]) && attrs[i] != '=' && attrs[i] != '/')
            ++i;
        std::string key;
        for (std::size_t k = start; k < i; ++k)
            key += Lower(attrs[k]);
        while (i < attrs.size() && IsSpace(attrs[i]))
            ++i;
        std::string value;
        if (i < attrs.size() && attrs[i] == '=') {
            ++i;
            while (i < attrs.size() && IsSpace(attrs[i]))
                ++i;
            if (i < attrs.size() && (attrs[i] == '"' || attrs[i] == '\'')) {
                const char quote = attrs[i++];
                // An unclosed quote takes the rest of the text; i then passes the end and the loop
                // stops.
                const std::size_t end = std::min(attrs.find(quote, i), attrs.size());
                value = attrs.substr(i, end - i);
                i = end + 1;
            } else {
                const std::size_t vstart = i;
                while (i < attrs.size() && !IsSpace(attrs[i]))
                    ++i;
                value = attrs.substr(vstart, i - vstart);
            }
        }
        if (key == name)
            return value;
        // Makes sure each pass of the loop moves forward.
        if (i == start)
            ++i;
    }
    return std::nullopt;
}

// The lines of the page as the text arrives: words wrapped at the line's width, breaks between
// blocks, list markers and indents.
class Layout {
public:
    // Fewer than 8 columns are raised to 8.
    explicit Layout(int columns) : columns_(static_cast<std::size_t>(std::max(columns, 8))) {}

    // Decoded text of the page (one 8-bit character each), in the current style.
    void Text(std::string_view text) {
        for (char c : text) {
            // Inside <pre>, a newline ends the line (an empty one if need be) and a space is one
            // column. A tab pads to the next multiple of 8 counted from the line's start: at 5
            // characters it adds 3.
            if (pre_ > 0 && (c == '\n' || c == ' ' || c == '\t')) {
                FlushWord();
                if (c == '\n') {
                    OpenLine();
                    EndLine();
                } else {
                    for (int n = c == '\t' ? 8 - static_cast<int>(line_.text.size() % 8) : 1; n > 0; --n)
                        Put(' ', style_);
                }
                continue;
            }
            // Outside <pre>, any run of white space ends the word and only marks that a space
            // comes before the next one.
            if (IsSpace(c)) {
                FlushWord();
                space_ = true;
                continue;
            }
            // The pending space belongs to the word whose first character this is.
            if (word_.text.empty()) {
                wordSpace_ = space_;
                space_ = false;
            }
            // Control characters, the no-break marker among them, enter the word as a space, so
            // that space never becomes a place to wrap.
            word_.text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
            // word_.style keeps one style byte per character, in step with word_.text.
            word_.style += static_cast<char>(style_);
        }
    }
    // A break before what follows: 1 a new line, 2 a blank line (never at the page's start).
    void Break(int kind) {
        // Breaks are only noted, and OpenLine makes them when text next arrives. A run of block
        // tags therefore gives one break, the largest asked for.
        FlushWord();
        breakWanted_ = std::max(breakWanted_, kind);
        space_ = false;
    }
    void SetStyle(unsigned char style) { style_ = style; }
    void Indent(int columns) {
        // The indent stays between 0 and half the width: with 40 columns, at most 20. A change of
        // indent ends any hang under a list marker.
        indent_ = std::clamp(indent_ + columns, 0, static_cast<int>(columns_) / 2);
        itemHang_ = 0;
    }
    // The end of a list item: the lines after it no longer hang under its marker.
    void EndItem() {
        FlushWord();
        itemHang_ = 0;
    }
    // <br>: the open line ends (an empty one when none is open).
    void LineBreak() {
        FlushWord();
        OpenLine();
        EndLine();
        space_ = false;
    }
    // The marker of a list item, written before the item's first word.
    void Marker(std::string marker) { marker_ = std::move(marker); }
    // A full-width line of '-' in plain style, on a line of its own.
    void Rule() {
        Break(1);
        OpenLine();
        line_.text.assign(columns_, '-');
        line_.style.assign(columns_, static_cast<char>(kPagePlain));
        EndLine();
        Break(1);
    }
    void PreStart() { ++pre_; }
    void PreEnd() { pre_ = std::max(pre_ - 1, 0); }

    std::vector<PageLine> Finish() {
        FlushWord();
        if (open_)
            EndLine();
        // Trailing empty lines, left by blank-line breaks near the end, are dropped.
        while (!lines_.empty() && lines_.back().text.empty())
            lines_.pop_back();
        for (PageLine& l : lines_)
            std::replace(l.text.begin(), l.text.end(), kNoBreakSpace, ' ');
        return std::move(lines_);
    }

private:
    void FlushWord() {
        if (word_.text.empty())
            return;
        OpenLine();
        // A word right after the indent or marker gets no space before it.
        const bool space = wordSpace_ && line_.text.size() > hang_;
        // The word moves to a new line when the space and word would pass the limit, unless the
        // line holds no text yet. With 10 columns, "abcdef" plus a space plus "ghij" makes 11 and
        // wraps. A word too long for any line is split by Put.
        if (line_.text.size() > hang_ && line_.text.size() + (space ? 1 : 0) + word_.text.size() > Limit()) {
            EndLine();
            OpenLine();
        } else if (space) {
            const char prev = line_.style.back();
            line_.text += ' ';
            // The joining space carries only the link bit, and only when both the previous
            // character and the word's first are links, so underlines join inside one link and the
            // space is never bold.
            line_.style += static_cast<char>(prev & word_.style.front() & kPageLink);
        }
        for (std::size_t i = 0; i < word_.text.size(); ++i)
            Put(word_.text[i], static_cast<unsigned char>(word_.style[i]));
        word_ = {};
        wordSpace_ = false;
    }
    // Preformatted lines run on past the window (it scrolls sideways), up to a limit.
    std::size_t Limit() const { return pre_ > 0 ? std::max(columns_, kPreColumns) : columns_; }
    // One character on the open line, continuing on a new line at the line's end.
    void Put(char c, unsigned char style) {
        OpenLine();
        // A hard break: a character beyond the limit starts the next line.
        if (line_.text.size() >= Limit()) {
            EndLine();
            OpenLine();
        }
        line_.text += c;
        line_.style += static_cast<char>(style);
    }
    // A line is open for text: the breaks asked for are made first, then the indent (and the
    // list marker, under whose end the item's further lines hang).
    void OpenLine() {
        // A pending break is dropped at the page's start, when nothing has been written yet.
        if (breakWanted_ > 0 && (open_ || !lines_.empty())) {
            if (open_)
                EndLine();
            // A blank line is added only after a line with text, so breaks never stack more than
            // one empty line.
            if (breakWanted_ == 2 && !lines_.empty() && !lines_.back().text.empty())
                lines_.emplace_back();
        }
        breakWanted_ = 0;
        if (open_)
            return;
        open_ = true;
        // The marker's line starts at the indent, and the item's later lines start at max(indent,
        // hang). With indent 2 and marker "1. ", they start at column 5.
        const std::size_t start = marker_.empty() ? std::max(static_cast<std::size_t>(indent_), itemHang_)
                                                  : static_cast<std::size_t>(indent_);
        line_.text.assign(start, ' ');
        line_.style.assign(start, static_cast<char>(kPagePlain));
        if (!marker_.empty()) {
            line_.text += marker_;
            line_.style.append(marker_.size(), static_cast<char>(kPagePlain));
            itemHang_ = line_.text.size();
            marker_.clear();
        }
        // FlushWord uses hang_ to tell a line holding only indent and marker from one with text.
        hang_ = line_.text.size();
    }
    void EndLine() {
        // Trailing spaces are trimmed except in <pre>, where they are part of the text.
        while (!line_.text.empty() && line_.text.back() == ' ' && pre_ == 0) {
            line_.text.pop_back();
            line_.style.pop_back();
        }
        lines_.push_back(std::move(line_));
        line_ = {};
        open_ = false;
    }

    std::size_t columns_;
    std::vector<PageLine> lines_;
    PageLine line_;
    bool open_ = false;
    PageLine word_;
    bool wordSpace_ = false;
    bool space_ = false;
    int breakWanted_ = 0;
    unsigned char style_ = kPagePlain;
    int indent_ = 0;
    std::size_t hang_ = 0;     // where the open line's text starts
    std::size_t itemHang_ = 0; // where the lines of a list item after its first start
    std::string marker_;
    int pre_ = 0;
};

// Text of the page decoded into the console's 8-bit characters: entities, UTF-8, a no-break
// space kept inside its word.
std::string DecodeText(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == '&') {
            auto [text, length] = DecodeEntity(raw, i);
            if (length > 0) {
                // A decoded no-break space becomes the marker so that it stays inside its word.
                for (char t : text)
                    out += t == '\xA0' ? kNoBreakSpace : t;
                i += length;
                continue;
            }
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            // Non-ASCII bytes are read as UTF-8 where they form a valid sequence; otherwise the
            // single byte is kept as a character of its own.
            const auto [cp, length] = DecodeUtf8(raw, i);
            if (length > 0) {
                const std::string text = CodePointText(cp);
                out += text == "\xA0" ? std::string(1, kNoBreakSpace) : text;
                i += length;
                continue;
            }
            out += c == '\xA0' ? kNoBreakSpace : c;
            ++i;
            continue;
        }
        // An '&' that begins no valid reference also lands here, as text.
        out += c;
        ++i;
    }
    return out;
}

// White-space runs become one space, and leading and trailing white space goes: "  a   b " gives
// "a b".
std::string Collapsed(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (IsSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// At most 6 digits, so std::stoi on the start attribute cannot overflow.
bool IsNumber(std::string_view text) {
    return !text.empty() && text.size() <= 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One open list: whether it numbers its items, and the number the next item gets.
struct ListState {
    bool ordered = false;
    int next = 1;
};

} // namespace

std::string CodePointText(unsigned cp) {
    // Tab, newline and carriage return pass through for the layout to treat as white space.
    if (cp == '\t' || cp == '\n' || cp == '\r')
        return std::string(1, static_cast<char>(cp));
    // Other C0 and C1 control codes become a space.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
        return " ";
    // The rest of the first 256 code points map one-to-one onto a byte.
    if (cp < 0x100)
        return std::string(1, static_cast<char>(cp));
    // Beyond that, a few quotes, dashes, spaces and the ellipsis map to ASCII and three symbols to
    // single bytes above 0x7F. Zero-width characters map to nothing and everything else to "?".
    switch (cp) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
        return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
        return "\"";
    case 0x2013:
    case 0x2014:
    case 0x2212:
        return "-";
    case 0x2026:
        return "...";
    case 0x2022:
        return "\x95";
    case 0x20AC:
        return "\x80";
    case 0x2122:
        return "\x99";
    case 0x2002:
    case 0x2003:
    case 0x2009:
    case 0x200A:
        return " ";
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0xFEFF:
        return "";
    default:
        return "?";
    }
}

PageText RenderHtml(std::string_view html, int columns) {
    PageText page;
    Layout layout(columns);
    std::vector<ListState> lists;
    int bold = 0, link = 0;
    // Bold and link are counters, so an inner closing tag does not end an outer style.
    const auto applyStyle = [&] {
        layout.SetStyle(static_cast<unsigned char>((bold > 0 ? kPageBold : 0) | (link > 0 ? kPageLink : 0)));
    };

    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t lt = html.find('<', i);
        const std::size_t textEnd = lt == std::string_view::npos ? html.size() : lt;
        // Text up to the next '<' is decoded and laid out before the tag is looked at.
        if (textEnd > i)
            layout.Text(DecodeText(html.substr(i, textEnd - i)));
        if (lt == std::string_view::npos)
            break;
        i = lt;
        if (StartsWithNoCase(html, i, "<!--")) { // a comment; unterminated, it ends the page
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        // A '<' starts a tag only when followed by a letter, by '/' and a letter, or, when
        // opening, by '!' or '?'; in "a < b" it stays text.
        const bool closing = i + 1 < html.size() && html[i + 1] == '/';
        const std::size_t nameStart = i + (closing ? 2 : 1);
        if (nameStart >= html.size() ||
            !(IsAlpha(html[nameStart]) || (!closing && (html[nameStart] == '!' || html[nameStart] == '?')))) {
            layout.Text("<"); // a "<" that starts no tag is text
            ++i;
            continue;
        }
        const std::size_t gt = html.find('>', nameStart);
        if (gt == std::string_view::npos) // an unterminated tag ends the page
            break;
        std::size_t nameEnd = nameStart;
        std::string tag;
        // The name runs to white space, '/' or '>' and is lower-cased; what follows up to '>' is
        // the attribute text.
        while (nameEnd < gt && !IsSpace(html[nameEnd]) && html[nameEnd] != '/')
            tag += Lower(html[nameEnd++]);
        const std::string_view attrs = html.substr(nameEnd, gt - nameEnd);
        i = gt + 1;
        // Doctype, other declarations and processing instructions are dropped.
        if (tag.empty() || tag[0] == '!' || tag[0] == '?')
            continue;

        // Elements whose content is raw text: skipped (the title kept).
        if (!closing && (tag == "script" || tag == "style" || tag == "title" || tag == "template" ||
                         tag == "textarea" || tag == "noembed")) {
            // Content runs to the matching closing tag, found case-insensitively; with none, it
            // runs to the end of the page. Only the first title is kept.
            const std::size_t end = FindNoCase(html, i, "</" + tag);
            const std::size_t stop = end == std::string_view::npos ? html.size() : end;
            if (tag == "title" && page.title.empty())
                page.title = Collapsed(DecodeText(html.substr(i, stop - i)));
            if (tag == "textarea")
                layout.Text(DecodeText(html.substr(i, stop - i)));
            if (end == std::string_view::npos) {
                i = html.size();
            } else {
                const std::size_t close = html.find('>', end);
                i = close == std::string_view::npos ? html.size() : close + 1;
            }
            continue;
        }

        int block = BlockBreak(tag);
        // An outermost list gets a blank line and a nested one a line break. Opening counts the
        // lists already open, while closing also counts the one about to close.
        if (tag == "ul" || tag == "ol" || tag == "dl") // a nested list is set off by a line break only
            block = (closing ? lists.size() <= 1 : lists.empty()) ? 2 : 1;
        // <br> ends the line at once instead of asking for a pending break, so several in a row
        // give empty lines.
        if (tag == "br") {
            layout.LineBreak();
            continue;
        }
        // Block tags, opening or closing, ask for their break before whatever comes next.
        if (block > 0)
            layout.Break(block);

        if (IsHeading(tag) || tag == "b" || tag == "strong" || tag == "th") {
            // Counts never go below 0, so a stray closing tag does nothing.
            bold = std::max(bold + (closing ? -1 : 1), 0);
            applyStyle();
        } else if (tag == "a") {
            // Only an anchor with href counts as a link; a bare anchor changes nothing when it
            // opens.
            if (closing)
                link = std::max(link - 1, 0);
            else if (Attribute(attrs, "href"))
                ++link;
            applyStyle();
        } else if (tag == "ul" || tag == "ol") {
            // The top-level list is not indented; each nested list adds 2 columns, and closing it
            // takes them back.
            layout.EndItem();
            if (closing) {
                if (!lists.empty())
                    lists.pop_back();
                if (!lists.empty())
                    layout.Indent(-2);
            } else {
                ListState list;
                list.ordered = tag == "ol";
                // start sets the first number only when it is plain digits: start="3" numbers the
                // items 3, 4 and on.
                if (const auto start = Attribute(attrs, "start"); start && IsNumber(*start))
                    list.next = std::stoi(*start);
                if (!lists.empty())
                    layout.Indent(2);
                lists.push_back(list);
            }
        } else if (tag == "li" && closing) {
            layout.EndItem();
        } else if (tag == "li") {
            layout.EndItem();
            // An ordered list gives "1. ", "2. " and so on; an unordered list, or an item outside
            // any list, gets "* ".
            if (!lists.empty() && lists.back().ordered)
                layout.Marker(std::to_string(lists.back().next++) + ". ");
            else
                layout.Marker("* ");
        } else if (tag == "blockquote" || tag == "dd") {
            // Quotes and definition descriptions are indented by 4 columns while open.
            layout.Indent(closing ? -4 : 4);
        } else if (tag == "pre") {
            // pre_ counts open blocks, so preformatting lasts until each is closed, and an extra
            // close cannot make it negative.
            if (closing)
                layout.PreEnd();
            else
                layout.PreStart();
        } else if (tag == "hr") {
            layout.Rule();
        } else if ((tag == "td" || tag == "th") && !closing) {
            // A space keeps the text of adjacent cells apart.
            layout.Text(" ");
        } else if (tag == "img" && !closing) {
            // An image shows only as its alt text in brackets, and only when that text is not
            // empty.
            if (const auto alt = Attribute(attrs, "alt"); alt && !alt->empty())
                layout.Text("[" + DecodeText(*alt) + "]");
        }
        if (closing && block > 0)
            layout.Break(block);
    }
    page.lines = layout.Finish();
    return page;
}

// ---- Drawing -----------------------------------------------------------------------------------------

int PageColumns(int width) {
    // The width less both margins, in whole cells, at least 8.
    return std::max((width - 2 * kPageMargin) / kPageCellWidth, 8);
}

int PageHeight(const PageText& page) {
    // Both margins plus one line height per line.
    return 2 * kPageMargin + static_cast<int>(page.lines.size()) * kPageLineHeight;
}

void PaintPage(const PageText& page, int scrollX, int scrollY, int width, int height, PagePainter& painter) {
    painter.Fill(0, 0, width, height, kPageBackground);
    const int first = std::max((scrollY - kPageMargin) / kPageLineHeight, 0);
    for (std::size_t n = static_cast<std::size_t>(first); n < page.lines.size(); ++n) {
        const int y = kPageMargin + static_cast<int>(n) * kPageLineHeight - scrollY;
        // Lines go down in order, so the first one starting below the window ends the drawing.
        if (y >= height)
            break;
        const PageLine& line = page.lines[n];
        for (std::size_t c = 0; c < line.text.size(); ++c) {
            const int x = kPageMargin + static_cast<int>(c) * kPageCellWidth - scrollX;
            // Cells wholly left or right of the window are skipped.
            if (x + kPageCellWidth <= 0 || x >= width)
                continue;
            const auto style = static_cast<unsigned char>(line.style[c]);
            // A link's colour wins over bold.
            const unsigned color = (style & kPageLink)   ? kPageLinkColor
                                   : (style & kPageBold) ? kPageBoldColor
                                                         : kPageTextColor;
            // Spaces are not drawn, but a link's space still gets its underline, so a link reads
            // as one line.
            if (line.text[c] != ' ')
                painter.Text(x, y, std::string_view(&line.text[c], 1), (style & kPageBold) != 0, color);
            // The underline is one pixel high, placed two pixels above the bottom of the line.
            if (style & kPageLink)
                painter.Fill(x, y + kPageLineHeight - 2, x + kPageCellWidth, y + kPageLineHeight - 1, color);
        }
    }
}

} // namespace vp
