// The macros and the command lists in the program: loaded at start, played through the hook
// link's key dispatch with the chat capture beside them, "//jcmd" and "//ucmd" switching the
// Command List key's list.
#include "form/tests/form_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vp {
namespace {

using testing::FormHarness;

constexpr std::uint32_t kUp = hook::kFlagReleased;
constexpr int kVkScrollLock = 145;
constexpr int kVkPause = 19;

struct MacrosInProgram : ::testing::Test {
    FormHarness h;
    TForm1* f = nullptr;

    void Start() {
        f = &h.Start();
        h.keys.echo = [this](const KeyEvent& e) { f->Hook.OnHookKey(e); };
        h.overlay.calls.clear();
    }
    void Key(int vk, std::uint32_t flags = 0) { f->Hook.OnHookKey(testing::HookKey(vk, flags)); }
    void Tap(int vk) {
        Key(vk);
        Key(vk, kUp);
    }
    void Type(std::string_view line) {
        for (const char c : line) {
            const auto key = h.keys.KeyForChar(static_cast<unsigned char>(c));
            ASSERT_TRUE(key) << c;
            if (key->shift)
                Key(kVkShift);
            Tap(key->virtualKey);
            if (key->shift)
                Key(kVkShift, kUp);
        }
    }
    // The text the program typed after the last channel key it typed.
    std::string TypedLine() {
        std::string text;
        bool shift = false;
        for (const auto& e : h.keys.events) {
            if (e.vk == kVkShift)
                shift = e.down;
            else if (e.down && e.vk >= kVkF1 && e.vk <= kVkF12)
                text.clear();
            else if (e.down && e.vk != kVkBack)
                text += h.keyTranslation.CharactersOf(e.vk, shift);
        }
        return text;
    }
};

TEST_F(MacrosInProgram, AMacroIsLoadedAtStartAndItsLineIsInterpretedWithoutTheOverlayToldOfF5) {
    h.ini.Set("Macros", "F2Channel", "5");
    h.ini.Set("Macros", "F2String", "//logon");
    h.ini.Set("Macros", "F2Return", "1");
    Start();
    EXPECT_EQ(f->Macros.lvMacroList.RowAt(1)[3], "//logon");
    Key(kVkScrollLock);
    Tap(kVkF1 + 1);
    Key(kVkScrollLock, kUp);
    EXPECT_EQ(TypedLine(), "//logon\r");
    EXPECT_TRUE(f->core.Log.chkLogEnabled.Checked()); // the chat carried the line out
    // The macro's own F5 was not the pilot opening the chat: the overlay is not told of F5.
    EXPECT_TRUE(h.overlay.CallsOf("ChannelF5Active").empty());
    EXPECT_FALSE(f->Interpreter.F5Pending);
}

TEST_F(MacrosInProgram, JcmdAndUcmdSwitchTheListOfTheCommandListKey) {
    h.ini.Set("Commands", "CmdList", "/cargo;/exp;");
    Start();
    EXPECT_EQ(f->Commands.cbCmdList.Items(), (std::vector<std::string>{"/cargo", "/exp"}));
    Tap(kVkPause);
    EXPECT_EQ(TypedLine(), "/cargo");
    Tap(kVkF1 + 2);
    Type("//jcmd");
    Tap(kVkReturn);
    h.clock.Advance(2100);
    Tap(kVkPause);
    EXPECT_EQ(TypedLine(), "//hl");
    Tap(kVkF1 + 2);
    Type("//ucmd");
    Tap(kVkReturn);
    Tap(kVkPause);
    EXPECT_EQ(TypedLine(), "/cargo");

    // Unsaved edits are lost when the tab is shown again.
    f->Commands.cbCmdList.Clear();
    f->PageControl1.SetActivePage(Tab::tsCmdList);
    EXPECT_EQ(f->Commands.cbCmdList.Count(), 2u);
}

} // namespace
} // namespace vp
