/*
 * Tests CzephcommsApp against fakes of its three services: FakeMemory models named shared memory,
 * FakePacker hands back a prepared packed bitmap, and RecordingOutput keeps each debug line. Each
 * test loads the app through the fixture and drives its exports. It then checks the raw control
 * and picture block bytes at fixed offsets, the debug lines, and which names still exist. Hold
 * lets a test keep a name open as the proxy, and failCreate and failView force creation or mapping
 * of a name to fail, which reaches the error and retry paths.
 */
#include "comms_app.h"

#include "picture_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zeph {
namespace {

using testing::MakePackedBitmap;

// Named shared memory as the system keeps it: an object lives while a handle or view of it is
// open; creating an existing name opens it with its old size; a view larger than the object
// fails. Tests can make creation or mapping of a name fail, and hold a name open as the proxy.
class FakeMemory final : public NamedMemory {
public:
    // An object stays in `objects` while its handle or view count is above 0; Forget erases it
    // when both reach 0.
    struct Object {
        std::vector<unsigned char> bytes;
        int handles = 0;
        int views = 0;
    };

    // A forced failure returns before any object is made or counted. Otherwise Hold makes the
    // object or reopens it, and the Block's destructor gives the handle back.
    std::unique_ptr<SharedBlock> CreateMapping(const char* name, std::uint32_t size) override {
        if (failCreate.count(name) != 0)
            return nullptr;
        Hold(name, size);
        return std::make_unique<Block>(*this, name);
    }

    // The proxy's hold on a name: it keeps the object alive.
    std::shared_ptr<Object> Hold(const std::string& name, std::size_t size) {
        // operator[] inserts a null pointer for a new name, which the next line fills. An existing
        // object keeps its old size, whatever `size` asks for.
        auto& object = objects[name];
        if (!object)
            object = std::make_shared<Object>(Object{std::vector<unsigned char>(size, 0)});
        ++object->handles;
        return object;
    }
    void Release(const std::string& name) {
        // at() throws for a name that was never held, so each Release must match an earlier Hold.
        --objects.at(name)->handles;
        Forget(name);
    }
    bool Exists(const std::string& name) const { return objects.count(name) != 0; }
    std::vector<unsigned char>& Bytes(const std::string& name) { return objects.at(name)->bytes; }

    std::map<std::string, std::shared_ptr<Object>> objects;
    std::set<std::string> failCreate;
    std::set<std::string> failView;

private:
    // A handle of the library's, and its view once mapped.
    class Block final : public SharedBlock {
    public:
        Block(FakeMemory& memory, std::string name) : memory_(memory), name_(std::move(name)) {}
        // The view count drops before Release, so Forget can erase the object once the last handle
        // closes.
        ~Block() override {
            if (mapped_)
                --memory_.objects.at(name_)->views;
            memory_.Release(name_);
        }
        unsigned char* MapView(std::size_t size) override {
            auto& object = memory_.objects.at(name_);
            if (!mapped_) {
                // A view larger than the object fails. This is how a smaller block left by an
                // earlier run makes the library's view step fail.
                if (memory_.failView.count(name_) != 0 || size > object->bytes.size())
                    return nullptr;
                mapped_ = true;
                ++object->views;
            }
            // A second MapView on a block already mapped returns the same bytes without counting
            // another view.
            return object->bytes.data();
        }

    private:
        FakeMemory& memory_;
        std::string name_;
        bool mapped_ = false;
    };

    // Erasing only drops the map's pointer. A test that kept Hold's shared_ptr can still read the
    // bytes after the name is gone.
    void Forget(const std::string& name) {
        auto it = objects.find(name);
        if (it != objects.end() && it->second->handles == 0 && it->second->views == 0)
            objects.erase(it);
    }
};

// Hands out whatever packed bitmap the test puts in `next`; an empty one is a failed conversion.
class FakePacker final : public BitmapPacker {
public:
    void ConvertToPackedDIB(void* bitmap, std::vector<unsigned char>& packed) override {
        ++calls;
        lastHandle = bitmap;
        // The copy replaces what `packed` held, so an empty `next` yields an empty result, which
        // is a failed conversion.
        packed = next;
    }
    std::vector<unsigned char> next;
    int calls = 0;
    void* lastHandle = nullptr;
};

class RecordingOutput final : public DebugOutput {
public:
    void Write(std::string_view line) override { lines.emplace_back(line); }
    // Returns the lines gathered so far and leaves the list empty; tests call it to drop lines
    // they do not check.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

class CommsAppTest : public ::testing::Test {
protected:
    void Load() {
        // Load follows the library's own order: construction, then InitInstance.
        app = std::make_unique<CzephcommsApp>(memory, packer, debug);
        app->InitInstance();
    }
    void Unload() {
        // ExitInstance runs before destruction, as at unload.
        app->ExitInstance();
        app.reset();
    }
    // These throw through at() when the name does not exist, so call them only while the block is
    // held.
    std::vector<unsigned char>& Control() { return memory.Bytes(kControlBlockName); }
    std::vector<unsigned char>& Picture() { return memory.Bytes(kPictureBlockName); }

    FakeMemory memory;
    FakePacker packer;
    RecordingOutput debug;
    std::unique_ptr<CzephcommsApp> app;
};

// Never dereferenced: the fake packer only records it, so any non-null value serves.
void* const kBitmap = reinterpret_cast<void*>(0x1234);

std::uint32_t Colour(int x, int y) {
    // Red comes from x * 7, green from y, and blue is always 0x33. For example, (63, 31) gives red
    // 441 & 0xFF = 0xB9, green 0x1F, so 0xB91F33.
    return std::uint32_t(x * 7 & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 | 0x33;
}

// ---- load, unload, the handshake ---------------------------------------------------------------

TEST_F(CommsAppTest, LoadClearsAnExistingBlockAndAnnouncesTheTrayProgram) {
    // The proxy holds the name first, so the load opens this existing 0xAA-filled block rather
    // than a new one.
    auto proxyHold = memory.Hold(kControlBlockName, kControlBlockSize);
    std::fill(proxyHold->bytes.begin(), proxyHold->bytes.end(), 0xAA);
    Load();
    std::vector<unsigned char> expected(kControlBlockSize, 0);
    // After load every byte is zero except offset 29, which InitInstance sets to 1.
    expected[29] = 1;
    EXPECT_EQ(Control(), expected);
    EXPECT_TRUE(debug.lines.empty()); // the debug flag is clear at load
}

TEST_F(CommsAppTest, UnloadClearsTheBlockAndClosesBothNames) {
    Load();
    packer.next = MakePackedBitmap(8, 4, 24, Colour);
    ASSERT_TRUE(app->SetNewBitmap(kBitmap));
    ASSERT_TRUE(app->ShowConsole(1));
    // Taken before unload so the object outlives the library's handle and its bytes can still be
    // inspected.
    auto proxyHold = memory.Hold(kControlBlockName, kControlBlockSize);
    app->SetDebugMode(1);
    debug.Take();
    Unload();
    EXPECT_EQ(proxyHold->bytes, std::vector<unsigned char>(kControlBlockSize, 0));
    EXPECT_EQ(proxyHold->handles, 1); // only the proxy's hold is left
    EXPECT_FALSE(memory.Exists(kPictureBlockName));
    EXPECT_EQ(debug.lines,
              (Lines{"zephcomms: ExitInstance called.\r\n", "zephcomms: control MMF cleared.\r\n",
                     "zephcomms: Vexta active flag unset.\r\n", "zephcomms: Control File unmapped.\r\n",
                     "zephcomms: Data File unmapped\r\n"}));
}

TEST_F(CommsAppTest, LoadingAgainMakesFreshBlocks) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Load();
        // Each run's block starts with offset 29 set and offset 0 clear, even though the previous
        // run left ShowConsole(1) in it.
        EXPECT_EQ(Control()[29], 1);
        EXPECT_EQ(Control()[0], 0);
        // The first picture of each run sets the picture block's size.
        packer.next = MakePackedBitmap(8 + run * 8, 4, 24, Colour);
        ASSERT_TRUE(app->SetNewBitmap(kBitmap));
        EXPECT_EQ(Picture().size(), packer.next.size() + kFileHeaderSize);
        ASSERT_TRUE(app->ShowConsole(1));
        Unload();
        EXPECT_FALSE(memory.Exists(kControlBlockName));
        EXPECT_FALSE(memory.Exists(kPictureBlockName));
    }
}

TEST_F(CommsAppTest, AFailedBlockIsRetriedByTheNextExportAndThenAnnouncesTheTrayProgram) {
    // While the control block cannot be made, exports that need it return false and leave their
    // out value alone. GetZEPHVersion returns null, and SetNewBitmap never reaches the packer.
    // GetStatus and GetZEPHCommsVersion still succeed.
    memory.failCreate.insert(kControlBlockName);
    Load();
    EXPECT_FALSE(memory.Exists(kControlBlockName));
    EXPECT_FALSE(app->ShowConsole(1));
    std::uint8_t out = 7;
    EXPECT_FALSE(app->GetOnStationMode(&out));
    EXPECT_EQ(out, 7);
    EXPECT_EQ(app->GetZEPHVersion(), nullptr);
    EXPECT_FALSE(app->SetNewBitmap(kBitmap));
    EXPECT_EQ(packer.calls, 0);
    EXPECT_TRUE(app->GetStatus());
    EXPECT_STREQ(app->GetZEPHCommsVersion(), "2.7");

    memory.failCreate.clear();
    // Creation now works but mapping fails; the library must close its handle, so no object is
    // left.
    memory.failView.insert(kControlBlockName);
    EXPECT_FALSE(app->ShowConsole(1));
    EXPECT_FALSE(memory.Exists(kControlBlockName)); // the mapping was closed again

    memory.failView.clear();
    // The next export succeeds, clears the new block, and sets offset 29, just as a load would.
    EXPECT_TRUE(app->ShowConsole(1));
    EXPECT_EQ(Control()[0], 1);
    EXPECT_EQ(Control()[29], 1);
}

TEST_F(CommsAppTest, ControlBlockCreationLogsEachStep) {
    memory.failCreate.insert(kControlBlockName);
    Load();
    app->SetDebugMode(1);
    debug.Take();
    // The debug flag lives in the app, not the block, so it logs even while the block is missing.
    app->SetPopupSpeed(3);
    EXPECT_EQ(debug.Take(), (Lines{"zephcomms: ZEPHCSetPopupSpeed called.\r\n",
                                   "zephcomms: control MMF file ERROR ***.\r\n"}));
    memory.failCreate.clear();
    memory.failView.insert(kControlBlockName);
    app->SetPopupSpeed(3);
    EXPECT_EQ(debug.Take(),
              (Lines{"zephcomms: ZEPHCSetPopupSpeed called.\r\n", "zephcomms: control MMF created.\r\n",
                     "zephcomms: control MMF view ERROR ***.\r\n"}));
    memory.failView.clear();
    app->SetPopupSpeed(3);
    EXPECT_EQ(debug.Take(),
              (Lines{"zephcomms: ZEPHCSetPopupSpeed called.\r\n", "zephcomms: control MMF created.\r\n",
                     "zephcomms: control MMF view created.\r\n", "zephcomms: control MMF cleared.\r\n"}));
}

// ---- setters and getters -----------------------------------------------------------------------

struct SetterCase {
    // `stores` maps each control block offset to the byte the call must leave there. Every other
    // byte must stay untouched.
    const char* call;
    std::function<bool(CzephcommsApp&)> run;
    std::map<std::size_t, std::uint8_t> stores;
};

TEST_F(CommsAppTest, SettersStoreTheirBytesAndNothingElse) {
    // Cases that fix the rules above. ShowConsole(256) has low byte 0 and stores 0, while 0x1FF
    // has low byte 0xFF and stores 1. SetScanMode keeps only 1 and 2: 258's low byte is 2, yet it
    // stores 0. SetConsolePosition stores low bytes, so 300 becomes 44. SetConsoleMode(256) stores
    // 1 because it tests the whole value. A long version text keeps 7 characters and then a 0.
    const std::vector<SetterCase> cases = {
        {"ShowConsole(1)", [](auto& a) { return a.ShowConsole(1); }, {{0, 1}}},
        {"ShowConsole(256)", [](auto& a) { return a.ShowConsole(256); }, {{0, 0}}},
        {"ShowConsole(0x1FF)", [](auto& a) { return a.ShowConsole(0x1FF); }, {{0, 1}}},
        {"SetShowTimeString(2)", [](auto& a) { return a.SetShowTimeString(2); }, {{2, 1}}},
        {"SetColorValue",
         [](auto& a) { return a.SetColorValue(200, 0x1FF, 2, -1); },
         {{3, 200}, {4, 255}, {5, 2}, {6, 255}}},
        {"SetScanMode(1)", [](auto& a) { return a.SetScanMode(1); }, {{7, 1}}},
        {"SetScanMode(2)", [](auto& a) { return a.SetScanMode(2); }, {{7, 2}}},
        {"SetScanMode(3)", [](auto& a) { return a.SetScanMode(3); }, {{7, 0}}},
        {"SetScanMode(258)", [](auto& a) { return a.SetScanMode(258); }, {{7, 0}}},
        {"SetScanMode(-1)", [](auto& a) { return a.SetScanMode(-1); }, {{7, 0}}},
        {"SetPopupSpeed(0x1FF)", [](auto& a) { return a.SetPopupSpeed(0x1FF); }, {{8, 255}}},
        {"SetPopupSpeed(0)", [](auto& a) { return a.SetPopupSpeed(0); }, {{8, 0}}},
        {"SetConsolePosition", [](auto& a) { return a.SetConsolePosition(0x105, 300); }, {{9, 5}, {10, 44}}},
        {"SetAntiAliasingFailsafeMode(1)",
         [](auto& a) { return a.SetAntiAliasingFailsafeMode(1); },
         {{19, 1}}},
        {"SetAntiAliasingFailsafeMode(0)",
         [](auto& a) { return a.SetAntiAliasingFailsafeMode(0); },
         {{19, 0}}},
        {"SetHeadlightMode(0x100)", [](auto& a) { return a.SetHeadlightMode(0x100); }, {{20, 0}}},
        {"SetHeadlightMode(9)", [](auto& a) { return a.SetHeadlightMode(9); }, {{20, 1}}},
        {"SetConsoleMode(256)", [](auto& a) { return a.SetConsoleMode(256); }, {{31, 1}}},
        {"SetConsoleMode(0)", [](auto& a) { return a.SetConsoleMode(0); }, {{31, 0}}},
        {"ChannelF5Active", [](auto& a) { return a.ChannelF5Active(); }, {{32, 1}}},
        {"SetVextaVersion(3.11)",
         [](auto& a) { return a.SetVextaVersion("3.11"); },
         {{11, '3'}, {12, '.'}, {13, '1'}, {14, '1'}, {15, 0}, {16, 0}, {17, 0}, {18, 0}}},
        {"SetVextaVersion(long)",
         [](auto& a) { return a.SetVextaVersion("3.11.3-beta"); },
         {{11, '3'}, {12, '.'}, {13, '1'}, {14, '1'}, {15, '.'}, {16, '3'}, {17, '-'}, {18, 0}}},
    };
    Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Every byte holds a value no setter stores, so a store of 0 shows as well.
        std::fill(Control().begin(), Control().end(), 0xEE);
        std::vector<unsigned char> expected = Control();
        for (const auto& [offset, value] : c.stores)
            expected[offset] = value;
        EXPECT_TRUE(c.run(*app));
        // Comparing the whole block also catches a setter that writes beyond its own bytes.
        EXPECT_EQ(Control(), expected);
    }
}

struct GetterCase {
    const char* call;
    std::size_t offset;
    std::uint8_t stored;
    // Returns the reported value, or -1 when the getter returns false, so a failure cannot pass
    // for a value.
    std::function<int(CzephcommsApp&)> read;
    int reported;
};

TEST_F(CommsAppTest, GettersReportTheStoredBytes) {
    const auto boolGetter = [](bool (CzephcommsApp::*get)(std::uint8_t*)) {
        return [get](CzephcommsApp& a) {
            // Starts at 0xEE so a getter that returns true without writing shows up as a mismatch.
            std::uint8_t out = 0xEE;
            return (a.*get)(&out) ? int(out) : -1;
        };
    };
    const auto intGetter = [](bool (CzephcommsApp::*get)(std::int32_t*)) {
        return [get](CzephcommsApp& a) {
            std::int32_t out = -7;
            return (a.*get)(&out) ? out : -1;
        };
    };
    // Flag getters report 1 for any nonzero byte, while GetPopupSpeed reports the raw byte.
    // GetScanMode maps any byte other than 0 or 1 to 2; for example, 7 reads as 2.
    const std::vector<GetterCase> cases = {
        {"GetShowTimeString 5", 2, 5, boolGetter(&CzephcommsApp::GetShowTimeString), 1},
        {"GetShowTimeString 0", 2, 0, boolGetter(&CzephcommsApp::GetShowTimeString), 0},
        {"GetPopupSpeed 200", 8, 200, boolGetter(&CzephcommsApp::GetPopupSpeed), 200},
        {"GetScanMode 0", 7, 0, intGetter(&CzephcommsApp::GetScanMode), 0},
        {"GetScanMode 1", 7, 1, intGetter(&CzephcommsApp::GetScanMode), 1},
        {"GetScanMode 2", 7, 2, intGetter(&CzephcommsApp::GetScanMode), 2},
        {"GetScanMode 7", 7, 7, intGetter(&CzephcommsApp::GetScanMode), 2},
        {"GetAntiAliasingFailsafeMode 3", 19, 3, boolGetter(&CzephcommsApp::GetAntiAliasingFailsafeMode), 1},
        {"GetHeadlightMode 0", 20, 0, boolGetter(&CzephcommsApp::GetHeadlightMode), 0},
        {"GetHeadlightMode 255", 20, 255, boolGetter(&CzephcommsApp::GetHeadlightMode), 1},
        {"GetOnStationMode 2", 30, 2, boolGetter(&CzephcommsApp::GetOnStationMode), 1},
        {"GetOnStationMode 0", 30, 0, boolGetter(&CzephcommsApp::GetOnStationMode), 0},
        {"GetConsoleMode 9", 31, 9, intGetter(&CzephcommsApp::GetConsoleMode), 1},
        {"GetConsoleMode 0", 31, 0, intGetter(&CzephcommsApp::GetConsoleMode), 0},
    };
    Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Control()[c.offset] = c.stored;
        EXPECT_EQ(c.read(*app), c.reported);
    }
}

TEST_F(CommsAppTest, SetScanModeThreeReadsBackAsZero) {
    Load();
    // 3 is stored as 0, so it reads back as 0 rather than as 2.
    ASSERT_TRUE(app->SetScanMode(3));
    std::int32_t mode = -1;
    ASSERT_TRUE(app->GetScanMode(&mode));
    EXPECT_EQ(mode, 0);
}

TEST_F(CommsAppTest, NullPointersAreRefusedWithoutAWrite) {
    Load();
    // Snapshot taken after load, so every refused call below must leave the block exactly as it
    // is.
    const std::vector<unsigned char> before = Control();
    EXPECT_FALSE(app->SetVextaVersion(nullptr));
    EXPECT_FALSE(app->GetShowTimeString(nullptr));
    EXPECT_FALSE(app->GetPopupSpeed(nullptr));
    EXPECT_FALSE(app->GetScanMode(nullptr));
    EXPECT_FALSE(app->GetAntiAliasingFailsafeMode(nullptr));
    EXPECT_FALSE(app->GetHeadlightMode(nullptr));
    EXPECT_FALSE(app->GetOnStationMode(nullptr));
    EXPECT_FALSE(app->GetConsoleMode(nullptr));
    EXPECT_FALSE(app->SetNewBitmap(nullptr));
    EXPECT_EQ(packer.calls, 0);
    EXPECT_EQ(Control(), before);
}

TEST_F(CommsAppTest, ProxyVersionIsNotAvailableUntilTheProxyWritesIt) {
    Load();
    EXPECT_STREQ(app->GetZEPHVersion(), "n/a");
    // The field starts at offset 21, and offset 28 is its terminator byte, which the
    // WriteVersionText helper fills.
    WriteVersionText(reinterpret_cast<ControlBlock*>(Control().data())->ZEPHVersion, Control()[28],
                     kProxyVersion);
    EXPECT_STREQ(app->GetZEPHVersion(), "2.2.1");
    // A text that fills its field and a terminator that is not 0: still at most 7 characters.
    std::fill(Control().begin() + 21, Control().begin() + 29, 'x');
    EXPECT_STREQ(app->GetZEPHVersion(), "xxxxxxx");
    // An empty text reads as "n/a", the same as a block the proxy never wrote.
    Control()[21] = 0;
    EXPECT_STREQ(app->GetZEPHVersion(), "n/a");
}

TEST_F(CommsAppTest, BothVersionGettersShareOneBuffer) {
    Load();
    Control()[21] = '9';
    const char* proxy = app->GetZEPHVersion();
    EXPECT_STREQ(proxy, "9");
    const char* comms = app->GetZEPHCommsVersion();
    // The same pointer is returned, and the second call overwrites the text the first pointer
    // shows.
    EXPECT_EQ(comms, proxy);
    EXPECT_STREQ(proxy, "2.7");
}

// ---- debug output ------------------------------------------------------------------------------

TEST_F(CommsAppTest, DebugLinesFollowTheFlag) {
    Load();
    app->ShowConsole(1);
    app->GetStatus();
    EXPECT_TRUE(debug.Take().empty());

    EXPECT_TRUE(app->SetDebugMode(1));
    // No "called" line precedes this one, because the flag was still clear when the export began.
    EXPECT_EQ(debug.Take(), Lines{"zephcomms: Extended debug output enabled.\r\n"});
    EXPECT_TRUE(app->DebugMode());
    app->ShowConsole(1);
    app->GetStatus();
    std::uint8_t out;
    app->GetOnStationMode(&out);
    app->ChannelF5Active();
    EXPECT_EQ(
        debug.Take(),
        (Lines{"zephcomms: ZEPHCShowConsole called.\r\n", "zephcomms: ZEPHCGetStatus called.\r\n",
               "zephcomms: ZEPHCGetOnStationMode called.\r\n", "zephcomms: ZEPHCChannelF5Active called.\r\n",
               "zephcomms: MMFChannelF5Active called.\r\n"}));

    // The flag was set when this call began, so its "called" line appears before the disable line.
    EXPECT_TRUE(app->SetDebugMode(256)); // only the low byte counts: off
    EXPECT_EQ(debug.Take(), (Lines{"zephcomms: ZEPHCSetDebugMode called.\r\n",
                                   "zephcomms: Extended debug output disabled.\r\n"}));
    app->ShowConsole(0);
    app->SetDebugMode(0);
    // ShowConsole(0) logs nothing once the flag is off, and SetDebugMode(0) logs only the disable
    // line.
    EXPECT_EQ(debug.Take(), Lines{"zephcomms: Extended debug output disabled.\r\n"});
}

TEST_F(CommsAppTest, EveryExportNamesItselfWhenDebugging) {
    Load();
    app->SetDebugMode(1);
    std::uint8_t b;
    std::int32_t i;
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"ZEPHCGetStatus", [&] { app->GetStatus(); }},
        {"ZEPHCShowConsole", [&] { app->ShowConsole(1); }},
        {"ZEPHCSetNewBitmap", [&] { app->SetNewBitmap(nullptr); }},
        {"ZEPHCSetConsolePosition", [&] { app->SetConsolePosition(1, 2); }},
        {"ZEPHCSetColorValue", [&] { app->SetColorValue(1, 2, 3, 4); }},
        {"ZEPHCSetVextaVersion", [&] { app->SetVextaVersion("1"); }},
        {"ZEPHCSetShowTimeString", [&] { app->SetShowTimeString(1); }},
        {"ZEPHCGetShowTimeString", [&] { app->GetShowTimeString(&b); }},
        {"ZEPHCGetZEPHCommsVersion", [&] { app->GetZEPHCommsVersion(); }},
        {"ZEPHCGetZEPHVersion", [&] { app->GetZEPHVersion(); }},
        {"ZEPHCSetPopupSpeed", [&] { app->SetPopupSpeed(1); }},
        {"ZEPHCGetPopupSpeed", [&] { app->GetPopupSpeed(&b); }},
        {"ZEPHCSetScanMode", [&] { app->SetScanMode(1); }},
        {"ZEPHCGetScanMode", [&] { app->GetScanMode(&i); }},
        {"ZEPHCSetAntiAliasingFailsafeMode", [&] { app->SetAntiAliasingFailsafeMode(1); }},
        {"ZEPHCGetAntiAliasingFailsafeMode", [&] { app->GetAntiAliasingFailsafeMode(&b); }},
        {"ZEPHCSetHeadlightMode", [&] { app->SetHeadlightMode(1); }},
        {"ZEPHCGetHeadlightMode", [&] { app->GetHeadlightMode(&b); }},
        {"ZEPHCGetOnStationMode", [&] { app->GetOnStationMode(&b); }},
        {"ZEPHCSetConsoleMode", [&] { app->SetConsoleMode(1); }},
        {"ZEPHCGetConsoleMode", [&] { app->GetConsoleMode(&i); }},
        {"ZEPHCChannelF5Active", [&] { app->ChannelF5Active(); }},
        {"ZEPHCSetDebugMode", [&] { app->SetDebugMode(1); }},
    };
    // 23 entries, one for each export in zephcomms_api.h, so an export dropped from this list
    // shows up here.
    ASSERT_EQ(calls.size(), 23u);
    for (const auto& [name, call] : calls) {
        debug.Take();
        call();
        ASSERT_FALSE(debug.lines.empty()) << name;
        EXPECT_EQ(debug.lines.front(), "zephcomms: " + name + " called.\r\n");
    }
}

// ---- picture hand-over -------------------------------------------------------------------------

class PictureTest : public CommsAppTest {
protected:
    // Each picture test starts loaded, with debug output on and the enable line already dropped.
    void SetUp() override {
        Load();
        app->SetDebugMode(1);
        debug.Take();
    }
    // Hands over a picture of this shape and returns the export's result.
    bool HandOver(int width, int height, int bitCount, std::uint32_t base = 0) {
        packer.next =
            MakePackedBitmap(width, height, bitCount, [=](int x, int y) { return Colour(x, y) + base; });
        return app->SetNewBitmap(kBitmap);
    }
    // Offset 1 is raised only once the picture has been written to the picture block.
    std::uint8_t& NewBitmap() { return Control()[1]; }
    std::vector<unsigned char> Expected(std::size_t blockSize) {
        // The block this packed bitmap should produce, zero-padded to the block's size.
        std::vector<unsigned char> block = testing::MakePictureBlock(packer.next);
        block.resize(blockSize, 0);
        return block;
    }
};

TEST_F(PictureTest, TheFirstPictureSetsTheBlockSizeAndRaisesNewBitmapAfterTheWrite) {
    // 513 by 257 at 32 bits is the first picture, so its packed size plus the file header becomes
    // the block size.
    ASSERT_TRUE(HandOver(513, 257, 32));
    EXPECT_EQ(packer.lastHandle, kBitmap);
    const std::size_t size = packer.next.size() + kFileHeaderSize;
    EXPECT_EQ(Picture(), Expected(size));
    EXPECT_EQ(app->PictureBlockSize(), std::int32_t(size));
    EXPECT_EQ(NewBitmap(), 1);
    EXPECT_EQ(debug.Take(), (Lines{"zephcomms: ZEPHCSetNewBitmap called.\r\n",
                                   "zephcomms: created/size of DATA MMF: " + std::to_string(size) + "\r\n",
                                   "zephcomms: data MMF view created.\r\n"}));
    const auto v = CheckPicture(Picture().data(), Picture().size());
    ASSERT_TRUE(v);
    // Column 512 is the last, so this also checks that rows are placed correctly at the far edge.
    EXPECT_EQ(PixelRgb(Picture().data(), *v, 512, 0), Colour(512, 0));
}

TEST_F(PictureTest, SameOrSmallerPicturesAreWrittenOverAndRaiseNewBitmapAgain) {
    ASSERT_TRUE(HandOver(513, 257, 32));
    const std::size_t size = Picture().size();
    // Same shape, then fewer bits per pixel, then a smaller shape, all into the block the first
    // picture sized.
    for (auto [width, height, bitCount] : {std::tuple{513, 257, 32}, {513, 257, 24}, {40, 20, 32}}) {
        SCOPED_TRACE(bitCount);
        NewBitmap() = 0; // the proxy took the previous one
        // The 0x010101 offset changes every pixel, so a picture left over from the first hand-over
        // would not match.
        ASSERT_TRUE(HandOver(width, height, bitCount, 0x010101));
        EXPECT_EQ(Picture(), Expected(size)); // the rest of the block is zero
        EXPECT_EQ(NewBitmap(), 1);
    }
}

TEST_F(PictureTest, ALargerPictureIsRefusedWithTwoLinesWhileTheExportSucceeds) {
    ASSERT_TRUE(HandOver(512, 256, 24));
    const std::vector<unsigned char> first = Picture();
    NewBitmap() = 0;
    debug.Take();
    // The export returns true, but the picture and the flag are unchanged, and the two lines give
    // the block size and the bitmap size.
    EXPECT_TRUE(HandOver(513, 257, 24));
    EXPECT_EQ(Picture(), first);
    EXPECT_EQ(NewBitmap(), 0);
    const std::size_t bigger = packer.next.size() + kFileHeaderSize;
    EXPECT_EQ(debug.Take(), (Lines{"zephcomms: ZEPHCSetNewBitmap called.\r\n",
                                   "zephcomms: MMF/bitmap size incompatible ERROR ***.\r\n",
                                   "zephcomms: DATA MMF: " + std::to_string(first.size()) +
                                       ", BM: " + std::to_string(bigger) + "\r\n"}));
}

TEST_F(PictureTest, AFailedConversionKeepsThePreviousPicture) {
    ASSERT_TRUE(HandOver(64, 32, 32));
    const std::vector<unsigned char> first = Picture();
    NewBitmap() = 0;
    packer.next.clear();
    EXPECT_FALSE(app->SetNewBitmap(kBitmap));
    // A null handle also returns false without reaching the packer, and the block keeps the
    // earlier picture.
    EXPECT_FALSE(app->SetNewBitmap(nullptr));
    EXPECT_EQ(Picture(), first);
    EXPECT_EQ(NewBitmap(), 0);
}

TEST_F(PictureTest, APictureBlockThatCannotBeMadeIsReportedAndRetried) {
    memory.failCreate.insert(kPictureBlockName);
    // Creation fails, yet the export returns true; only the flag at offset 1 and the error line
    // show the failure.
    EXPECT_TRUE(HandOver(64, 32, 32));
    EXPECT_EQ(NewBitmap(), 0);
    EXPECT_EQ(debug.Take().back(), "zephcomms: data MMF file ERROR ***.\r\n");

    // A block of an earlier run that the proxy still holds, smaller than this picture.
    memory.failCreate.clear();
    // A 100-byte block is smaller than the picture, so the library's view request fails.
    auto proxyHold = memory.Hold(kPictureBlockName, 100);
    EXPECT_TRUE(HandOver(64, 32, 32));
    EXPECT_EQ(NewBitmap(), 0);
    EXPECT_EQ(debug.Take().back(), "zephcomms: data MMF view ERROR ***.\r\n");
    // The library closes its own handle after the failed view, leaving only the proxy's.
    EXPECT_EQ(proxyHold->handles, 1); // ours was closed again
    memory.Release(kPictureBlockName);
    EXPECT_FALSE(memory.Exists(kPictureBlockName));

    // With the name gone, the next hand-over creates a block of the picture's own size.
    EXPECT_TRUE(HandOver(64, 32, 32));
    EXPECT_EQ(NewBitmap(), 1);
    EXPECT_EQ(Picture(), Expected(packer.next.size() + kFileHeaderSize));
}

TEST_F(PictureTest, ABiggerBlockLeftByAnEarlierRunTakesThePicture) {
    // A 1 MiB block left behind is large enough, so the library writes into it instead of failing.
    auto proxyHold = memory.Hold(kPictureBlockName, 1 << 20);
    std::fill(proxyHold->bytes.begin(), proxyHold->bytes.end(), 0x77);
    ASSERT_TRUE(HandOver(64, 32, 32));
    EXPECT_EQ(NewBitmap(), 1);
    // The leftover 0x77 bytes past the picture are not cleared here, so CheckPicture must accept
    // the picture from its headers alone.
    const auto v = CheckPicture(proxyHold->bytes.data(), proxyHold->bytes.size());
    ASSERT_TRUE(v);
    EXPECT_EQ(PixelRgb(proxyHold->bytes.data(), *v, 63, 31), Colour(63, 31));
}

} // namespace
} // namespace zeph
