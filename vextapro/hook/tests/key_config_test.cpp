// The bytes of the two blocks the program keeps for the hook library.
#include "hook/key_config.h"

#include <gtest/gtest.h>

#include <vector>

namespace vp {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(KeyMapRules, KeyConfigurationBytes) {
    TKeyMMFRec rec;
    rec.ConsoleShown = true;
    rec.DisplayKey = 301;
    rec.UpLevelKey = 293;
    rec.DownLevelKey = 295;
    rec.UpListKey = 294;
    rec.DownListKey = 296;
    rec.CmdListKey = 19;
    rec.MacroHotKey = -1;
    rec.NextSelvaneKey = 109;
    rec.StartScanKey = 106;
    rec.DebugOutput = true;
    const auto bytes = KeyConfigBytes(rec);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), (Bytes{0, 1, 45, 37, 39, 38, 40, 19, 255, 109, 106, 1}));
    const auto handle = WindowHandleBytes(0x12345678);
    EXPECT_EQ(Bytes(handle.begin(), handle.end()), (Bytes{0x78, 0x56, 0x34, 0x12}));
}

} // namespace
} // namespace vp
