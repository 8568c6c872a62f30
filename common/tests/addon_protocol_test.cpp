// The rules of the add-on interface that both sides apply to the shared values.
#include "common/addon_protocol.h"

#include <gtest/gtest.h>

namespace vp::addon {
namespace {

// Whole comma-separated words match, with letter case counted: a name that is only part of a word,
// or differs in case, is not listed, and an empty name never matches, not even in a list of empty
// words.
TEST(AddOnProtocol, RegListWordsMatchExactly) {
    struct Case {
        const char* list;
        const char* name;
        bool listed;
    };
    const Case cases[] = {
        {"Depot_Stock,", "Depot_Stock", true},
        {"A,Depot_Stock,B,", "Depot_Stock", true},
        {"Depot_Stock", "Depot_Stock", true},   // without the trailing comma too
        {"depot_stock,", "Depot_Stock", false}, // letter case counts
        {"Depot_Stock2,", "Depot_Stock", false},
        {"My Depot_Stock,", "Depot_Stock", false},
        {"", "Depot_Stock", false},
        {",,", "", false}, // empty words never match
        {"A,,B,", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegListHas(c.list, c.name), c.listed) << "\"" << c.list << "\" has \"" << c.name << "\"";
}

// Formatting ends every name with a comma, while parsing skips empty words, so leading, doubled or
// missing trailing commas yield the same names.
TEST(AddOnProtocol, RegListTextEndsEveryNameWithAComma) {
    EXPECT_EQ(FormatRegList({}), "");
    EXPECT_EQ(FormatRegList({"A", "B"}), "A,B,");
    EXPECT_EQ(ParseRegList("A,B,"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ParseRegList(",A,,B"), (std::vector<std::string>{"A", "B"}));
}

// Value names compare without regard to case but must match whole, and line names run from Line1
// up to kPageLines, here Line15.
TEST(AddOnProtocol, ValueNamesFoldCase) {
    EXPECT_TRUE(ValueNamesEqual("ActiveAddOn", "ActiveAddon"));
    EXPECT_TRUE(ValueNamesEqual("Cursor", "cursor"));
    EXPECT_FALSE(ValueNamesEqual("Line1", "Line11"));
    EXPECT_EQ(FoldValueName("ActiveAddon"), FoldValueName("ACTIVEADDON"));
    EXPECT_EQ(LineValueName(1), "Line1");
    EXPECT_EQ(LineValueName(kPageLines), "Line15");
}

TEST(AddOnProtocol, AnAddOnNameHoldsNoCommaNorControlCharacter) {
    EXPECT_TRUE(IsValidAddOnName("Depot_Stock"));
    EXPECT_FALSE(IsValidAddOnName(""));
    EXPECT_FALSE(IsValidAddOnName("A,B"));
    EXPECT_FALSE(IsValidAddOnName("A\tB"));
}

} // namespace
} // namespace vp::addon
