// The word-wrap core of linefold: reading text lines in chunks, folding them to a width, and
// writing CR LF lines. Portable; the program's file handling lives in app.h, the platform
// start-up in main.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linefold {

inline constexpr int kDefaultWidth = 34;
inline constexpr int kMinWidth = 2;   // a split needs one character and "-"
inline constexpr int kMaxWidth = 998; // the empty-line marker stops at 999 characters
inline constexpr std::size_t kLineLimit = 50000;
inline constexpr std::size_t kWordLimit = 200; // a word together with the space that ends it
inline constexpr std::string_view kLineEnd = "\r\n";

// Where bytes go (an output file, standard output, standard error).
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Returns false when the bytes could not be written.
    virtual bool write(std::string_view bytes) = 0;
};

// Where bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes into `buffer` and returns how many; 0 at the end or on an error.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// Splits the input into lines as a text-mode read does: LF ends a line and a CR directly
// before it belongs to the line end; any other CR is text. A line longer than kLineLimit is
// cut after kLineLimit bytes and its rest comes back as the next line. The input is read in
// fixed chunks, so memory does not depend on the input's size.
class LineReader {
public:
    explicit LineReader(ByteSource& source);

    // The next line without its line end, valid until the next call; nothing at the end of the
    // input. An input that ends with a line break has no further empty line after it. `cut` is
    // set when the line was longer than the limit.
    std::optional<std::string_view> next(bool& cut);

private:
    bool fill();

    ByteSource& source_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
};

// Collects written lines and hands them to the sink in large blocks. After a failed write
// everything further is discarded and ok() stays false.
class LineWriter {
public:
    explicit LineWriter(ByteSink& sink);

    // Writes text, then tail, then the line end.
    void writeLine(std::string_view text, std::string_view tail = {});
    bool flush();
    bool ok() const { return ok_; }

private:
    void append(std::string_view bytes);

    ByteSink& sink_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

// Diagnostics of the run, written to standard error; every "\n" of a message is a CR LF.
class Messages {
public:
    explicit Messages(ByteSink& sink) : sink_(sink) {}

    void lineTooLong(long long linesBefore);
    void titleTooLong(long long lineNumber, int width);
    void wordTooLong(long long lineNumber);

private:
    ByteSink& sink_;
};

// Folds the lines of one file to `width` characters. Lines starting with "(" or "[" (group and
// section titles) are copied unchanged.
class Folder {
public:
    Folder(int width, LineWriter& out, Messages& messages);

    // One input line (without its line end); `lineNumber` counts from 1.
    void processLine(std::string_view line, long long lineNumber);

private:
    void foldLine(std::string_view text);
    void foldWordByWord(std::string_view text, std::size_t lineStart, std::size_t pos);
    void addToWord(std::string_view chars);
    void endWordAtSpace();
    void endLine();
    void splitWord();
    void writeOutput();

    int width_;
    LineWriter& out_;
    Messages& messages_;
    long long lineNumber_ = 0;
    std::string line_; // the output line under construction
    std::string word_; // the current word
    std::string emptyLineMarker_;
};

// Reads every line of `source` and folds it; returns the number of lines read.
long long foldAll(ByteSource& source, Folder& folder, Messages& messages);

} // namespace linefold
