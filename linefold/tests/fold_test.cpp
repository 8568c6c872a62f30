// The streaming parts of the core: how lines are cut out of an input that arrives in pieces of
// any size. What the folding produces is checked through the real program (cases.py).
#include "fold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using linefold::ByteSink;
using linefold::ByteSource;

// Hands out the text in pieces of at most `piece` bytes, as a slow pipe would.
class PieceSource : public ByteSource {
public:
    PieceSource(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
    std::size_t read(char* buffer, std::size_t size) override {
        std::size_t n = std::min({size, piece_, text_.size() - pos_});
        text_.copy(buffer, n, pos_);
        pos_ += n;
        return n;
    }

private:
    std::string text_;
    std::size_t piece_;
    std::size_t pos_ = 0;
};

class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        text += bytes;
        return true;
    }
    std::string text;
};

struct Line {
    std::string text;
    bool cut;
    bool operator==(const Line&) const = default;
};

std::vector<Line> readLines(const std::string& input, std::size_t piece) {
    PieceSource source(input, piece);
    linefold::LineReader reader(source);
    std::vector<Line> lines;
    bool cut = false;
    while (auto line = reader.next(cut))
        lines.push_back({std::string(*line), cut});
    return lines;
}

TEST(LineReader, SplitsLikeATextModeReadWhateverThePieceSize) {
    const std::string longLine(linefold::kLineLimit + 3, 'x');
    const std::string exact(linefold::kLineLimit, 'y');
    const std::string input = "one\r\n\r\ntwo\rthree\n" + exact + "\r\n" + longLine + "\nlast\r";
    const std::vector<Line> expected = {
        {"one", false},
        {"", false},
        {"two\rthree", false},                          // a lone CR is text
        {exact, false},                                 // exactly at the limit: whole
        {std::string(linefold::kLineLimit, 'x'), true}, // cut after the limit ...
        {"xxx", false},                                 // ... and the rest follows
        {"last\r", false},                              // no line break at the end
    };
    for (std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}, input.size()})
        EXPECT_EQ(readLines(input, piece), expected) << "pieces of " << piece;
}

TEST(LineReader, FinalLineBreakAddsNoEmptyLine) {
    EXPECT_TRUE(readLines("", 5).empty());
    EXPECT_EQ(readLines("\r\n", 1), (std::vector<Line>{{"", false}}));
    EXPECT_EQ(readLines("a\n\n", 1), (std::vector<Line>{{"a", false}, {"", false}}));
}

// A big input read in odd pieces folds to the same bytes as one read of it.
TEST(Folder, OutputDoesNotDependOnHowTheInputArrives) {
    std::string input;
    for (int i = 0; i < 3000; ++i)
        input += (i % 7 == 0 ? "[Section]\r\n" : "") + std::string(static_cast<std::size_t>(i % 50), 'w') +
                 " lorem ipsum dolor " + std::string(static_cast<std::size_t>(i % 90), 'q') + "\r\n";
    auto fold = [&](std::size_t piece) {
        PieceSource source(input, piece);
        StringSink out, err;
        linefold::LineWriter writer(out);
        linefold::Messages messages(err);
        linefold::Folder folder(34, writer, messages);
        linefold::foldAll(source, folder, messages);
        writer.flush();
        return out.text;
    };
    const std::string whole = fold(input.size());
    EXPECT_GT(whole.size(), input.size());
    EXPECT_EQ(fold(3), whole);
    EXPECT_EQ(fold(65536 + 1), whole);
}

// The folding rules taken literally, one character at a time: the reference the core's
// faster paths must agree with.
struct Reference {
    explicit Reference(int w) : width(static_cast<std::size_t>(w)) {}
    std::size_t width;
    std::string out, err, line, word;
    long long lineNumber = 0;

    void emit(const std::string& text) { out += text + "\r\n"; }
    void add(char c) {
        if (word.size() == linefold::kWordLimit)
            err += "drop " + std::to_string(lineNumber) + "\n";
        else
            word += c;
    }
    void split() {
        if (line.size() + 2 > width) {
            emit(line);
            line.clear();
        }
        std::size_t k = width - line.size() - 1;
        emit(line + word.substr(0, k) + "-");
        line.clear();
        word.erase(0, k);
    }
    void fold(const std::string& text) {
        ++lineNumber;
        line.clear();
        word.clear();
        for (char c : text) {
            if (c != ' ') {
                add(c);
                continue;
            }
            while (line.size() + word.size() > width) {
                if (word.size() > width) {
                    split();
                } else {
                    emit(line);
                    line.clear();
                }
            }
            add(' ');
            line += word;
            word.clear();
        }
        while (line.size() + word.size() > width) {
            if (word.size() > width) {
                split();
                continue;
            }
            emit(line);
            emit(word);
            return;
        }
        if (text.empty())
            line = "." + std::string(width - 2, ' ') + ".";
        emit(line + word);
    }
};

class CountingSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        if (bytes.find("Error *near* line") == 0)
            text += "drop " + std::string(bytes.substr(18, bytes.find('!') - 18)) + "\n";
        return true;
    }
    std::string text;
};

TEST(Folder, AgreesWithTheRulesTakenOneCharacterAtATime) {
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int width : {2, 3, 5, 10, 34, 80, 199, 200, 250, 998}) {
        std::vector<std::string> lines;
        for (int i = 0; i < 400; ++i) {
            std::string text;
            std::uint32_t words = next(12);
            for (std::uint32_t w = 0; w < words; ++w) {
                std::uint32_t kind = next(10);
                std::size_t length = kind < 6 ? next(8) : kind < 9 ? next(2 * width + 2) : 190 + next(30);
                text += std::string(length, static_cast<char>('a' + next(26)));
                text += std::string(next(10) < 8 ? 1 : next(4), ' ');
            }
            if (next(2) == 0 && !text.empty())
                text.pop_back();
            lines.push_back(text);
        }
        Reference reference(width);
        StringSink out;
        CountingSink err;
        linefold::LineWriter writer(out);
        linefold::Messages messages(err);
        linefold::Folder folder(width, writer, messages);
        long long number = 0;
        bool dropped = false;
        for (const std::string& text : lines) {
            reference.fold(text);
            folder.processLine(text, ++number);
            writer.flush();
            if (out.text != reference.out || err.text != reference.err) {
                ADD_FAILURE() << "width " << width << ", line \"" << text << "\"\ngot:\n"
                              << out.text << err.text << "expected:\n"
                              << reference.out << reference.err;
                break;
            }
            dropped = dropped || !err.text.empty();
            out.text.clear();
            err.text.clear();
            reference.out.clear();
            reference.err.clear();
        }
        EXPECT_TRUE(dropped) << "width " << width << ": no word went over the limit";
    }
}

} // namespace
