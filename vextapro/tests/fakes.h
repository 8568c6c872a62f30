// Fakes of the program's outside world for the unit tests: an in-memory settings file, a manual
// clock that drives the timers, an in-memory file system, and recorders for the rest.
#pragma once

#include "common/paths.h"
#include "core/chat_output.h"
#include "core/clock.h"
#include "core/debug_output.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/form_view.h"
#include "core/hook_library.h"
#include "core/interface_store.h"
#include "core/keyboard_state.h"
#include "core/main_form.h"
#include "core/message_pump.h"
#include "core/profile_store.h"
#include "core/random_source.h"
#include "core/screen_photo.h"
#include "core/shared_blocks.h"
#include "core/shell.h"
#include "core/timer.h"
#include "core/window_query.h"
#include "overlay_fakes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vp::testing {

// A settings file in memory. Records every write in order; can refuse writes from the n-th on.
class FakeProfileStore : public ProfileStore {
public:
    // Gives back the stored value, or a copy of the fallback when the section or key is absent;
    // reading never creates a section.
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback) override {
        const auto* v = Find(section, key);
        return v ? *v : std::string(fallback);
    }
    // Once refuseAfter is set, a write fails when the log already holds that many entries:
    // refuseAfter = 2 lets the first two writes through and refuses the third and later ones. A
    // refused write changes neither the log nor the sections.
    bool Write(std::string_view section, std::string_view key, std::string_view value) override {
        if (refuseAfter && writes.size() >= *refuseAfter)
            return false;
        // The log entry is made before the value is stored, so every accepted write is recorded,
        // even one that only replaces an existing value.
        writes.emplace_back(std::string(section) + "/" + std::string(key), std::string(value));
        // operator[] creates the section on its first write. Keys keep their first-write order,
        // and an existing key is updated in place rather than moved to the end, so no key appears
        // twice in a section.
        auto& keys = sections[std::string(section)];
        for (auto& kv : keys)
            if (kv.first == key) {
                kv.second = value;
                return true;
            }
        keys.emplace_back(std::string(key), std::string(value));
        return true;
    }
    // Through operator[] this creates an empty section when none existed, and it reports success
    // even when the key was not there.
    bool DeleteKey(std::string_view section, std::string_view key) override {
        auto& keys = sections[std::string(section)];
        std::erase_if(keys, [&](const auto& kv) { return kv.first == key; });
        return true;
    }
    // An unknown section is created empty here as well; the names come back in first-write order.
    std::vector<std::string> Keys(std::string_view section) override {
        std::vector<std::string> names;
        for (const auto& kv : sections[std::string(section)])
            names.push_back(kv.first);
        return names;
    }
    std::string Path() const override { return "C:\\Vexta\\vextapro.ini"; }

    // Seeds a value as test setup. Refusal is lifted for this one write, so the write cannot fail
    // and pop_back always removes the entry it just added. Seeded values therefore neither count
    // toward refuseAfter nor appear in WrittenKeys.
    void Set(std::string_view section, std::string_view key, std::string_view value) {
        const auto refuse = refuseAfter;
        refuseAfter.reset();
        Write(section, key, value);
        writes.pop_back();
        refuseAfter = refuse;
    }
    // Unlike Read, tells an absent key (nullopt) apart from a stored empty value.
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

    // Section name to its key/value pairs in insertion order.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;
    std::vector<std::pair<std::string, std::string>> writes;
    // Unset means writes are never refused.
    std::optional<std::size_t> refuseAfter;

private:
    // Linear search; the pointer stays valid only until that section's vector is next changed.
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
    // Advance moves ticks but never this value, so Now() gives the same local time however far the
    // clock is run.
    LocalTime now{2004, 3, 15, 21, 7, 33};
    // Grows by exactly the milliseconds advanced, with ordinary unsigned 32-bit wrap-around.
    std::uint32_t ticks = 1000;

    LocalTime Now() override { return now; }
    std::uint32_t Ticks() override { return ticks; }
    std::string ShortDate(const LocalTime& t) override {
        return std::to_string(t.day) + "." + std::to_string(t.month) + "." + std::to_string(t.year);
    }

    // The due time is counted from the clock's own elapsed time and keyed by the timer's address.
    // Arming a timer again replaces its earlier due time.
    void Arm(Timer& timer, unsigned interval_ms) override { due_[&timer] = elapsed_ + interval_ms; }
    void Disarm(Timer& timer) override { due_.erase(&timer); }

    // Moves no time on; it only counts the call and runs the test's onPump action.
    void ProcessMessages() override {
        ++pumps;
        if (onPump)
            onPump();
    }
    // Each wait advances at most 10 ms, so WaitForMessage(50) moves the clock only 10 ms. A
    // waiting loop therefore pumps several times before a longer interval passes.
    void WaitForMessage(unsigned ms) override { Advance(std::min(ms, 10u)); }
    void SetMessageHook(MessageHook hook) override { messageHook = std::move(hook); }

    // Moves the time on, firing every timer that falls due, in time order.
    void Advance(unsigned ms) {
        // Each pass rescans all armed timers and takes the earliest one due at or before end. Ties
        // go to the lower address, since the map is ordered by address and the comparison is
        // strict. Timers armed or disarmed by a callback are seen by the next pass. Example: a 100
        // ms timer armed at 0, then Advance(250), fires at 100 and 200 and ends due at 300 with
        // 250 elapsed.
        const std::uint64_t end = elapsed_ + ms;
        for (;;) {
            Timer* next = nullptr;
            // Starting past end means only timers due within the advance can be chosen.
            std::uint64_t when = end + 1;
            for (const auto& [timer, due] : due_)
                if (due <= end && due < when) {
                    next = timer;
                    when = due;
                }
            if (!next)
                break;
            // The time is set before Fire, so Ticks() read inside the callback shows the firing
            // moment.
            SetElapsed(when);
            // Rescheduling happens before Fire, so a Disarm or re-Arm made by the callback
            // overrides it.
            due_[next] = when + next->Interval();
            next->Fire();
        }
        // Accounts for the time left after the last firing, or for all of it when nothing fired.
        SetElapsed(end);
    }

    // Number of ProcessMessages calls.
    int pumps = 0;
    // What "the messages" do when they are processed (a key pressed meanwhile, ...).
    std::function<void()> onPump;
    // Kept so a test can feed window messages to the form directly by calling it.
    MessageHook messageHook;

private:
    // ticks advances by the difference, while the 64-bit elapsed count does not wrap.
    void SetElapsed(std::uint64_t e) {
        ticks += static_cast<std::uint32_t>(e - elapsed_);
        elapsed_ = e;
    }
    std::uint64_t elapsed_ = 0;
    // Absolute due time, in elapsed milliseconds, of each armed timer.
    std::map<Timer*, std::uint64_t> due_;
};

// Directories and files are plain strings compared exactly, so a path with a trailing backslash
// and one without are different entries.
class FakeFileSystem : public FileSystem {
public:
    bool DirectoryExists(const std::string& path) override { return dirs.count(path) != 0; }
    // With creatable false, the call fails and nothing is recorded.
    bool MakeDirectory(const std::string& path) override {
        if (!creatable)
            return false;
        dirs.insert(path);
        return true;
    }
    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
    // Every existing file reports the same fixed date.
    std::optional<LocalTime> FileDate(const std::string& path) override {
        if (!FileExists(path))
            return std::nullopt;
        return LocalTime{2004, 2, 1, 12, 0, 0};
    }
    // The directory DirectoryOf yields must be in dirs exactly as written, or this throws. An
    // existing file is left untouched and false is returned.
    bool CreateNewFile(const std::string& path, const std::string& text) override {
        if (!DirectoryExists(DirectoryOf(path)))
            throw VpError("The system cannot find the path specified: " + path);
        if (files.count(path))
            return false;
        files[path] = text;
        return true;
    }
    // Only extends a file that already exists; it never creates one.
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
    // Records each call and always reports success.
    bool Execute(const std::string& file, const std::string& params, const std::string& workDir) override {
        calls.push_back({file, params, workDir});
        return true;
    }
    std::vector<Call> calls;
};

struct FakeWindows : WindowQuery {
    // Unknown titles give 0, the same value foreground has by default.
    WindowId FindTopLevel(std::string_view title) override {
        const auto w = windows.find(std::string(title));
        return w == windows.end() ? 0 : w->second;
    }
    WindowId Foreground() override { return foreground; }
    std::map<std::string, WindowId> windows;
    WindowId foreground = 0;
};

struct FakeKeyboard : KeyboardState {
    bool IsKeyDown(int vk) override { return down.count(vk) != 0; }
    // Each held key sets the 0x80 bit in its slot. Codes are masked to 0..255, so 301 lands in
    // slot 45 (301 & 0xFF). Always succeeds.
    bool ReadKeyboardState(std::array<std::uint8_t, 256>& state) override {
        state.fill(0);
        for (int vk : down)
            state[static_cast<std::size_t>(vk & 0xFF)] = 0x80;
        return true;
    }
    std::set<int> down;
};

// The hook library: what was called, in order ("Load(path)", "HookOn", ...).
struct FakeHookLibrary : HookLibrary {
    // Records the path; success depends only on loadable.
    bool Load(const std::string& path) override {
        calls.push_back("Load(" + path + ")");
        loaded = loadable;
        return loaded;
    }
    bool Loaded() const override { return loaded; }
    // offBound follows hasHookOff alone, so a library lacking only HookOn still has HookOff bound
    // while binding reports failure.
    bool BindExports() override {
        calls.push_back("BindExports");
        offBound = hasHookOff;
        return hasHookOn && hasHookOff;
    }
    bool HookOffBound() const override { return offBound; }
    void HookOn() override { calls.push_back("HookOn"); }
    void HookOff() override { calls.push_back("HookOff"); }
    // Clears both flags. HookOn and HookOff are recorded whether or not a library is loaded.
    void Free() override {
        calls.push_back("Free");
        loaded = offBound = false;
    }
    bool loadable = true, hasHookOn = true, hasHookOff = true;
    bool loaded = false, offBound = false;
    std::vector<std::string> calls;
};

// Named blocks in memory; each keeps its bytes and whether it is open.
struct FakeSharedBlocks : SharedBlocks {
    struct Block {
        std::string name;
        std::vector<std::uint8_t> bytes;
        bool open = true;
        bool opened = false; // opened as it was, not created
    };
    // A refused name gives an empty CreatedBlock. Otherwise every call appends a new block, even
    // for a name already in existing, and reports whether the name existed. Blocks under one name
    // accumulate, and Find returns the newest. The 0xEE fill marks bytes never written.
    CreatedBlock Create(const std::string& name, std::size_t size) override {
        if (refuse.count(name))
            return {};
        const bool existed = existing.count(name) != 0;
        blocks.push_back(std::make_unique<Block>(Block{name, std::vector<std::uint8_t>(size, 0xEE)}));
        return {blocks.back().get(), existed};
    }
    // Only names in existing can be opened; an opened block is always 200 bytes and marked as
    // opened.
    BlockHandle OpenForWriting(const std::string& name) override {
        if (!existing.count(name))
            return nullptr;
        blocks.push_back(std::make_unique<Block>(Block{name, std::vector<std::uint8_t>(200, 0xEE)}));
        blocks.back()->opened = true;
        return blocks.back().get();
    }
    // Fails on a closed block or when unmappable is set. Otherwise the bytes are copied from the
    // block's start, and later bytes keep their 0xEE fill.
    bool Write(BlockHandle handle, std::span<const std::uint8_t> bytes) override {
        auto* b = static_cast<Block*>(handle);
        if (!b->open || unmappable)
            return false;
        std::copy(bytes.begin(), bytes.end(), b->bytes.begin());
        return true;
    }
    // The block stays owned by blocks after closing, so its bytes can still be inspected and the
    // handle still points at it.
    void Close(BlockHandle handle) override { static_cast<Block*>(handle)->open = false; }
    // The last block made under the name.
    Block* Find(const std::string& name) {
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            if ((*it)->name == name)
                return it->get();
        return nullptr;
    }
    std::vector<std::unique_ptr<Block>> blocks;
    std::set<std::string> existing, refuse;
    bool unmappable = false;
};

struct FakeScreenPhoto : ScreenPhoto, Sound {
    bool ClipboardHasBitmap() override { return clipboardBitmap; }
    // Throws before recording, so a failed save leaves saved unchanged.
    void SaveScreenAsJpeg(const std::string& path) override {
        if (failure)
            throw VpError(*failure);
        saved.push_back(path);
    }
    void PlayCaptureSound() override { ++sounds; }
    bool clipboardBitmap = false;
    std::optional<std::string> failure;
    std::vector<std::string> saved;
    int sounds = 0;
};

struct FakeInterfaceStore : InterfaceStore {
    // values holds the latest text per name; writes logs every write in order.
    bool WriteInterfaceValue(std::string_view name, std::string_view text) override {
        values[std::string(name)] = std::string(text);
        writes.emplace_back(std::string(name), std::string(text));
        return true;
    }
    // An unknown name reads as an empty string.
    std::string ReadInterfaceValue(std::string_view name) override {
        const auto v = values.find(std::string(name));
        return v == values.end() ? std::string() : v->second;
    }
    void DeleteInventoryKey() override { ++inventoryDeletes; }
    std::map<std::string, std::string> values;
    std::vector<std::pair<std::string, std::string>> writes;
    int inventoryDeletes = 0;
};

struct FakeDebugOutput : DebugOutput {
    void Write(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// Draws 0, 1, 2, ... (mod n).
struct CountingRandom : RandomSource {
    // n must be positive for the modulo. With n = 3 the draws are 0, 1, 2, 0, 1, ...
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

// The window as the model sees it. Close requests run the model's close path at once.
class FakeView : public FormView {
public:
    void SetWindowHeight(int height) override { windowHeight = height; }
    void ShowNormal() override { visible = true; }
    void HideWindow() override { visible = false; }
    // Acts only when a form is attached, not yet destroyed, and its CloseRequested agrees.
    // FormDestroy then runs inside this call, and destroyed is set afterwards, so later requests
    // do nothing. A refused close changes nothing, and a later request can try again.
    void RequestClose() override {
        if (form && !destroyed && form->CloseRequested()) {
            form->FormDestroy();
            destroyed = true;
        }
    }
    void Focus(const Control& control) override { focused = &control; }
    std::uintptr_t WindowHandle() const override { return handle; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    // Records the question and answers with confirmAnswer, which is yes by default.
    bool Confirm(const std::string& text) override {
        questions.push_back(text);
        return confirmAnswer;
    }
    // Records both arguments and returns whatever chosenPath holds, which is unset by default.
    std::optional<std::string> ChooseGamePath(const std::string& initialDir,
                                              const std::string& fileName) override {
        pathDialogs.emplace_back(initialDir, fileName);
        return chosenPath;
    }
    void ShowAbout(const AboutInfo& about) override { abouts.push_back(about); }
    void ShowHistory() override { ++histories; }
    // Without onProxyDialog, the dialog returns at once with nothing done.
    void ShowProxyDialog(TfrmProxy& dialog) override {
        if (onProxyDialog)
            onProxyDialog(dialog);
    }
    void ShowLogBufDialog(TfrmLogBuf&) override {}

    TForm1* form = nullptr;
    // Written into the SelHook block as four little-endian bytes.
    std::uintptr_t handle = 0x00020A3C;
    bool destroyed = false;
    bool visible = true;
    int windowHeight = 0;
    const Control* focused = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    bool confirmAnswer = true;
    std::vector<std::pair<std::string, std::string>> pathDialogs;
    std::optional<std::string> chosenPath;
    std::vector<AboutInfo> abouts;
    int histories = 0;
    std::function<void(TfrmProxy&)> onProxyDialog;
};

// A TForm1 wired to fakes, as a test fixture: the program lives in C:\Vexta\.
struct FormHarness {
    FakeProfileStore ini;
    ManualClock clock;
    FakeFileSystem files;
    FakeShell shell;
    FakeWindows windows;
    FakeKeyboard keyboard;
    FakeInterfaceStore addOns;
    FakeDebugOutput debug;
    CountingRandom random;
    FakeView view;
    FakeOverlayLink overlay;
    RecordingCanvas canvas;
    FakeConsoleDialogs consoleDialogs;
    FakeKeyOutput keys;
    FakeHookLibrary hook;
    FakeSharedBlocks blocks;
    FakeScreenPhoto photo;
    // Declared after every fake it uses, so it is destroyed before them, because members are
    // destroyed in reverse order.
    std::unique_ptr<TForm1> form;
    // The settings file the form uses: the in-memory one unless a test sets another.
    ProfileStore* profile = &ini;
    std::string exePath = kExe;

    static constexpr char kExe[] = "C:\\Vexta\\vextapro.exe";

    // Registers the program's directory and executable, so files created directly in the program
    // directory find their parent.
    FormHarness() {
        files.dirs.insert("C:\\Vexta\\");
        files.files[kExe] = "";
    }
    // Constructs the form and runs its creation sequence and first show, as the program does.
    TForm1& Start() {
        VersionValues version{3, 11, 3, "Copyright (C) The Vexta Pro developers", "Vexta Pro"};
        // The clock is passed three times, as the clock, the timer host and the message pump, and
        // photo twice, as the screen photo and the sound. The order must follow FormServices'
        // fields.
        form = std::make_unique<TForm1>(FormServices{*profile, clock, clock, clock, files, shell, windows,
                                                     keyboard, addOns, debug, random, overlay, canvas,
                                                     consoleDialogs, keys, hook, blocks, photo, photo},
                                        view, ProgramInfo{exePath, version});
        // Attached before FormCreate, so close requests made during creation already reach the
        // form.
        view.form = form.get();
        // Creation must run before the first show.
        form->FormCreate();
        form->FormShow();
        return *form;
    }
};

} // namespace vp::testing
