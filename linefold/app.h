// linefold as a program: the command line, the usage text, opening the files and the messages
// on standard output. Portable; main.cpp only prepares the standard streams.
#pragma once

#include "fold.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linefold {

struct CommandLine {
    enum class Action {
        Run,       // an input file was named
        Usage,     // no input file: usage text, exit code 0
        BadOption, // a bad option or width: usage text, exit code 1
    };
    Action action = Action::Usage;
    int width = kDefaultWidth;
    std::string input;
    std::optional<std::string> output;
};

// "-" followed by decimal digits (none: 0) sets the width, the last one wins; anything else
// after "-" is a bad option. The first other argument names the input, the last further one
// the output. Widths outside kMinWidth..kMaxWidth are refused as bad options.
CommandLine parseCommandLine(const std::vector<std::string_view>& args);

// The usage text, every line ended by CR LF.
std::string usageText();

// Bytes to a C stream. A standard stream is flushed after each write, so that messages on the two
// streams keep their order.
class FileSink : public ByteSink {
public:
    explicit FileSink(std::FILE* f, bool flushEachWrite = false) : f_(f), flush_(flushEachWrite) {}
    bool write(std::string_view bytes) override {
        return std::fwrite(bytes.data(), 1, bytes.size(), f_) == bytes.size() &&
               (!flush_ || std::fflush(f_) == 0);
    }

private:
    std::FILE* f_;
    bool flush_;
};

// Runs the program: `out` is standard output, `err` standard error. Returns the exit code.
int run(const std::vector<std::string_view>& args, ByteSink& out, ByteSink& err);

} // namespace linefold
