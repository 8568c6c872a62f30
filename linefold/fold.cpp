#include "fold.h"

#include <algorithm>
#include <cstring>

namespace linefold {

namespace {

constexpr std::size_t kReadChunk = 256 * 1024;
constexpr std::size_t kWriteBlock = 64 * 1024;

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
    if (!ok_)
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

void LineWriter::writeLine(std::string_view text) {
    append(text);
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

// The characters of a line are taken word by word: the text between two spaces goes into the
// word at once, then the space completes it. This gives the same result as taking one
// character at a time, with one search per word.
void Folder::foldLine(std::string_view line) {
    line_.clear();
    word_.clear();
    std::size_t pos = 0;
    for (;;) {
        std::size_t space = line.find(' ', pos);
        if (space == std::string_view::npos) {
            addToWord(line.substr(pos));
            break;
        }
        addToWord(line.substr(pos, space - pos));
        endWordAtSpace();
        pos = space + 1;
    }
    endLine(line.empty());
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

void Folder::endLine(bool lineWasEmpty) {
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
    if (lineWasEmpty)
        line_ = emptyLineMarker_;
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
