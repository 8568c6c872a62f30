// Reads the version resource of each binary named on the command line, as Explorer does.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The binary paths taken from the command line; main fills this before RUN_ALL_TESTS, and the test
// fails at once when it is empty.
std::vector<std::string> g_files;

// Reads one string value of the version block: the first language/codepage pair of the Translation
// table picks the StringFileInfo subtable, and an empty string stands for a missing table, a
// missing key or an empty value alike, so the test's single emptiness check covers all three.
std::string query(const std::vector<char>& block, const char* key) {
    struct Translation {
        WORD language, codepage;
    }* tr = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr), &len) ||
        len < sizeof(Translation))
        return {};
    char path[128];
    // The subtable name is the two words as four hex digits each, e.g. language 0x0409 and
    // codepage 0x04b0 give "040904b0".
    wsprintfA(path, "\\StringFileInfo\\%04x%04x\\%s", tr->language, tr->codepage, key);
    char* value = nullptr;
    if (!VerQueryValueA(block.data(), path, reinterpret_cast<void**>(&value), &len) || len == 0)
        return {};
    return value;
}

TEST(VersionResource, EveryBinaryCarriesOne) {
    ASSERT_FALSE(g_files.empty()) << "no binaries named";
    for (const auto& file : g_files) {
        SCOPED_TRACE(file);
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version resource";
        std::vector<char> block(size);
        ASSERT_TRUE(GetFileVersionInfoA(file.c_str(), 0, size, block.data()));
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT len = 0;
        ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        // Fails only when all four parts of the file version are zero.
        EXPECT_NE(fixed->dwFileVersionMS | fixed->dwFileVersionLS, 0u);
        EXPECT_FALSE(query(block, "ProductName").empty());
        EXPECT_FALSE(query(block, "FileDescription").empty());
        EXPECT_FALSE(query(block, "FileVersion").empty());
    }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed its own flags from argv, so every argument left is taken
    // as a file.
    for (int i = 1; i < argc; ++i)
        g_files.emplace_back(argv[i]);
    return RUN_ALL_TESTS();
}
