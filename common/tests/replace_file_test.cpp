// ReplaceFileWhole on the real file system: the new content whole, or the old file untouched.
#include "common/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test gets its own directory in the temporary folder, named after the test, emptied before
// and removed after, so leftovers from an earlier run cannot sway the result.
class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vp_replace_file_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "MySelvane.dat").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Read(const fs::path& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    // One entry left proves the ".new" temporary was renamed or removed, not left behind.
    bool OnlyTheFileIsLeft() const {
        return std::distance(fs::directory_iterator(dir_), fs::directory_iterator()) == 1;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(ReplaceFile, ANewFileHoldsExactlyTheBytes) {
    // The explicit length keeps the embedded zero byte from ending the string, so bytes past it
    // are checked too.
    const std::string bytes("(Alpha)\r\n[Nav]\r\n\0\x7f\xff<1>\r\n", 25);
    EXPECT_EQ(vp::ReplaceFileWhole(path_, bytes), "");
    EXPECT_EQ(Read(path_), bytes);
    EXPECT_TRUE(OnlyTheFileIsLeft());
}

TEST_F(ReplaceFile, AnOldFileIsReplacedWholeByShorterOrEmptyContent) {
    // A 100000-byte old file shows the replacement keeps none of the old tail, and empty content
    // still leaves a file of size 0.
    Write(path_, std::string(100000, 'o'));
    EXPECT_EQ(vp::ReplaceFileWhole(path_, "new\r\n"), "");
    EXPECT_EQ(Read(path_), "new\r\n");
    EXPECT_EQ(vp::ReplaceFileWhole(path_, ""), "");
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_EQ(fs::file_size(path_), 0u);
    EXPECT_TRUE(OnlyTheFileIsLeft());
}

TEST_F(ReplaceFile, AFailureLeavesTheOldFileAndNoTemporaryOne) {
    // The temporary file cannot be made: its name is taken by a directory.
    Write(path_, "old database");
    // A directory holding the temporary's name makes its creation fail, so the error must name the
    // path and the old content must stay.
    fs::create_directory(path_ + ".new");
    std::string error = vp::ReplaceFileWhole(path_, "new database");
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    EXPECT_EQ(Read(path_), "old database");
    fs::remove(path_ + ".new");

    // The old "file" cannot be replaced: it is a directory.
    const std::string folder = (dir_ / "folder").string();
    fs::create_directory(folder);
    Write(fs::path(folder) / "inside.txt", "kept");
    // A non-empty directory cannot be replaced by a file; its content stays and the temporary is
    // removed.
    error = vp::ReplaceFileWhole(folder, "new database");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(fs::path(folder) / "inside.txt"), "kept");
    EXPECT_FALSE(fs::exists(folder + ".new"));

    // The folder is missing.
    EXPECT_FALSE(vp::ReplaceFileWhole((dir_ / "missing" / "MySelvane.dat").string(), "x").empty());
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

} // namespace
