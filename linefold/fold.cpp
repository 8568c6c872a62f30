#include "fold.h"

#include <algorithm>
#include <cstring>

namespace linefold {

namespace {

constexpr std::size_t kReadChunk = 256 * 1024;
constexpr std::size_t kWriteBlock = 256 * 1024;

} // namespace

// ---- LineReader ---------------------------------------------------------------------------

LineReader::LineReader(ByteSource& source) : source_(source), buffer_(kReadChunk + kLineLimit + 2) {}

bool LineReader::fill() {
    if (atEnd_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    std::size_t got = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) {
        atEnd_ = true;
        return false;
    }
    end_ += got;
    return true;
}

std::optional<std::string_view> LineReader::next(bool& cut) {
    cut = false;
    // A line of kLineLimit bytes may still carry CR LF behind it: look that far for the LF.
    constexpr std::size_t kSearch = kLineLimit + 2;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        std::size_t available = end_ - begin_;
        std::size_t span = std::min(available, kSearch);
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', span));
        if (lf == nullptr && available < kSearch && fill())
            continue;
        std::size_t length;
        std::size_t consumed;
        if (lf != nullptr) {
            length = static_cast<std::size_t>(lf - start);
            consumed = length + 1;
            if (length > 0 && start[length - 1] == '\r')
                --length;
        } else {
            if (available == 0)
                return std::nullopt;
            length = available; // the last line, without a line break
            consumed = available;
        }
        if (length > kLineLimit) {
            length = kLineLimit;
            consumed = kLineLimit;
            cut = true;
        }
        begin_ += consumed;
        return std::string_view(start, length);
    }
}

// ---- LineWriter ---------------------------------------------------------------------------

LineWriter::LineWriter(ByteSink& sink) : sink_(sink), buffer_(kWriteBlock) {}

void LineWriter::append(std::string_view bytes) {
    if (!ok_ || bytes.empty())
        return;
    if (bytes.size() > buffer_.size() - used_) {
        if (!flush())
            return;
        if (bytes.size() > buffer_.size()) {
            ok_ = sink_.write(bytes);
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void LineWriter::writeLine(std::string_view text, std::string_view tail) {
    const std::size_t size = text.size() + tail.size() + kLineEnd.size();
    if (size <= buffer_.size() - used_) { // the common case: one short line into the block
        char* at = buffer_.data() + used_;
        std::memcpy(at, text.data(), text.size());
        at += text.size();
        if (!tail.empty())
            std::memcpy(at, tail.data(), tail.size());
        at += tail.size();
        at[0] = '\r';
        at[1] = '\n';
        used_ += size;
        return;
    }
    append(text);
    append(tail);
    append(kLineEnd);
}

bool LineWriter::flush() {
    if (ok_ && used_ > 0)
        ok_ = sink_.write(std::string_view(buffer_.data(), used_));
    used_ = 0;
    return ok_;
}

// ---- Messages -----------------------------------------------------------------------------

void Messages::lineTooLong(long long linesBefore) {
    sink_.write("Error at line " + std::to_string(linesBefore) + "! ------\r\n" +
                "A line was larger than the limit of " + std::to_string(kLineLimit) + " bytes.\r\n" +
                ": Extra crlf's may appear in output file.\r\n");
}

void Messages::titleTooLong(long long lineNumber, int width) {
    sink_.write("Warning *near* line " + std::to_string(lineNumber) + "! ------\r\n" +
                "A menu title is longer than " + std::to_string(width) + " chars.\r\n");
}

void Messages::wordTooLong(long long lineNumber) {
    sink_.write("Error *near* line " + std::to_string(lineNumber) + "! ------\r\n" +
                "A word was larger than the limit of " + std::to_string(kWordLimit) + " bytes.\r\n" +
                ": The word was not completely parsed.\r\n");
}

// ---- Folder -------------------------------------------------------------------------------

Folder::Folder(int width, LineWriter& out, Messages& messages)
    : width_(width), out_(out), messages_(messages) {
    line_.reserve(static_cast<std::size_t>(width) + kWordLimit + 2);
    word_.reserve(kWordLimit);
    emptyLineMarker_.assign(static_cast<std::size_t>(width), ' ');
    emptyLineMarker_.front() = '.';
    emptyLineMarker_.back() = '.';
}

void Folder::processLine(std::string_view line, long long lineNumber) {
    lineNumber_ = lineNumber;
    if (!line.empty() && (line.front() == '(' || line.front() == '[')) {
        if (line.size() > static_cast<std::size_t>(width_))
            messages_.titleTooLong(lineNumber, width_);
        out_.writeLine(line);
        return;
    }
    foldLine(line);
}

// Folds one output line at a time: from the start `s` of the output line under construction,
// the words that end within `width` places fit; the line breaks after the last space among
// them, unless the word that crosses the width is itself longer than the width, which is then
// split into the line. This is what taking one character at a time gives, with a few short
// searches per output line. A word over the word limit (only possible when the width is not
// below it) hands the rest of the line to the word-by-word path, which drops and reports.
void Folder::foldLine(std::string_view text) {
    if (text.empty()) {
        out_.writeLine(emptyLineMarker_);
        return;
    }
    const std::size_t width = static_cast<std::size_t>(width_);
    const std::size_t n = text.size();
    std::size_t s = 0;
    if (width >= kWordLimit) {
        foldWordByWord(text, s, s);
        return;
    }
    for (;;) {
        if (n - s <= width) {
            // The rest fits. Empty only right after a word that filled the width and the space
            // ending the line: that word's line was written, the empty word follows on its own.
            out_.writeLine(text.substr(s));
            return;
        }
        const std::size_t edge = s + width;
        if (text[edge] == ' ') { // the word before it fills the width exactly
            out_.writeLine(text.substr(s, edge + 1 - s));
            s = edge + 1;
            continue;
        }
        std::size_t wordStart = edge;
        while (wordStart > s && text[wordStart - 1] != ' ')
            --wordStart;
        std::size_t wordEnd = edge + 1; // words are short: a plain scan beats a library search
        while (wordEnd < n && text[wordEnd] != ' ')
            ++wordEnd;
        const std::size_t wordLength = wordEnd - wordStart;
        if (wordLength > kWordLimit) {
            foldWordByWord(text, s, wordStart);
            return;
        }
        const std::size_t used = wordStart - s;
        if (wordLength <= width || used + 2 > width) {
            // The crossing word moves to the next line (a long one is split there: fewer than
            // two places are left here for a character and "-").
            out_.writeLine(text.substr(s, used));
            s = wordStart;
            continue;
        }
        const std::size_t k = width - used - 1;
        out_.writeLine(text.substr(s, used + k), "-");
        s = wordStart + k;
    }
}

// The word-by-word path: the output line holds text[lineStart, pos), the text between two
// spaces goes into the word at once, then the space completes it.
void Folder::foldWordByWord(std::string_view text, std::size_t lineStart, std::size_t pos) {
    line_.assign(text.substr(lineStart, pos - lineStart));
    word_.clear();
    for (;;) {
        std::size_t space = text.find(' ', pos);
        if (space == std::string_view::npos) {
            addToWord(text.substr(pos));
            break;
        }
        addToWord(text.substr(pos, space - pos));
        endWordAtSpace();
        pos = space + 1;
    }
    endLine();
}

// Characters beyond the word limit are dropped, each one reported.
void Folder::addToWord(std::string_view chars) {
    std::size_t room = kWordLimit - word_.size();
    if (chars.size() <= room) {
        word_.append(chars);
        return;
    }
    word_.append(chars.substr(0, room));
    for (std::size_t i = room; i < chars.size(); ++i)
        messages_.wordTooLong(lineNumber_);
}

// Fitting is tested on the word without its space; the space then stays with the word.
void Folder::endWordAtSpace() {
    const std::size_t width = static_cast<std::size_t>(width_);
    while (line_.size() + word_.size() > width) {
        if (word_.size() > width)
            splitWord();
        else
            writeOutput();
    }
    addToWord(" ");
    line_ += word_;
    word_.clear();
}

void Folder::endLine() {
    const std::size_t width = static_cast<std::size_t>(width_);
    while (line_.size() + word_.size() > width) {
        if (word_.size() > width) {
            splitWord();
            continue;
        }
        writeOutput();
        out_.writeLine(word_);
        word_.clear();
        return;
    }
    line_ += word_;
    word_.clear();
    writeOutput();
}

// Fills the output line up to exactly the width with the word's head and "-". When fewer than
// two places are free (no room for a character and "-"), the output line is written first and
// the split starts on a fresh line.
void Folder::splitWord() {
    if (line_.size() + 2 > static_cast<std::size_t>(width_))
        writeOutput();
    std::size_t k = static_cast<std::size_t>(width_) - line_.size() - 1;
    line_.append(word_, 0, k);
    line_ += '-';
    word_.erase(0, k);
    writeOutput();
}

void Folder::writeOutput() {
    out_.writeLine(line_);
    line_.clear();
}

// ---- the reading loop ---------------------------------------------------------------------

long long foldAll(ByteSource& source, Folder& folder, Messages& messages) {
    LineReader reader(source);
    long long count = 0;
    bool cut = false;
    while (auto line = reader.next(cut)) {
        if (cut)
            messages.lineTooLong(count);
        ++count;
        folder.processLine(*line, count);
    }
    return count;
}

} // namespace linefold
