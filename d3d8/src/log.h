// The proxy's trace: every line goes to the debugger output, always.
#pragma once

namespace zeph {

// printf-style; the text is cut at 511 characters.
void ZephLog(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace zeph
