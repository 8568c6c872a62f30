/*
 * Builds the settings-file value for a macro or command text, quoting it when needed, or returns
 * nothing when the text could not read back whole.
 */
#include "stored_text.h"

#include "core/ini_file.h"

namespace vp {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::optional<std::string> StoredText(std::string_view text) {
    // A carriage return, line feed or zero byte would end the value when read, so such texts are
    // refused.
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return std::nullopt;
    // Quoted so that trimming and quote-dropping on read give the text back exactly.
    const bool quote = !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()) ||
                                         text.front() == '"' || text.front() == '\'');
    std::string value;
    value.reserve(text.size() + 2);
    if (quote)
        value += '"';
    value += text;
    if (quote)
        value += '"';
    // The added quotes count toward the limit.
    if (value.size() > kMaxProfileText)
        return std::nullopt;
    return value;
}

} // namespace vp
