// What the programs rely on from the registry port, checked against each store: the in-memory one
// (natively and under Wine) and the system registry (under Wine). A store is a type with a
// `Registry& registry()` and a `std::string root()` under which the test may write as it likes.
#pragma once

#include "common/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp::testing {

// Each store type supplies a registry and a root key; Key joins a path below that root with
// SubKeyPath so every test writes only inside it.
template <class Store>
class RegistryContract : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test starts with a fresh store.
    Store store;
    Registry& reg() { return store.registry(); }
    std::string Key(const std::string& path) { return SubKeyPath(store.root(), path); }
};

// A type-parameterized suite: a store's test file instantiates it with
// INSTANTIATE_TYPED_TEST_SUITE_P, and every test below must be named in
// REGISTER_TYPED_TEST_SUITE_P.
TYPED_TEST_SUITE_P(RegistryContract);

TYPED_TEST_P(RegistryContract, ValuesAreStringsFoundWithoutRegardToCase) {
    auto& r = this->reg();
    const auto k = this->Key("Interface");
    EXPECT_FALSE(r.KeyExists(k));
    // Read tells a missing value from an empty one through nullopt, while ReadText gives "" for
    // both.
    EXPECT_EQ(r.Read(k, "ActiveAddOn"), std::nullopt) << "a missing key reads as missing";
    EXPECT_EQ(r.ReadText(k, "ActiveAddOn"), "");
    ASSERT_TRUE(r.Write(k, "ActiveAddOn", "Depot_Stock"));
    EXPECT_TRUE(r.KeyExists(k));
    EXPECT_EQ(r.Read(k, "ACTIVEADDON"), "Depot_Stock");
    // Writing the same name in another case overwrites the existing value instead of adding a
    // second one, and the first spelling is kept.
    ASSERT_TRUE(r.Write(k, "ActiveAddon", "")) << "the host writes the name in another case";
    EXPECT_EQ(r.Read(k, "ActiveAddOn"), "") << "an empty string is a value, not a missing one";
    const auto values = r.Values(k);
    ASSERT_EQ(values.size(), 1u) << "one value, whatever the case it was written in";
    EXPECT_EQ(values[0].name, "ActiveAddOn") << "a name keeps the case it was created with";
    EXPECT_EQ(r.Read(k, "Cursor"), std::nullopt);
    EXPECT_TRUE(r.DeleteValue(k, "activeaddon"));
    EXPECT_EQ(r.Read(k, "ActiveAddOn"), std::nullopt);
    // DeleteValue succeeds for a missing value and even for a missing key, so callers can delete
    // without checking first.
    EXPECT_TRUE(r.DeleteValue(k, "ActiveAddOn")) << "deleting a missing value is no failure";
    EXPECT_TRUE(r.DeleteValue(this->Key("Nowhere"), "x"));
}

TYPED_TEST_P(RegistryContract, TextsKeepEveryByteUpToTheirEnd) {
    auto& r = this->reg();
    const auto k = this->Key("Texts");
    // Commas, quotes, backslashes, a byte above 127 and DEL check that no byte is escaped, split
    // or converted on the way in or out.
    const std::string odd = std::string("a,b \"c\" \\d &/selvane 1 2 3 ") + char(0xE9) + char(0x7F);
    ASSERT_TRUE(r.Write(k, "Odd\\Name", odd)) << "a value name may hold a backslash";
    EXPECT_EQ(r.Read(k, "odd\\name"), odd);
    ASSERT_TRUE(r.Write(k, "", "default"));
    EXPECT_EQ(r.Read(k, ""), "default") << "the empty name is the key's default value";
    const std::string big(5000, 'x');
    ASSERT_TRUE(r.Write(k, "Big", big));
    EXPECT_EQ(r.Read(k, "Big"), big);
}

TYPED_TEST_P(RegistryContract, KeysAreATreeListedInNameOrder) {
    auto& r = this->reg();
    const auto region = this->Key("Store\\US");
    ASSERT_TRUE(r.Write(SubKeyPath(region, "beta\\Station 2"), "*Size", "1"));
    ASSERT_TRUE(r.Write(SubKeyPath(region, "Alpha\\Station 1"), "*Size", "2"));
    // Sector names that differ only in case land in one key, which keeps the spelling it was first
    // created with, "Alpha".
    ASSERT_TRUE(r.Write(SubKeyPath(region, "ALPHA\\Station 3"), "*Size", "3")) << "the same sector key";
    ASSERT_TRUE(r.CreateKey(SubKeyPath(region, "Gamma")));
    // Subkeys are sorted by name without regard to case, so "beta" sits between "Alpha" and
    // "Gamma".
    EXPECT_EQ(r.SubKeys(region), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(r.SubKeys(SubKeyPath(region, "alpha")), (std::vector<std::string>{"Station 1", "Station 3"}));
    EXPECT_TRUE(r.SubKeys(this->Key("Missing")).empty());
    EXPECT_TRUE(r.KeyExists(region + "\\")) << "a trailing backslash names the same key";

    ASSERT_TRUE(r.DeleteTree(SubKeyPath(region, "ALPHA")));
    EXPECT_EQ(r.SubKeys(region), (std::vector<std::string>{"beta", "Gamma"}));
    EXPECT_TRUE(r.DeleteTree(SubKeyPath(region, "Alpha"))) << "deleting a missing key is no failure";
    // A doubled backslash makes an empty path part, which the store refuses instead of skipping
    // it.
    EXPECT_FALSE(r.Write(this->Key("Store\\\\Empty part"), "x", "y")) << "an empty part names no key";
    EXPECT_EQ(r.SubKeys(this->Key("Store")), (std::vector<std::string>{"US"}));
}

TYPED_TEST_P(RegistryContract, MoveTreeReplacesTheTarget) {
    auto& r = this->reg();
    const auto staging = this->Key("Store\\Staging");
    const auto region = this->Key("Store\\US");
    ASSERT_TRUE(r.Write(SubKeyPath(region, "Old sector\\Old station"), "*Size", "1"));
    ASSERT_TRUE(r.Write(region, "UpdateTimeStamp", "old"));
    ASSERT_TRUE(r.Write(SubKeyPath(staging, "New sector\\New station"), "Ore", "5,10"));
    // The move replaces the target whole: none of its old values or subkeys remain, and the source
    // key no longer exists.
    ASSERT_TRUE(r.MoveTree(staging, region));
    EXPECT_FALSE(r.KeyExists(staging));
    EXPECT_EQ(r.SubKeys(region), (std::vector<std::string>{"New sector"}));
    EXPECT_EQ(r.Read(SubKeyPath(region, "New sector\\New station"), "Ore"), "5,10");
    EXPECT_EQ(r.Read(region, "UpdateTimeStamp"), std::nullopt) << "nothing of the old tree is left";
    // A move whose source is missing fails and leaves the target as it was.
    EXPECT_FALSE(r.MoveTree(staging, region)) << "no source, no move";
    EXPECT_TRUE(r.KeyExists(region)) << "and the target stays";
    const auto elsewhere = this->Key("Other\\Place");
    // The target may lie under another, not yet existing parent, which the move brings into being.
    ASSERT_TRUE(r.MoveTree(region, elsewhere)) << "also to another parent";
    EXPECT_EQ(r.Read(SubKeyPath(elsewhere, "New sector\\New station"), "Ore"), "5,10");
    EXPECT_FALSE(r.KeyExists(region));
}

REGISTER_TYPED_TEST_SUITE_P(RegistryContract, ValuesAreStringsFoundWithoutRegardToCase,
                            TextsKeepEveryByteUpToTheirEnd, KeysAreATreeListedInNameOrder,
                            MoveTreeReplacesTheTarget);

} // namespace vp::testing
