// The file adapter and the command log on real files (run under Wine).
#include "core/tests/core_fakes.h"
#include "core/tests/win/temp_dir.h"

#include "core/command_log.h"
#include "core/win32/system_services.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using testing::TempDir;

TEST(FilesWin, CreatesNewFilesOnlyAndAppendsToExistingOnes) {
    TempDir dir;
    win32::Files files;
    const std::string path = dir.Path() + "a.log";
    EXPECT_TRUE(files.CreateNewFile(path, "one\r\n"));
    EXPECT_FALSE(files.CreateNewFile(path, "other\r\n"));
    files.AppendToFile(path, "two\r\n");
    EXPECT_EQ(TempDir::ReadFile(path), "one\r\ntwo\r\n");
    EXPECT_TRUE(files.FileExists(path));
    EXPECT_FALSE(files.DirectoryExists(path));
    EXPECT_TRUE(files.FileDate(path).has_value());
    EXPECT_FALSE(files.FileDate(path + ".missing").has_value());
    EXPECT_THROW(files.AppendToFile(path + ".missing", "x"), VpError);
    EXPECT_THROW(files.CreateNewFile(dir.Path() + "no\\such.log", "x"), VpError);
}

TEST(FilesWin, CreatesOneDirectoryLevel) {
    TempDir dir;
    win32::Files files;
    EXPECT_TRUE(files.MakeDirectory(dir.Path() + "Log\\"));
    EXPECT_TRUE(files.DirectoryExists(dir.Path() + "Log\\"));
    EXPECT_FALSE(files.MakeDirectory(dir.Path() + "a\\b\\"));
}

TEST(CommandLogWin, TwoRunsInTheSameMinuteKeepTwoFiles) {
    TempDir dir;
    win32::Files files;
    testing::ManualClock clock;
    testing::LogFakes fakes;
    CommandLog a(fakes.For(files, clock)), b(fakes.For(files, clock));
    for (CommandLog* log : {&a, &b}) {
        log->SetLogDir(dir.Path() + "Log\\");
        log->LogEnabled = true;
    }
    a.AppendLog("first run");
    b.AppendLog("second run");
    EXPECT_EQ(a.LogFileName(), "040315_2107.log");
    EXPECT_EQ(b.LogFileName(), "040315_2107_2.log");
    EXPECT_NE(TempDir::ReadFile(dir.Path() + "Log\\040315_2107.log").find("21:07; first run\r\n"),
              std::string::npos);
    EXPECT_NE(TempDir::ReadFile(dir.Path() + "Log\\040315_2107_2.log").find("21:07; second run\r\n"),
              std::string::npos);
}

} // namespace
} // namespace vp
