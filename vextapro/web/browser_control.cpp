/*
 * Prepares a fetched page for the browser control and adjusts the pixels the control draws.
 * DocumentForControl searches a lower-cased copy of the HTML and builds a head snippet from
 * whichever of a compatibility meta tag and a base tag the page lacks. It inserts that snippet
 * into the original text just after the first closed start tag of head, html or !doctype, or at
 * the very start when there is none. KeepOffKeyColour rewrites near-black pixels in place.
 */
#include "browser_control.h"

#include <algorithm>

namespace vp {

namespace {

// Only ASCII letters change, so every offset found in the lowered copy is also valid in the
// original HTML.
std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// Escapes the characters that could end the quoted href or start markup: a&b becomes a&amp;b.
std::string AttributeText(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Where the start tag `name` (lower case, without "<") first opens, or npos.
std::size_t StartTag(const std::string& lowered, std::string_view name) {
    std::string open(1, '<');
    open.append(name); // appended: GCC 12 warns falsely on "<" + std::string(...)
    // The name must be followed by '>', '/' or white space, so searching for <base does not stop
    // at <basefont.
    for (std::size_t at = lowered.find(open); at != std::string::npos; at = lowered.find(open, at + 1)) {
        const std::size_t next = at + open.size();
        if (next >= lowered.size())
            return std::string::npos;
        const char c = lowered[next];
        if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
            return at;
    }
    return std::string::npos;
}

// Just after the end of the tag that opens at `at`, or npos when it does not end.
std::size_t AfterTag(const std::string& lowered, std::size_t at) {
    const std::size_t end = lowered.find('>', at);
    return end == std::string::npos ? end : end + 1;
}

} // namespace

std::string DocumentForControl(std::string_view address, std::string_view html) {
    const std::string lowered = Lowered(html);
    std::string head;
    if (lowered.find("x-ua-compatible") == std::string::npos)
        head += "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">";
    if (StartTag(lowered, "base") == std::string::npos)
        head += "<base href=\"" + AttributeText(address) + "\">";
    std::size_t at = std::string::npos;
    // head is tried first, then html, then !doctype; a tag whose '>' never comes is passed over.
    for (const std::string_view tag : {"head", "html", "!doctype"}) {
        const std::size_t open = StartTag(lowered, tag);
        if (open != std::string::npos && (at = AfterTag(lowered, open)) != std::string::npos)
            break;
    }
    if (at == std::string::npos)
        at = 0;
    std::string document(html);
    document.insert(at, head);
    return document;
}

void KeepOffKeyColour(PagePixels& picture) {
    // Masking with 0xF8F8F8 keeps the top five bits of each channel: 0x070301 masks to 0 and is
    // replaced, while 0x080000 is kept. The top byte is not tested.
    for (std::uint32_t& p : picture.pixels)
        if ((p & 0xF8F8F8) == 0)
            p = 0x080808;
}

} // namespace vp
