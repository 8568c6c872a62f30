// The named-mapping helper under Wine: what the programs rely on when they share a block.
#include "common/win32/named_mapping.h"

#include <gtest/gtest.h>

#include <utility>

namespace vp::win32 {
namespace {

// Both tests use this name, and the second expects it gone at its start, so every holder in the
// first test is a local released when the test ends.
constexpr char kName[] = "vp_named_mapping_test";

TEST(NamedMapping, CreateTellsAnExistingNameAndOpenSeesTheSameBytes) {
    NamedMapping first = NamedMapping::Create(kName, 100, nullptr);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first.Existed());
    ASSERT_TRUE(first.Map(FILE_MAP_ALL_ACCESS, 100));
    // The size is rounded up to whole pages, so it is at least the 100 asked for.
    EXPECT_GE(first.size(), 100u); // whole pages
    first.data()[99] = 0x5A;

    // Creating an existing name reports Existed and gives the same bytes to a reader.
    NamedMapping second = NamedMapping::Create(kName, 100, nullptr);
    EXPECT_TRUE(second.Existed());
    NamedMapping reader = NamedMapping::Open(kName, FILE_MAP_READ);
    ASSERT_TRUE(reader.Map(FILE_MAP_READ));
    EXPECT_EQ(reader.data()[99], 0x5A);
}

TEST(NamedMapping, TheNameGoesWithTheLastHolderAndMovesCarryIt) {
    EXPECT_FALSE(NamedMapping::Open(kName, FILE_MAP_READ));
    EXPECT_FALSE(NamedMapping().Map(FILE_MAP_READ)); // nothing to map

    NamedMapping block = NamedMapping::Create(kName, 64, nullptr);
    ASSERT_TRUE(block.Map(FILE_MAP_ALL_ACCESS));
    NamedMapping moved = std::move(block);
    // A moved-from mapping is empty with no data.
    EXPECT_FALSE(block);
    EXPECT_EQ(block.data(), nullptr);
    ASSERT_TRUE(moved);
    EXPECT_NE(moved.data(), nullptr);
    EXPECT_TRUE(NamedMapping::Open(kName, FILE_MAP_READ));

    // Replacing the last holder with an empty mapping releases the name, so Open must now fail.
    moved = NamedMapping();
    EXPECT_FALSE(NamedMapping::Open(kName, FILE_MAP_READ)) << "the handle was left open";
}

} // namespace
} // namespace vp::win32
