// CompareNoCase on Windows: the system's locale comparison under the calling thread's locale.
#include "common/text.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <iterator>

namespace vp {

int CompareNoCase(std::string_view a, std::string_view b) {
    if (a.size() > INT_MAX || b.size() > INT_MAX)
        return detail::CompareNoCaseAscii(a, b);
    const int result = CompareStringA(GetThreadLocale(), NORM_IGNORECASE | SORT_STRINGSORT, a.data(),
                                      static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
    switch (result) {
    case CSTR_LESS_THAN:
        return -1;
    case CSTR_EQUAL:
        return 0;
    case CSTR_GREATER_THAN:
        return 1;
    default: // the system could not compare (bad locale): fall back rather than call them equal
        return detail::CompareNoCaseAscii(a, b);
    }
}

// The system's sort key under the same flags: comparing two keys byte by byte gives what
// CompareStringA gives for the texts.
void AppendCompareNoCaseKey(std::string& keys, std::string_view s) {
    if (s.empty())
        return; // the empty text sorts first, as an empty key does
    if (s.size() > INT_MAX / 16) {
        detail::AppendCompareNoCaseAsciiKey(keys, s);
        return;
    }
    constexpr DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE | SORT_STRINGSORT;
    const int length = static_cast<int>(s.size());
    const std::size_t start = keys.size();
    // Plain ASCII text is the same in every ANSI code page: widened here, it saves the system
    // the conversion the A function makes.
    wchar_t wide[256];
    const bool ascii = s.size() <= std::size(wide) && std::all_of(s.begin(), s.end(), [](char c) {
                           return static_cast<unsigned char>(c) < 128;
                       });
    if (ascii)
        std::copy(s.begin(), s.end(), wide);
    int room = length * 4 + 16; // enough for plain text; asked for when not
    for (int attempt = 0; attempt < 2; ++attempt) {
        keys.resize(start + static_cast<std::size_t>(room));
        const int n =
            ascii ? LCMapStringW(GetThreadLocale(), flags, wide, length,
                                 reinterpret_cast<LPWSTR>(keys.data() + start), room)
                  : LCMapStringA(GetThreadLocale(), flags, s.data(), length, keys.data() + start, room);
        if (n > 0) {
            keys.resize(start + static_cast<std::size_t>(n) - 1); // without the closing zero
            return;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            break;
        room = ascii ? LCMapStringW(GetThreadLocale(), flags, wide, length, nullptr, 0)
                     : LCMapStringA(GetThreadLocale(), flags, s.data(), length, nullptr, 0);
        if (room <= 0)
            break;
    }
    keys.resize(start); // the system could not map it: fall back, as CompareNoCase does
    detail::AppendCompareNoCaseAsciiKey(keys, s);
}

} // namespace vp
