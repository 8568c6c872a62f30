// CompareNoCase on Windows: the system's locale comparison under the calling thread's locale.
#include "common/text.h"

#include <windows.h>

#include <climits>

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

} // namespace vp
