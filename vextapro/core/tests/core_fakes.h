// Fakes of the core's ports for the unit tests: an in-memory settings file, a manual clock that
// drives the timers, an in-memory file system, a keyboard that echoes what is typed, and
// recorders for the rest; and CoreHarness, a Core made of them for a feature's tests.
#pragma once

#include "common/addon_protocol.h"
#include "background_fakes.h"

#include "common/hook_protocol.h"
#include "common/memory_registry.h"
#include "common/paths.h"
#include "core/chat_output.h"
#include "core/clock.h"
#include "core/command_log.h"
#include "core/console_pages.h"
#include "core/control_view.h"
#include "core/core.h"
#include "core/debug_output.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/interface_store.h"
#include "core/key_output.h"
#include "core/keyboard_state.h"
#include "core/message_pump.h"
#include "core/profile_store.h"
#include "core/random_source.h"
#include "core/shell.h"
#include "core/timer.h"
#include "core/window_query.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// <windows.h>, included before this header by a Windows test, defines SetConsoleTitle as a macro.
#ifdef SetConsoleTitle
#undef SetConsoleTitle
#endif

namespace vp::testing {

// A settings file in memory. Records every write in order; can refuse writes from the n-th on.
class FakeProfileStore : public ProfileStore {
public:
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback) override {
        const auto* v = Find(section, key);
        return v ? *v : std::string(fallback);
    }
    bool Write(std::string_view section, std::string_view key, std::string_view value) override {
        if (refuseAfter && writes.size() >= *refuseAfter)
            return false;
        writes.emplace_back(std::string(section) + "/" + std::string(key), std::string(value));
        auto& keys = sections[std::string(section)];
        for (auto& kv : keys)
            if (kv.first == key) {
                kv.second = value;
                return true;
            }
        keys.emplace_back(std::string(key), std::string(value));
        return true;
    }
    bool DeleteKey(std::string_view section, std::string_view key) override {
        auto& keys = sections[std::string(section)];
        std::erase_if(keys, [&](const auto& kv) { return kv.first == key; });
        return true;
    }
    std::vector<std::string> Keys(std::string_view section) override {
        std::vector<std::string> names;
        for (const auto& kv : sections[std::string(section)])
            names.push_back(kv.first);
        return names;
    }
    std::string Path() const override { return "C:\\Vexta\\vextapro.ini"; }

    void Set(std::string_view section, std::string_view key, std::string_view value) {
        const auto refuse = refuseAfter;
        refuseAfter.reset();
        Write(section, key, value);
        writes.pop_back();
        refuseAfter = refuse;
    }
    std::optional<std::string> Get(std::string_view section, std::string_view key) const {
        const auto* v = Find(section, key);
        return v ? std::optional<std::string>(*v) : std::nullopt;
    }
    // The keys written, in order ("Section/Key").
    std::vector<std::string> WrittenKeys() const {
        std::vector<std::string> keys;
        for (const auto& w : writes)
            keys.push_back(w.first);
        return keys;
    }

    std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;
    std::vector<std::pair<std::string, std::string>> writes;
    std::optional<std::size_t> refuseAfter;

private:
    const std::string* Find(std::string_view section, std::string_view key) const {
        const auto s = sections.find(std::string(section));
        if (s == sections.end())
            return nullptr;
        for (const auto& kv : s->second)
            if (kv.first == key)
                return &kv.second;
        return nullptr;
    }
};

// Time that moves only when the test says so. Drives the timers (as TimerHost) and stands in for
// the message loop (each wait moves the time on).
class ManualClock : public Clock, public TimerHost, public MessagePump {
public:
    LocalTime now{2004, 3, 15, 21, 7, 33};
    std::uint32_t ticks = 1000;

    LocalTime Now() override { return now; }
    std::uint32_t Ticks() override { return ticks; }
    std::string ShortDate(const LocalTime& t) override {
        return std::to_string(t.day) + "." + std::to_string(t.month) + "." + std::to_string(t.year);
    }

    void Arm(Timer& timer, unsigned interval_ms) override { due_[&timer] = elapsed_ + interval_ms; }
    void Disarm(Timer& timer) override { due_.erase(&timer); }

    void ProcessMessages() override {
        ++pumps;
        if (onPump)
            onPump();
    }
    void WaitForMessage(unsigned ms) override { Advance(std::min(ms, 10u)); }
    void SetKeyMessageHook(KeyMessageHook hook) override { keyMessageHook = std::move(hook); }

    // Moves the time on, firing every timer that falls due, in time order.
    void Advance(unsigned ms) {
        const std::uint64_t end = elapsed_ + ms;
        for (;;) {
            Timer* next = nullptr;
            std::uint64_t when = end + 1;
            for (const auto& [timer, due] : due_)
                if (due <= end && due < when) {
                    next = timer;
                    when = due;
                }
            if (!next)
                break;
            SetElapsed(when);
            due_[next] = when + next->Interval();
            next->Fire();
        }
        SetElapsed(end);
    }

    int pumps = 0;
    // What "the messages" do when they are processed (a key pressed meanwhile, ...).
    std::function<void()> onPump;
    KeyMessageHook keyMessageHook;

private:
    void SetElapsed(std::uint64_t e) {
        ticks += static_cast<std::uint32_t>(e - elapsed_);
        elapsed_ = e;
    }
    std::uint64_t elapsed_ = 0;
    std::map<Timer*, std::uint64_t> due_;
};

class FakeFileSystem : public FileSystem {
public:
    bool DirectoryExists(const std::string& path) override { return dirs.count(path) != 0; }
    bool MakeDirectory(const std::string& path) override {
        if (!creatable)
            return false;
        dirs.insert(path);
        return true;
    }
    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
    std::optional<LocalTime> FileDate(const std::string& path) override {
        if (!FileExists(path))
            return std::nullopt;
        return LocalTime{2004, 2, 1, 12, 0, 0};
    }
    bool CreateNewFile(const std::string& path, const std::string& text) override {
        if (!DirectoryExists(DirectoryOf(path)))
            throw VpError("The system cannot find the path specified: " + path);
        if (files.count(path))
            return false;
        files[path] = text;
        return true;
    }
    void AppendToFile(const std::string& path, const std::string& text) override {
        const auto f = files.find(path);
        if (f == files.end())
            throw VpError("The system cannot find the file specified: " + path);
        f->second += text;
    }

    std::set<std::string> dirs;
    std::map<std::string, std::string> files;
    bool creatable = true;
};

struct FakeShell : Shell {
    struct Call {
        std::string file, params, workDir;
    };
    bool Execute(const std::string& file, const std::string& params, const std::string& workDir) override {
        calls.push_back({file, params, workDir});
        return true;
    }
    std::vector<Call> calls;
};

// Titles are found without regard to letter case, as the system finds them.
struct FakeWindows : WindowQuery {
    WindowId FindTopLevel(std::string_view title) override {
        for (const auto& [shown, id] : windows)
            if (addon::ValueNamesEqual(shown, title))
                return id;
        return 0;
    }
    WindowId Foreground() override { return foreground; }
    std::map<std::string, WindowId> windows;
    WindowId foreground = 0;
};

struct FakeKeyboard : KeyboardState {
    bool IsKeyDown(int vk) override { return down.count(vk) != 0; }
    bool ReadKeyboardState(std::array<std::uint8_t, 256>& state) override {
        state.fill(0);
        for (int vk : down)
            state[static_cast<std::size_t>(vk & 0xFF)] = 0x80;
        return true;
    }
    std::set<int> down;
};

// The add-on interface on an in-memory registry (value names fold case, as the system's do), with
// every value write recorded in order.
struct FakeInterfaceStore : InterfaceStore {
    FakeInterfaceStore() : InterfaceStore(registry) {}
    bool WriteInterfaceValue(std::string_view name, std::string_view text) override {
        writes.emplace_back(std::string(name), std::string(text));
        return InterfaceStore::WriteInterfaceValue(name, text);
    }
    void DeleteInventoryKey() override {
        ++inventoryDeletes;
        InterfaceStore::DeleteInventoryKey();
    }
    bool WriteLastCommand(std::string_view line) override {
        lastCommands.emplace_back(line);
        return InterfaceStore::WriteLastCommand(line);
    }
    // values["Name"]: the value's text now (empty when missing).
    struct Values {
        FakeInterfaceStore& store;
        std::string operator[](std::string_view name) const { return store.ReadInterfaceValue(name); }
    };

    MemoryRegistry registry; // made before the base uses it: the base only keeps a reference
    Values values{*this};
    std::vector<std::string> lastCommands; // every lastcommand written, in order
    std::vector<std::pair<std::string, std::string>> writes;
    int inventoryDeletes = 0;
};

struct FakeDebugOutput : DebugOutput {
    void Write(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// Draws 0, 1, 2, ... (mod n).
struct CountingRandom : RandomSource {
    int Below(int n) override { return next++ % n; }
    int next = 0;
};

struct RecordingChat : ChatOutput {
    struct Line {
        std::string text;
        bool clearFirst;
        int channel;
    };
    void SendChatLine(std::string_view text, bool clearFirst, int channel) override {
        lines.push_back({std::string(text), clearFirst, channel});
    }
    std::vector<Line> lines;
};

// The keyboard: a US layout for the printable ASCII characters, every key recorded, and each key
// handed to `echo` as the hook library reports it when the messages are pumped.
class FakeKeyOutput : public KeyOutput {
public:
    struct Event {
        bool down;
        int vk, scan;
        bool extended;
        bool operator==(const Event&) const = default;
    };

    std::optional<LayoutKey> KeyForChar(unsigned char c) override {
        if (c >= 'a' && c <= 'z')
            return LayoutKey{c - 'a' + 'A', false};
        if (c >= 'A' && c <= 'Z')
            return LayoutKey{c, true};
        if (c >= '0' && c <= '9')
            return LayoutKey{c, false};
        static const std::map<unsigned char, LayoutKey> others = {
            {' ', {32, false}},   {'/', {0xBF, false}}, {'.', {0xBE, false}}, {'-', {0xBD, false}},
            {'!', {'1', true}},   {'?', {0xBF, true}},  {'_', {0xBD, true}},  {',', {0xBC, false}},
            {';', {0xBA, false}}, {':', {0xBA, true}},  {'(', {'9', true}},   {')', {'0', true}},
        };
        const auto k = others.find(c);
        return k == others.end() ? std::nullopt : std::optional<LayoutKey>(k->second);
    }
    int ScanCode(int vk) override {
        static const std::map<int, int> scans = {{16, 42}, {17, 29}, {18, 56}, {13, 28}, {8, 14}, {27, 1}};
        const auto s = scans.find(vk);
        return s != scans.end() ? s->second : 100 + vk % 100;
    }
    // "Key<scan>", with " (ext)" for an extended key; nothing for scan code 0.
    std::string KeyNameText(std::uint32_t keyParam) override {
        const unsigned scan = keyParam >> 16 & 0xFF;
        if (scan == 0)
            return {};
        const auto named = names.find(scan);
        std::string name = named != names.end() ? named->second : "Key" + std::to_string(scan);
        return (keyParam >> 24 & 1) ? name + " (ext)" : name;
    }
    void KeyDown(int vk, int scan, bool extended) override { Add({true, vk, scan, extended}); }
    void KeyUp(int vk, int scan, bool extended) override { Add({false, vk, scan, extended}); }
    void Pump() override {
        ++pumps;
        while (!pending.empty()) {
            const Event e = pending.front();
            pending.pop_front();
            if (echo)
                echo(KeyEvent{e.vk, e.down ? KeyAction::Pressed : KeyAction::Released, e.extended});
        }
    }

    // The virtual keys pressed ("+") and released ("-") in order, e.g. "+16 +65 -65 -16".
    std::string Trace() const {
        std::string out;
        for (const auto& e : events) {
            if (!out.empty())
                out += ' ';
            out += e.down ? '+' : '-';
            out += std::to_string(e.vk);
        }
        return out;
    }

    std::map<unsigned, std::string> names; // key names by scan code
    std::vector<Event> events;
    std::deque<Event> pending;
    std::function<void(const KeyEvent&)> echo;
    int pumps = 0;

private:
    void Add(const Event& e) {
        events.push_back(e);
        pending.push_back(e);
    }
};

// A key event as the hook library reports it: the virtual key and its flags.
inline KeyEvent HookKey(int virtualKey, std::uint32_t flags) {
    const hook::KeyReport r = hook::DecodeKeyReport(static_cast<std::uint32_t>(virtualKey), flags);
    return {r.virtualKey,
            r.released ? KeyAction::Released : (r.repeat ? KeyAction::Repeat : KeyAction::Pressed),
            r.extended};
}

struct FakeLogDialog : LogDialog {
    void ShowLogBufDialog(TfrmLogBuf& dialog) override {
        ++shown;
        if (onShow)
            onShow(dialog);
    }
    int shown = 0;
    std::function<void(TfrmLogBuf&)> onShow;
};

// What a CommandLog needs besides its files and clock.
struct LogFakes {
    FakeProfileStore store;
    IniFile ini{store};
    FakeLogDialog dialog;
    RecordingChat chat;
    CommandLog::Services For(FileSystem& files, Clock& clock) { return {files, clock, ini, dialog, chat}; }
};

// The in-game console as the features that fill its pages see it: the page as it stands (lines
// with their colour codes, title, status line, selection, horizontal offset) and how often it
// was drawn.
class FakeConsolePages : public ConsolePages {
public:
    struct Line {
        std::string text;
        unsigned char color;
        bool operator==(const Line&) const = default;
    };
    void SizeConsoleLines(int lineCount) override { sized = lineCount; }
    void ClearConsoleLines() override { lines.clear(); }
    void AddConsoleLine(std::string_view text, unsigned char colorCode) override {
        lines.push_back({std::string(text), colorCode});
    }
    void SetConsoleTitle(std::string_view text) override { title = text; }
    void SetConsoleStatusLine(std::string_view text) override { status = text; }
    void SetConsoleSelection(int index) override {
        selection = index;
        ++redraws;
    }
    int ConsoleLineCount() const override { return static_cast<int>(lines.size()); }
    std::string ConsoleLineText(int index) const override {
        return index >= 0 && static_cast<std::size_t>(index) < lines.size()
                   ? lines[static_cast<std::size_t>(index)].text
                   : std::string();
    }
    void SetHorizontalOffset(int characters) override { offset = characters; }
    void RedrawConsole() override { ++redraws; }
    void ShowConsole() override {
        shown = true;
        ++redraws;
    }
    void HideConsole() override { shown = false; }
    bool ConsoleShown() const override { return shown; }
    void SendConsolePicture() override { ++pictures; }
    void RefreshGameScreen() override {}

    // The texts of the lines, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Line& l : lines)
            out.push_back(l.text);
        return out;
    }

    std::vector<Line> lines;
    int sized = 0;
    std::string title, status;
    int selection = -1;
    int offset = 0;
    bool shown = false;
    int redraws = 0;
    int pictures = 0;
};

// The window as a feature sees it: the focus and the error box, recorded.
struct FakeControlView : ControlView {
    void Focus(const Control& control) override { focused = &control; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    const Control* focused = nullptr;
    std::vector<std::string> errors;
};

// The core's ports, faked: the program lives in C:\Vexta\.
struct CoreFakes {
    FakeProfileStore ini;
    ManualClock clock;
    FakeFileSystem files;
    FakeShell shell;
    FakeWindows windows;
    FakeKeyboard keyboard;
    FakeInterfaceStore addOns;
    FakeDebugOutput debug;
    CountingRandom random;
    FakeKeyOutput keys;
    FakeLogDialog logDialog;
    ManualBackgroundWork background;

    CoreFakes() { files.dirs.insert("C:\\Vexta\\"); }
    // The services, with `profile` as the settings file (and real worker threads, when given).
    CoreServices Services(ProfileStore& profile, BackgroundWork* workers = nullptr) {
        return {.profile = profile,
                .timers = clock,
                .clock = clock,
                .pump = clock,
                .files = files,
                .shell = shell,
                .windows = windows,
                .keyboard = keyboard,
                .addOnInterface = addOns,
                .debugOutput = debug,
                .random = random,
                .keys = keys,
                .logDialog = logDialog,
                .background = workers ? *workers : background};
    }
};

// A Core made of fakes, for a feature's tests: in C:\Vexta\, version 3.11, debug output on.
struct CoreHarness : CoreFakes {
    FakeControlView view;
    Core core{Services(ini), view};

    CoreHarness() {
        core.SetProgramDir("C:\\Vexta\\");
        core.Program.VersionText = "3.11";
        core.Program.DebugOff = false;
    }
};

} // namespace vp::testing
