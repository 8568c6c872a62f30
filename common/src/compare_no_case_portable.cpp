// CompareNoCase where there is no system locale comparison: ASCII letters folded, bytes compared.
#include "common/text.h"

namespace vp {

int CompareNoCase(std::string_view a, std::string_view b) {
    return detail::CompareNoCaseAscii(a, b);
}

void AppendCompareNoCaseKey(std::string& keys, std::string_view s) {
    detail::AppendCompareNoCaseAsciiKey(keys, s);
}

} // namespace vp
