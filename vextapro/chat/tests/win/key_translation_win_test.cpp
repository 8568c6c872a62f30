// The layout's translation of keys into characters through ToAscii, with the thread's keyboard
// state: Shift as the game's key events say, Caps Lock as the state has it.
#include "chat/win32/key_translation_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vp::win32 {
namespace {

// The thread's keyboard state with the given keys down or toggled, put back afterwards.
class KeyboardStateScope {
public:
    KeyboardStateScope() { GetKeyboardState(saved_.data()); }
    ~KeyboardStateScope() { SetKeyboardState(saved_.data()); }
    void Set(int vk, BYTE value) {
        std::array<BYTE, 256> state{};
        GetKeyboardState(state.data());
        state[static_cast<std::size_t>(vk)] = value;
        SetKeyboardState(state.data());
    }

private:
    std::array<BYTE, 256> saved_{};
};

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

TEST(KeyTranslation, CharactersOfTheUsLayoutWithShiftAsHeld) {
    ToAsciiKeyTranslation layout;
    struct Case {
        int vk;
        bool shift;
        std::string chars;
    };
    for (const Case& c :
         {Case{'A', false, "a"}, Case{'A', true, "A"}, Case{'1', false, "1"}, Case{'1', true, "!"},
          Case{VK_OEM_2, false, "/"}, Case{VK_OEM_PERIOD, false, "."}, Case{VK_SPACE, false, " "},
          Case{VK_SUBTRACT, false, "-"}, Case{VK_RETURN, false, "\r"}, Case{VK_TAB, false, "\t"},
          Case{VK_ESCAPE, false, "\x1b"}, Case{VK_F5, false, ""}, Case{VK_INSERT, false, ""},
          Case{VK_SHIFT, true, ""}, Case{VK_SCROLL, false, ""}, Case{0, false, ""}, Case{256, false, ""}})
        EXPECT_EQ(layout.CharactersOf(c.vk, c.shift), c.chars) << c.vk << (c.shift ? " with Shift" : "");
}

TEST(KeyTranslation, ShiftFollowsTheHeldStateWhateverTheThreadThinks) {
    ToAsciiKeyTranslation layout;
    KeyboardStateScope scope;
    scope.Set(VK_SHIFT, kDown);
    scope.Set(VK_LSHIFT, kDown);
    EXPECT_EQ(layout.CharactersOf('Q', false), "q");
    scope.Set(VK_SHIFT, 0);
    scope.Set(VK_LSHIFT, 0);
    scope.Set(VK_RSHIFT, kDown);
    EXPECT_EQ(layout.CharactersOf('Q', false), "q");
    EXPECT_EQ(layout.CharactersOf('Q', true), "Q");
}

TEST(KeyTranslation, CapsLockFollowsTheKeyboardState) {
    ToAsciiKeyTranslation layout;
    KeyboardStateScope scope;
    scope.Set(VK_CAPITAL, kToggled);
    EXPECT_EQ(layout.CharactersOf('B', false), "B");
    EXPECT_EQ(layout.CharactersOf('B', true), "b");
    EXPECT_EQ(layout.CharactersOf('2', false), "2"); // Caps Lock leaves the digits alone
    scope.Set(VK_CAPITAL, 0);
    EXPECT_EQ(layout.CharactersOf('B', false), "b");
}

} // namespace
} // namespace vp::win32
