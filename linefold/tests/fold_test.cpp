// The streaming parts of the core: how lines are cut out of an input that arrives in pieces of
// any size. What the folding produces is checked through the real program (cases.py).
#include "fold.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
