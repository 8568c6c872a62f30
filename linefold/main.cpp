// linefold: word-wraps a text data file to the width of the in-game console.
// The standard streams are switched to binary so that every line end is written as the CR LF
// the program itself puts there, byte for byte the same in the Windows and the native build.
#include "app.h"

#include <cstdio>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    std::vector<std::string_view> args(argv + 1, argv + argc);
    linefold::FileSink out(stdout, true);
    linefold::FileSink err(stderr, true);
    return linefold::run(args, out, err);
}
