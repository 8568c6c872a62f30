// The first start of the program with the system's real settings file (run under Wine).
#include "core/tests/win/temp_dir.h"
#include "form/tests/form_harness.h"

#include "core/ini_file.h"
#include "core/win32/system_services.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using testing::TempDir;

TEST(FirstStartWin, WritesTheSetupSectionWithAnInstallCode) {
    TempDir dir;
    const std::string path = dir.Path() + "vextapro.ini";
    win32::ProfileFile file{path};
    IniFile ini{file};
    testing::FormHarness h;
    h.profile = &file;
    h.exePath = dir.Path() + "vextapro.exe";
    h.files.dirs.insert(dir.Path());
    h.Start();
    EXPECT_TRUE(h.view.errors.empty()) << h.view.errors.front();
    const std::string text = TempDir::ReadFile(path);
    EXPECT_NE(text.find("[Setup]"), std::string::npos) << text;
    const std::string code = ini.ReadString("Setup", "InstallCode", "");
    EXPECT_EQ(code.size(), 22u);
    EXPECT_EQ(ini.ReadString("Setup", "MarketServer", ""), "US");
    EXPECT_EQ(ini.ReadInteger("Setup", "MarketUpdateInterval", 0), 5);
    EXPECT_EQ(ini.ReadString("DataList", "LoadData", ""), "1");
    // Nothing else is written at start.
    EXPECT_EQ(text.find("[KeyMap]"), std::string::npos);
}

} // namespace
} // namespace vp
