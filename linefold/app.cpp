/*
 * Turns the command line into a CommandLine, then either prints the usage text or opens the input
 * and optional output file. It streams the input through foldAll into a Folder whose LineWriter
 * writes either to the output file or to `out`. Failures are reported as one line on `out`, or on
 * `err` for standard output, and give exit code 1.
 */
#include "app.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace linefold {

namespace {

constexpr const char* kUsageLines[] = {
    "Usage:",
    "linefold [-<chars per line>] <filein> [<fileout>]",
    "  -<chars per line>: characters per line (default 34).",
    "  <filein>: name of the file for input.",
    "  <fileout>: name of the file for output.",
    "",
    "Notes: ",
    "- Lines starting with '(' or '[' will not be wrapped for",
    "  ease of use with VXTPro data files.",
    "- For most aesthetical beauty, you should remove all unintended",
    "  CRLFs from the input file before processing.",
    "- Output is stdio, unless specified with <fileout>. This",
    "  output might be altered when parsed by cmd.exe so",
    "  use the <fileout> parameter whenever possible.",
};

// Used as the deleter of File, so an opened file is closed on every early return.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

class FileSource : public ByteSource {
public:
    explicit FileSource(std::FILE* f) : f_(f) {}
    // fread returns 0 both at the end of the file and on an error; failed() tells the two apart
    // afterwards.
    std::size_t read(char* buffer, std::size_t size) override { return std::fread(buffer, 1, size, f_); }
    bool failed() const { return std::ferror(f_) != 0; }

private:
    std::FILE* f_;
};

// For example: "Couldn't open file for reading. (in.txt)" followed by CR LF.
void say(ByteSink& sink, std::string_view text, std::string_view name) {
    sink.write(std::string(text) + " (" + std::string(name) + ")\r\n");
}

// Returns the width that "-" + digits names; values beyond the supported range stay beyond it.
int parseWidth(std::string_view digits) {
    // Capping at kMaxWidth + 1 keeps a long digit string from overflowing int while still failing
    // the range check later.
    int width = 0;
    for (char c : digits) {
        width = width * 10 + (c - '0');
        if (width > kMaxWidth)
            return kMaxWidth + 1;
    }
    return width;
}

bool isWidthOption(std::string_view arg) {
    // The search starts after the '-', so "-" alone also counts as a width option.
    return arg.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

// Truncating the output must never destroy the input: refuse an output that is the input file
// under any name.
bool sameFile(const std::string& input, const std::string& output) {
    std::error_code ec;
    // An error, for example when the output does not exist yet, counts as not the same file.
    return std::filesystem::equivalent(input, output, ec) && !ec;
}

bool isDirectory(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_directory(name, ec);
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
    CommandLine cl;
    bool haveInput = false;
    for (std::string_view arg : args) {
        // An empty argument does not start with '-', so it is taken as a file name.
        if (!arg.empty() && arg.front() == '-') {
            if (!isWidthOption(arg)) {
                cl.action = CommandLine::Action::BadOption;
                return cl;
            }
            cl.width = parseWidth(arg.substr(1));
        } else if (!haveInput) {
            cl.input = std::string(arg);
            haveInput = true;
        } else {
            // Each further argument overwrites the previous one.
            cl.output = std::string(arg);
        }
    }
    // The range is checked only after every argument has been read, so the last width given is the
    // one tested.
    if (cl.width < kMinWidth || cl.width > kMaxWidth)
        cl.action = CommandLine::Action::BadOption;
    else
        cl.action = haveInput ? CommandLine::Action::Run : CommandLine::Action::Usage;
    return cl;
}

std::string usageText() {
    std::string text;
    for (const char* line : kUsageLines) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

int run(const std::vector<std::string_view>& args, ByteSink& out, ByteSink& err) {
    const CommandLine cl = parseCommandLine(args);
    if (cl.action != CommandLine::Action::Run) {
        out.write(usageText());
        // Both usage cases print the text on standard output; only the exit code differs.
        return cl.action == CommandLine::Action::Usage ? 0 : 1;
    }

    // A directory is treated like a file that cannot be opened.
    File input(isDirectory(cl.input) ? nullptr : std::fopen(cl.input.c_str(), "rb"));
    if (!input) {
        say(out, "Couldn't open file for reading.", cl.input);
        return 1;
    }
    File output;
    if (cl.output) {
        // When the output is the input, output stays empty and this is reported as a failure to
        // open for writing, before "wb" could truncate the input.
        if (!sameFile(cl.input, *cl.output))
            output.reset(std::fopen(cl.output->c_str(), "wb"));
        if (!output) {
            say(out, "Couldn't open file for writing.", *cl.output);
            return 1;
        }
    }

    FileSource source(input.get());
    FileSink fileSink(output.get());
    ByteSink& target = output ? static_cast<ByteSink&>(fileSink) : out;
    LineWriter writer(target);
    Messages messages(err);
    Folder folder(cl.width, writer, messages);
    foldAll(source, folder, messages);
    // Writes what is still buffered; `written` is false if any earlier write failed.
    bool written = writer.flush();

    // A read error is reported before the output result, even though part of the output may
    // already be written.
    if (source.failed()) {
        say(out, "Couldn't read file.", cl.input);
        return 1;
    }
    if (output) {
        // release() hands the stream to fclose so File does not close it again; an fclose failure
        // counts as a write failure.
        written = std::fclose(output.release()) == 0 && written;
        if (!written) {
            say(out, "Couldn't write file.", *cl.output);
            return 1;
        }
        out.write("Processing complete.\r\n");
    } else if (!written) {
        err.write("Couldn't write to standard output.\r\n");
        return 1;
    }
    return 0;
}

} // namespace linefold
