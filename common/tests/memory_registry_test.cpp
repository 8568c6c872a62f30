// The in-memory registry keeps the registry's rules (the same contract as the system registry),
// and its failure switch makes every write below a key fail.
#include "common/memory_registry.h"
#include "registry_contract.h"

namespace vp::testing {
namespace {

struct MemoryStore {
    MemoryRegistry store;
    Registry& registry() { return store; }
    std::string root() { return "Software\\VextaPro\\Tests"; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, RegistryContract, MemoryStore);

TEST(MemoryRegistry, FailingWritesChangeNothingBelowTheKey) {
    MemoryRegistry r;
    ASSERT_TRUE(r.Write("Software\\A\\B", "x", "1"));
    r.FailWritesUnder("software\\a");
    EXPECT_FALSE(r.Write("Software\\A\\B", "x", "2"));
    EXPECT_FALSE(r.Write("Software\\A\\C", "y", "2"));
    EXPECT_FALSE(r.DeleteTree("Software\\A\\B"));
    EXPECT_FALSE(r.DeleteValue("Software\\A\\B", "x"));
    EXPECT_FALSE(r.MoveTree("Software\\A\\B", "Software\\Z"));
    EXPECT_EQ(r.Read("Software\\A\\B", "x"), "1");
    EXPECT_TRUE(r.Write("Software\\AB", "x", "1")) << "a sibling whose name only begins alike is not below";
    EXPECT_EQ(r.WriteCount(), 2);
}

} // namespace
} // namespace vp::testing
