// The text helpers, as tables of cases.
#include "common/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vp {
namespace {

// kDigits covers '0' through '9' inclusive.
const CharSet kComma{','};
const CharSet kDigits = CharSet::Range('0', '9');

// run is called only inside the loop, so each result is checked against expected with its
// description attached.
struct TextCase {
    const char* what;
    std::function<std::string()> run;
    std::string expected;
};

TEST(TextHelpers, ReturnTheExpectedText) {
    // The text holds a carriage return, a tab, byte 200 and byte 127 among printable characters.
    // Only the letters, '~' and the space survive stripping, and byte 200 is removed here even
    // though it counts as a word character in the last case.
    const std::string controls = std::string("a\rb\tc") + char(200) + "d" + char(127) + "~ ";
    // Words are numbered from 1 and skip runs of delimiters, while fields count every delimiter,
    // so "a,,b" has fields "a", "" and "b". Tabs become a fixed count of spaces, not tab stops:
    // "a\tb\t" with 2 gives "a" + two spaces + "b" + two spaces. CollapseSpaces keeps a single
    // space at each end.
    const std::vector<TextCase> cases = {
        {"word 2 skips leading and repeated delimiters",
         [] { return ExtractWord(2, "  alpha   beta ", kSpaceSet); }, "beta"},
        {"word beyond the last is empty", [] { return ExtractWord(3, "a b", kSpaceSet); }, ""},
        {"word 0 is empty", [] { return ExtractWord(0, "a b", kSpaceSet); }, ""},
        {"word of a set with several delimiters", [] { return ExtractWord(2, "x1y22z", kDigits); }, "y"},
        {"last word runs to the end", [] { return ExtractWord(2, "a bcd", kSpaceSet); }, "bcd"},
        {"empty field between adjacent delimiters", [] { return ExtractField(2, "a,,b", kComma); }, ""},
        {"field after an empty one", [] { return ExtractField(3, "a,,b", kComma); }, "b"},
        {"first field", [] { return ExtractField(1, "a,,b", kComma); }, "a"},
        {"field beyond the last is empty", [] { return ExtractField(4, "a,,b", kComma); }, ""},
        {"field of a leading delimiter", [] { return ExtractField(1, ",b", kComma); }, ""},
        {"between: from word n to the closing char", [] { return ExtractBetween(2, "[a] [bc] [d]", "[]"); },
         "bc"},
        {"between: no closing char runs to the end", [] { return ExtractBetween(1, "[abc", "[]"); }, "abc"},
        {"between: no word n", [] { return ExtractBetween(3, "[a] [b]", "[]"); }, ""},
        {"pad to width", [] { return PadRight('.', "abc", 5); }, "abc.."},
        {"pad leaves a long text", [] { return PadRight('.', "abcdef", 5); }, "abcdef"},
        {"repeat", [] { return RepeatChar('x', 3); }, "xxx"},
        {"repeat negative", [] { return RepeatChar('x', -2); }, ""},
        {"strip non-printable", [&] { return StripNonPrintable(controls); }, "abcd~ "},
        {"delete char", [] { return DeleteChar("a-b--c", '-'); }, "abc"},
        {"trim leading spaces only", [] { return TrimLeadingSpaces("  \ta "); }, "\ta "},
        {"trim trailing spaces only", [] { return TrimTrailingSpaces(" a\t  "); }, " a\t"},
        {"trim both", [] { return TrimSpaces("   "); }, ""},
        {"collapse spaces", [] { return CollapseSpaces("  a   b c  "); }, " a b c "},
        {"expand tabs, inserted spaces not re-examined", [] { return ExpandTabs("a\tb\t", 2); }, "a  b  "},
        {"expand tabs with 0 removes them", [] { return ExpandTabs("a\tb", 0); }, "ab"},
        {"copy up to", [] { return CopyUpTo("one;two", ';'); }, "one"},
        {"copy up to, no delimiter", [] { return CopyUpTo("one", ';'); }, "one"},
        {"copy up to space", [] { return CopyUpToSpace("/selvane 1 2"); }, "/selvane"},
        {"bool text", [] { return BoolText(true) + BoolText(false); }, "truefalse"},
        {"bytes above 127 are ordinary word characters",
         [] { return ExtractWord(1, std::string(1, char(0xE9)) + "t" + char(0xE9) + " x", kSpaceSet); },
         std::string(1, char(0xE9)) + "t" + char(0xE9)},
    };
    // Every case runs even after a failure, and its description names it in the message.
    for (const auto& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST(TextHelpers, CountAndPositions) {
    struct Case {
        const char* what;
        int got, expected;
    };
    // WordStart counts from 1: in "  alpha   beta " the 'b' is at index 10, so 11, and a missing
    // word gives 0. In "a;;b" the 'b' is at index 3, so 4, which shows the run of ';' is skipped.
    // CompareNoCase returns exactly -1, 0 or 1.
    const Case cases[] = {
        {"word count", WordCount("  alpha   beta ", kSpaceSet), 2},
        {"word count of empty", WordCount("", kSpaceSet), 0},
        {"word count of delimiters only", WordCount("   ", kSpaceSet), 0},
        {"start of word 2 (1-based)", WordStart(2, "  alpha   beta ", kSpaceSet), 11},
        {"start of a missing word", WordStart(3, "a b", kSpaceSet), 0},
        {"start with a single delimiter char", WordStartChar(2, "a;;b", ';'), 4},
        {"compare ignores case", CompareNoCase("LOAD", "load"), 0},
        {"compare orders", CompareNoCase("abc", "ABD"), -1},
        {"compare: prefix is smaller", CompareNoCase("ab", "abc"), -1},
        {"compare: larger", CompareNoCase("b", "A"), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    // An empty text passes, since it has no character outside the set.
    EXPECT_TRUE(AllCharsIn("", kDigits));
    EXPECT_TRUE(AllCharsIn("0123", kDigits));
    EXPECT_FALSE(AllCharsIn("01a3", kDigits));
}

// Sorting by keys gives CompareNoCase's order, natively and with the system's comparison.
TEST(TextHelpers, CompareNoCaseKeysOrderAsTheComparisonDoes) {
    // The texts pair upper and lower case, punctuation against letters, digits of different
    // lengths, bytes above 127 and an embedded zero byte.
    const std::string texts[] = {"",
                                 "a",
                                 "A",
                                 "ab",
                                 "a-c",
                                 "o'b",
                                 "ob",
                                 "Sector 1; Nav",
                                 "Sector 10; Nav",
                                 "sector 1; nav",
                                 "-4.1 0.0",
                                 "0.0 -4.1",
                                 "Alpha; Nav 1;1.0",
                                 "alpha; nav 1;2.0",
                                 " x",
                                 "x ",
                                 "[a]",
                                 "_a",
                                 "a_",
                                 "~",
                                 "z",
                                 "Z",
                                 "a;b",
                                 "a b",
                                 "a.b",
                                 "1",
                                 "10",
                                 "9",
                                 "e",
                                 "\xe9",
                                 "E\xe9",
                                 std::string("a\0b", 3)};
    // The key is appended to text already in the string, and that text must remain the string's
    // start.
    const auto key = [](const std::string& s) {
        std::string k = "prefix kept|";
        AppendCompareNoCaseKey(k, s);
        EXPECT_EQ(k.rfind("prefix kept|", 0), 0u);
        return k;
    };
    // All 32*32 = 1024 ordered pairs are checked, including each text against itself, so equal
    // keys must mean CompareNoCase gives 0.
    for (const auto& a : texts)
        for (const auto& b : texts) {
            // Only the sign of the key comparison is compared, folded to -1, 0 or 1.
            const int byKey = key(a).compare(key(b));
            EXPECT_EQ((byKey > 0) - (byKey < 0), CompareNoCase(a, b)) << "'" << a << "' / '" << b << "'";
        }
}

TEST(TextHelpers, CuttingShortensTheText) {
    std::string s = "one;two;";
    // The text before the delimiter is returned, and it is removed from s together with the
    // delimiter. "one;two;" gives "one" and leaves "two;".
    EXPECT_EQ(CutUpTo(s, ';'), "one");
    EXPECT_EQ(s, "two;");
    EXPECT_EQ(CutUpTo(s, ';'), "two");
    EXPECT_EQ(s, "");
    // Cutting an empty text gives empty and leaves it empty.
    EXPECT_EQ(CutUpTo(s, ';'), "");
    EXPECT_EQ(s, "");

    std::string t = "no delimiter";
    // Without a delimiter the whole text is taken and s is left empty.
    EXPECT_EQ(CutUpTo(t, ';'), "no delimiter");
    EXPECT_EQ(t, "");

    // The space itself is consumed, so only "2" remains.
    std::string u = "//load 2";
    EXPECT_EQ(CutUpToSpace(u), "//load");
    EXPECT_EQ(u, "2");
}

TEST(TextHelpers, TextsMayHoldZeroBytes) {
    // A zero byte counts as an ordinary word character. StripNonPrintable removes it, leaving "ab
    // c".
    const std::string s("a\0b c", 5);
    EXPECT_EQ(WordCount(s, kSpaceSet), 2);
    EXPECT_EQ(ExtractWord(1, s, kSpaceSet), std::string("a\0b", 3));
    EXPECT_EQ(StripNonPrintable(s), "ab c");
}

} // namespace
} // namespace vp
