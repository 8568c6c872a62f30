// The add-on host made of fakes: the core's (the add-on interface on an in-memory registry, a
// manual clock), a console that keeps the page it is given, a recorded chat, and a console menu
// that only holds its entry and level and records what the host asks of it.
#pragma once

#include "addons/addon_host.h"
#include "core/tests/core_fakes.h"

#include "common/addon_protocol.h"

#include <string>
#include <utility>
#include <vector>

namespace vp::testing {

// The console's page as the host leaves it.
class FakeConsole : public ConsolePages {
public:
    void SizeConsoleLines(int lineCount) override { sized = lineCount; }
    void ClearConsoleLines() override { lines.clear(); }
    void AddConsoleLine(std::string_view text, unsigned char colorCode) override {
        lines.emplace_back(std::string(text), colorCode);
    }
    void SetConsoleTitle(std::string_view text) override { title = std::string(text); }
    void SetConsoleStatusLine(std::string_view text) override { status = std::string(text); }
    void SetConsoleSelection(int index) override {
        selection = index;
        ++redraws;
    }
    int ConsoleLineCount() const override { return static_cast<int>(lines.size()); }
    std::string ConsoleLineText(int) const override { return {}; }
    void SetHorizontalOffset(int) override {}
    void RedrawConsole() override { ++redraws; }
    void ShowConsole() override {
        shown = true;
        ++shows;
    }
    void HideConsole() override {
        shown = false;
        ++hides;
    }
    bool ConsoleShown() const override { return shown; }
    void SendConsolePicture() override {}
    void RefreshGameScreen() override {}

    // The lines' texts.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            out.push_back(l.first);
        return out;
    }

    std::string title, status;
    std::vector<std::pair<std::string, unsigned char>> lines;
    int sized = 0;
    int selection = -2; // -2: never selected
    int redraws = 0, shows = 0, hides = 0;
    bool shown = false;
};

// The console menu as the host sees it.
struct FakeMenu {
    int mode = 0;
    int level = 0;
    std::vector<std::string> calls; // "showMenuPage", "resetMenu"
    bool consoleAddOnActive = false;
    std::vector<bool> wide;
    int releases = 0; // the add-on released the keys

    AddOnHostNeeds Needs() {
        return {.menuMode = [this] { return mode; },
                .menuLevel = [this] { return level; },
                .setMenuMode = [this](int m) { mode = m; },
                .setMenuLevel = [this](int l) { level = l; },
                .showMenuPage = [this] { calls.push_back("showMenuPage"); },
                .resetMenu =
                    [this] {
                        calls.push_back("resetMenu");
                        mode = 0;
                        level = 0;
                    },
                .setConsoleAddOnActive = [this](bool on) { consoleAddOnActive = on; },
                .setWideConsole = [this](bool on) { wide.push_back(on); },
                .addOnReleased = [this] { ++releases; }};
    }
};

// An AddOnHost made of fakes, its interface reset as the creation sequence resets it.
struct HostHarness : CoreHarness {
    FakeConsole console;
    RecordingChat chat;
    FakeMenu menu;
    AddOnHost host{core, console, chat, menu.Needs()};

    HostHarness() { host.ResetInterface(); }

    // The add-on's side: the Interface key's values.
    std::string Value(std::string_view name) { return addOns.registry.ReadText(addon::kInterfaceKey, name); }
    void Set(std::string_view name, std::string_view text) {
        addOns.registry.Write(addon::kInterfaceKey, name, text);
    }
    // An add-on publishes a page as the protocol orders it: lines cleared, title and lines,
    // highlight, DataReady last.
    void Publish(const std::string& name, const std::string& title, const std::vector<std::string>& lines,
                 int highlight) {
        for (int n = 1; n <= addon::kPageLines; ++n)
            Set(addon::LineValueName(n), "");
        Set(addon::kTitle, title);
        for (std::size_t i = 0; i < lines.size(); ++i)
            Set(addon::LineValueName(static_cast<int>(i) + 1), lines[i]);
        Set(addon::kListHighLight, std::to_string(highlight));
        Set(addon::kDataReady, name);
    }
    // One 200 ms step of the host's poll timer.
    void Tick() { clock.Advance(200); }
    // The add-on registers and the host takes it.
    void Register(const std::string& name, const std::string& exe = "") {
        Set(addon::kAppExe, exe.empty() ? "C:\\AddOns\\" + name + ".exe" : exe);
        Set(addon::kAppReg, name);
        host.PollAddOns();
    }
};

} // namespace vp::testing
