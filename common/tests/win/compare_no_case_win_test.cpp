// CompareNoCase through the system's locale comparison (run under Wine).
#include "common/text.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(CompareNoCaseWindows, IgnoresCaseInStringSortOrder) {
    EXPECT_EQ(CompareNoCase("LOAD", "load"), 0);
    EXPECT_EQ(CompareNoCase("Alpha", "beta"), -1);
    EXPECT_EQ(CompareNoCase("beta", "ALPHA"), 1);
    EXPECT_EQ(CompareNoCase("", ""), 0);
    EXPECT_EQ(CompareNoCase("", "a"), -1);
    // String sort: the hyphen is an ordinary character that sorts before letters. A word sort
    // would ignore it and put "a-c" after "ab".
    EXPECT_EQ(CompareNoCase("a-c", "ab"), -1);
    EXPECT_EQ(CompareNoCase("o'b", "ob"), -1);
}

} // namespace
} // namespace vp
