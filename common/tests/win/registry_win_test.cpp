// The system registry through its adapter keeps the same contract as the in-memory store, which
// the portable tests use in its place. Each run writes below a key of its own and removes it.
#include "common/win32/registry_win32.h"
#include "../registry_contract.h"

#include <windows.h>

namespace vp::testing {
namespace {

struct SystemStore {
    win32::SystemRegistry store;
    std::string key = "Software\\VextaPro\\Tests\\registry_" + std::to_string(GetCurrentProcessId());
    SystemStore() { store.DeleteTree(key); }
    ~SystemStore() { store.DeleteTree(key); }
    Registry& registry() { return store; }
    std::string root() { return key; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(System, RegistryContract, SystemStore);

TEST(SystemRegistry, ValuesOfOtherTypesReadAsMissingAndTheRootIsNeverDeleted) {
    SystemStore s;
    ASSERT_TRUE(s.store.Write(s.key, "Text", "t"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, s.key.c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    const DWORD number = 7;
    RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    const char unterminated[3] = {'a', 'b', 'c'};
    RegSetValueExA(key, "Unterminated", 0, REG_SZ, reinterpret_cast<const BYTE*>(unterminated), 3);
    RegCloseKey(key);
    EXPECT_EQ(s.store.Read(s.key, "Number"), std::nullopt);
    EXPECT_EQ(s.store.Read(s.key, "Unterminated"), "abc");
    const auto values = s.store.Values(s.key);
    ASSERT_EQ(values.size(), 2u) << "the number is left out";
    EXPECT_FALSE(s.store.DeleteTree(""));
    EXPECT_FALSE(s.store.DeleteTree("\\"));
    EXPECT_TRUE(s.store.KeyExists("Software"));
}

} // namespace
} // namespace vp::testing
