/*
 * Formats a trace line into a 512-byte stack buffer, truncating it if longer, and sends it to the
 * debugger output.
 */
#include "log.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace zeph {

void ZephLog(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OutputDebugStringA(line);
}

} // namespace zeph
