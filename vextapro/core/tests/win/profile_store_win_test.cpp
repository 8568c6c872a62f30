// The settings file through the system's real private-profile functions (run under Wine).
#include "core/tests/win/temp_dir.h"

#include "core/error.h"
#include "core/ini_file.h"
#include "core/win32/system_services.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using testing::TempDir;

struct ProfileFileTest : ::testing::Test {
    TempDir dir;
    std::string path = dir.Path() + "vextapro.ini";
    win32::ProfileFile file{path};
    IniFile ini{file};
};

TEST_F(ProfileFileTest, ValuesFollowTheIntegerRulesAndEveryReadSeesTheFile) {
    TempDir::WriteFile(
        path, "[KeyMap]\r\nKM1=0x12D\r\nKM2=$125\r\nKM3=garbage\r\nKM4=\r\n[Setup]\r\nLogEnabled=1\r\n");
    EXPECT_EQ(ini.ReadInteger("KeyMap", "KM1", 0), 301);
    EXPECT_EQ(ini.ReadInteger("KeyMap", "KM2", 0), 293);
    EXPECT_EQ(ini.ReadInteger("KeyMap", "KM3", 295), 295);
    EXPECT_EQ(ini.ReadInteger("KeyMap", "KM4", 294), 294);
    EXPECT_EQ(ini.ReadInteger("KeyMap", "KM5", 296), 296);
    EXPECT_TRUE(ini.ReadBool("Setup", "LogEnabled", false));
    // Changed behind the program's back: the next read sees it.
    TempDir::WriteFile(path, "[Setup]\r\nLogEnabled=0\r\n");
    EXPECT_FALSE(ini.ReadBool("Setup", "LogEnabled", true));
    ini.WriteBool("Setup", "AutoRunSL", true);
    EXPECT_NE(TempDir::ReadFile(path).find("AutoRunSL=1"), std::string::npos);
    const std::vector<std::string> keys = {"LogEnabled", "AutoRunSL"};
    EXPECT_EQ(ini.ReadSectionKeys("Setup"), keys);
    EXPECT_TRUE(ini.DeleteKey("Setup", "AutoRunSL"));
    EXPECT_EQ(ini.ReadString("Setup", "AutoRunSL", "gone"), "gone");
}

TEST_F(ProfileFileTest, LongTextsAreCutAt2047Characters) {
    ini.WriteString("Commands", "CmdList", std::string(3000, 'c'));
    EXPECT_EQ(ini.ReadString("Commands", "CmdList", "").size(), 2047u);
}

TEST_F(ProfileFileTest, AReadOnlyFileGivesTheErrorAndKeepsEarlierWrites) {
    ini.WriteInteger("Setup", "LogBufSize", 42);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        ini.WriteInteger("Setup", "LogBufSize", 7);
        FAIL() << "the write was not refused";
    } catch (const VpError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(ini.ReadInteger("Setup", "LogBufSize", 0), 42);
}

TEST_F(ProfileFileTest, AFileLockedByAnotherProgramGivesTheErrorAndKeepsEarlierWrites) {
    ini.WriteInteger("Setup", "LogBufSize", 42);
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_THROW(ini.WriteInteger("Setup", "LogBufSize", 7), VpError);
    CloseHandle(lock);
    EXPECT_EQ(ini.ReadInteger("Setup", "LogBufSize", 0), 42);
}

TEST_F(ProfileFileTest, AMissingDirectoryGivesTheError) {
    win32::ProfileFile elsewhere(dir.Path() + "missing\\vextapro.ini");
    IniFile other(elsewhere);
    EXPECT_THROW(other.WriteBool("Setup", "LogEnabled", true), VpError);
    EXPECT_EQ(other.ReadInteger("Setup", "LogBufSize", 100), 100);
}

} // namespace
} // namespace vp
