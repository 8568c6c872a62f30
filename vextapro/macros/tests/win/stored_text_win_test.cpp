// Macro texts and command lists written through the system's profile functions read back as they
// were: a real settings file, read by a fresh program (the whole macro and list state loaded
// again from the file).
#include "macros/command_list.h"
#include "macros/macro_keys.h"
#include "macros/stored_text.h"

#include "core/tests/core_fakes.h"
#include "core/tests/win/temp_dir.h"
#include "core/win32/system_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using testing::TempDir;

struct NoDialogs : MacroDialogs {
    void ShowMacroEditor(TfmMacroCfg&) override {}
    void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// A core on the real settings file.
struct RealFileHarness : testing::CoreFakes {
    explicit RealFileHarness(const std::string& path) : file(path) {}
    win32::ProfileFile file;
    testing::FakeControlView view;
    Core core{Services(file), view};
    NoDialogs dialogs;
    MacroKeys macros{core, dialogs, {}};
    CommandList commands{
        core, {.clearBackspaceArmed = {}, .showMessage = [this](const std::string& text, const std::string&) {
                   dialogs.messages.push_back(text);
               }}};
};

TEST(StoredTextWin, MacrosAndTheCommandListReadBackFromTheSystemsSettingsFile) {
    TempDir dir;
    const std::string path = dir.Path() + "vextapro.ini";
    const std::vector<std::string> texts = {
        "a;b;c",     "key=value=2",  "\"quoted\"",           "'single'", "say \"hi\" now", "  padded  ",
        "[Section]", "caf\xE9 \xFC", std::string(2045, 'q'),
    };
    const std::vector<std::string> commands = {" ", "/give ", "x=\"1\"", "\"both\"", "caf\xE9"};
    {
        RealFileHarness first(path);
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(first.macros.StoreMacro(static_cast<int>(i) + 1, "2:" + texts[i], i % 2 == 0),
                      MacroStore::Stored);
        for (const auto& c : commands) {
            first.commands.cbCmdList.SetText(c);
            first.commands.cbCmdListKeyDown(0x0D);
        }
        first.commands.bSaveCommandsClick();
        EXPECT_TRUE(first.dialogs.messages.empty());
    }
    RealFileHarness second(path);
    second.macros.Load(second.core.ini);
    second.commands.bCancelCommandClick();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].substr(0, 30));
        EXPECT_EQ(second.macros.lvMacroList.RowAt(i)[3], texts[i]);
        EXPECT_EQ(second.macros.lvMacroList.RowAt(i)[2], i % 2 == 0 ? "Yes" : "No");
    }
    EXPECT_EQ(second.commands.cbCmdList.Items(), commands);
    // A text one character longer than the file gives back with its quotes is refused.
    EXPECT_EQ(second.macros.StoreMacro(12, "1: " + std::string(2045, 'q'), false), MacroStore::NotStorable);
}

} // namespace
} // namespace vp
