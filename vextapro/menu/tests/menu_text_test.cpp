// The one-pass readings of a menu text give what the word operations give word by word.
#include "menu/menu_text.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vp {
namespace {

TEST(MenuText, OnePassReadingsMatchTheWordOperations) {
    std::vector<std::string> texts = {
        "",         "(",   "((",        "(a)(b)",          "(Sel Data)[pos]\\1 2 3\\4 5 6(North)[Nav 1]\\x",
        "((a(b)c)", "x(y", "(no close", "[a][b]\\i\\\\j\\"};
    std::mt19937 random(11);
    const std::string alphabet = "()[]\\ab ";
    for (int n = 0; n < 300; ++n) {
        std::string t;
        for (int i = static_cast<int>(random() % 24); i > 0; --i)
            t += alphabet[random() % alphabet.size()];
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        for (const char delim : {'(', '[', '\\'}) {
            const int count = WordCount(t, CharSet{delim});
            const std::vector<std::string> words = AllWords(t, delim);
            ASSERT_EQ(static_cast<int>(words.size()), count) << t;
            const char close = delim == '(' ? ')' : ']';
            const std::vector<std::string> between = AllBetween(t, delim, close, count + 1);
            for (int i = 1; i <= count + 1; ++i) {
                if (i <= count) {
                    EXPECT_EQ(words[static_cast<std::size_t>(i) - 1], ExtractWord(i, t, CharSet{delim})) << t;
                }
                EXPECT_EQ(between[static_cast<std::size_t>(i) - 1],
                          ExtractBetween(i, t, std::string{delim, close}))
                    << t << " word " << i;
            }
        }
    }
}

TEST(MenuText, DeleteThroughTheFirstDelimiterOnly) {
    std::string s = "Alpha)[one][two]";
    DeleteThrough(s, '[');
    EXPECT_EQ(s, "one][two]");
    std::string none = "no section";
    DeleteThrough(none, '[');
    EXPECT_EQ(none, "no section");
}

} // namespace
} // namespace vp
