// depot_stock.exe end to end: this program plays the tray program's side of the add-on interface
// through the system registry (HostPlayer, polling every 200 ms as the host does) while the real
// add-on runs and downloads its inventory from the fixture web server (started around this
// program by with-fixtures). It checks registration, the walk sector -> station -> information
// with the position line typed, a chat search, the end when the host goes, and that a failed or
// short download leaves the stored inventory as it was.
#include "common/addon_protocol.h"
#include "common/win32/registry_win32.h"
#include "host_player.h"
#include "model/inventory.h"
#include "win32/main_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace ap = vp::addon;
using vp::testing::HostPlayer;

constexpr char kStore[] = "Software\\VextaPro\\Depot_Stock\\US";
constexpr char kInventoryPath[] = "/database/inventory/depot_stk.txt";
constexpr DWORD kHostPollMs = 200;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ProgramFolder() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

class DepotStockE2e : public ::testing::Test {
protected:
    void SetUp() override {
        fixtureDir_ = Env("VP_FIXTURE_DIR");
        const std::string port = Env("VP_FIXTURE_PORT");
        ASSERT_FALSE(fixtureDir_.empty() || port.empty()) << "run through testbed/httpfixture/with-fixtures";
        Faults({});
        // A clean interface and store; the add-on's primary server is the fixture.
        registry_.DeleteTree(ap::kInterfaceKey);
        registry_.DeleteTree(vp::depot::kDepotStockKey);
        registry_.Write(vp::depot::kDepotStockKey, vp::depot::kPrimaryServerValue,
                        "http://127.0.0.1:" + port);
    }
    void TearDown() override {
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 5000);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        Faults({});
    }

    void StartAddOn() {
        std::string command = ProgramFolder();
        command = '"' + command.append("depot_stock.exe") + '"';
        STARTUPINFOA si{};
        si.cb = sizeof si;
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   ProgramFolder().c_str(), &si, &process_))
            << "cannot start depot_stock.exe";
        ASSERT_TRUE(Within(20000, [] {
            return FindWindowA(vp::win32::kDepotWindowClass, "Depot_Stock") != nullptr;
        })) << "the add-on's window did not appear";
    }
    // Host polls every 200 ms until the condition holds; false after `timeoutMs`.
    bool Within(DWORD timeoutMs, const std::function<bool()>& condition, bool hostPolls = false) {
        const DWORD start = GetTickCount();
        for (;;) {
            if (hostPolls)
                host_.Poll();
            if (condition())
                return true;
            if (GetTickCount() - start > timeoutMs)
                return false;
            Sleep(hostPolls ? kHostPollMs : 50);
        }
    }
    // The host's polls until the add-on has published a new page.
    bool NextPage(DWORD timeoutMs = 5000) {
        const int before = host_.pages;
        return Within(
            timeoutMs, [&] { return host_.pages > before; }, true);
    }
    std::string Key(const std::string& command) {
        const std::string typed = host_.Key(command);
        EXPECT_TRUE(NextPage()) << "no page after " << command;
        return typed;
    }
    std::string Line(int n) const { return host_.lines[static_cast<std::size_t>(n - 1)]; }
    bool StoreHas(const std::string& station, const std::string& value, const std::string& text) {
        return registry_.ReadText(vp::SubKeyPath(kStore, station), value) == text;
    }
    // The host runs with region US; the add-on is started, registers and has its inventory.
    void StartWithInventory() {
        host_.Start("US");
        StartAddOn();
        ASSERT_TRUE(Within(
            10000, [&] { return !host_.registered.empty(); }, true))
            << "no registration";
        // The add-on moves the inventory in, then writes its time stamp: both are awaited.
        ASSERT_TRUE(Within(15000, [&] {
            return StoreHas("Alpha Core\\Rust Bucket", "Iron", "500,12") &&
                   !registry_.ReadText(kStore, "UpdateTimeStamp").empty();
        })) << "the first download was not stored";
    }
    // "Update Inventories ->" chosen on the preferences page: the add-on's top page follows once
    // the update has ended.
    void Update() {
        host_.Key(vp::addon::kDownLevel);
        ASSERT_TRUE(Within(
            25000, [&] { return host_.title == "(Setup: Cntrl ->)"; }, true))
            << "the update did not end";
    }
    // The fault table of the fixture servers, replaced whole.
    void Faults(const std::vector<std::string>& lines) const {
        std::ofstream f(fixtureDir_ + "\\faults", std::ios::binary | std::ios::trunc);
        for (const auto& line : lines)
            f << line << "\n";
    }
    std::vector<std::string> OriginLog() const {
        std::ifstream f(fixtureDir_ + "\\origin.log", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(f, line);)
            lines.push_back(line);
        return lines;
    }

    vp::win32::SystemRegistry registry_;
    HostPlayer host_{registry_};
    PROCESS_INFORMATION process_{};
    std::string fixtureDir_;
};

TEST_F(DepotStockE2e, RegistersWalksToThePositionSearchesAndEndsWithTheHost) {
    // Started before the host: it waits. The host's region is already published.
    registry_.Write(ap::kInterfaceKey, ap::kServer, "US");
    registry_.Write(ap::kInterfaceKey, ap::kVextaProStartUp, ap::kHostStopped);
    StartAddOn();
    ASSERT_TRUE(Within(15000, [&] { return StoreHas("Alpha Core\\Rust Bucket", "Iron", "500,12"); }))
        << "the host's region did not start the first download";
    EXPECT_TRUE(host_.Read(ap::kAppReg).empty()) << "no registration before the host runs";

    host_.Start("US");
    int polls = 0;
    ASSERT_TRUE(Within(
        5000, [&] { return ++polls && !host_.registered.empty(); }, true));
    EXPECT_LE(polls, 2) << "registered within two host polls";
    EXPECT_EQ(host_.registered, std::vector<std::string>{"Depot_Stock"});
    EXPECT_NE(host_.paths[0].find("depot_stock.exe"), std::string::npos) << host_.paths[0];

    host_.Open("Depot_Stock");
    ASSERT_TRUE(NextPage());
    EXPECT_EQ(host_.title, "(Setup: Cntrl ->)");
    EXPECT_EQ(Line(1), "Item Search:  All Items");
    EXPECT_EQ(Line(2), "Alpha Core");
    EXPECT_EQ(Line(3), "Beta Reach");
    EXPECT_TRUE(Within(
        2000, [&] { return host_.released; }, true))
        << "the top page releases";

    Key(ap::kDownList);
    EXPECT_EQ(host_.highlight, 2);
    Key(ap::kDownLevel);
    EXPECT_EQ(host_.title, "Depot_Stock/Alpha Core");
    EXPECT_EQ(Line(1), "Rust Bucket");
    Key(ap::kDownLevel);
    EXPECT_EQ(Line(1), "Station Information ->");
    Key(ap::kDownLevel);
    EXPECT_EQ(host_.title, "Rust Bucket");
    EXPECT_EQ(Line(1), "&/selvane  1200 -300 4500");
    EXPECT_EQ(Line(2), "Sector:   Alpha Core");
    EXPECT_EQ(Line(8), "Module1:  Hangar");
    EXPECT_EQ(host_.highlight, 1);
    EXPECT_EQ(Key(ap::kDownLevel), "/selvane  1200 -300 4500")
        << "what the down-level key types into the game";

    host_.Chat("//=wAt");
    ASSERT_TRUE(NextPage());
    EXPECT_EQ(host_.title, "Select item to find. (Lookup //=Item)");
    ASSERT_GE(host_.highlight, 1);
    EXPECT_EQ(Line(host_.highlight), "Water");
    EXPECT_TRUE(host_.Read(ap::kInput).empty()) << "the chat line is taken";

    host_.Stop();
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, 5000), WAIT_OBJECT_0)
        << "the add-on ends when the host goes";
    DWORD code = 1;
    GetExitCodeProcess(process_.hProcess, &code);
    EXPECT_EQ(code, 0u);

    const auto log = OriginLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].substr(0, log[0].find('\t')), std::string("GET ") + kInventoryPath + " HTTP/1.1");
    EXPECT_NE(log[0].find("\tVextaPro\t"), std::string::npos) << log[0];
}

TEST_F(DepotStockE2e, AFailedOrShortDownloadLeavesThePreviousInventory) {
    StartWithInventory();
    const std::string stamp = registry_.ReadText(kStore, "UpdateTimeStamp");
    ASSERT_FALSE(stamp.empty());
    host_.Open("Depot_Stock");
    ASSERT_TRUE(NextPage());
    for (const char* fault : {"500", "short"}) {
        SCOPED_TRACE(fault);
        Faults({std::string(kInventoryPath) + " " + fault});
        Key(ap::kCntrlDownLevel);
        ASSERT_EQ(host_.title, "Depot_Stock Preferences...");
        Key(ap::kDownList);
        ASSERT_EQ(host_.highlight, 2);
        Update();
        Key(ap::kCntrlDownLevel);
        EXPECT_EQ(Line(2), "Update Inventories -> Failed");
        Key(ap::kUpLevel);
        EXPECT_TRUE(StoreHas("Alpha Core\\Rust Bucket", "Iron", "500,12"));
        EXPECT_TRUE(StoreHas("Beta Reach\\Far Post", "Deuterium", "12,150"));
        EXPECT_EQ(registry_.ReadText(kStore, "UpdateTimeStamp"), stamp);
        EXPECT_FALSE(registry_.KeyExists("Software\\VextaPro\\Depot_Stock\\Staging"));
        EXPECT_EQ(Line(2), "Alpha Core") << "the stored sectors are still listed";
    }

    // The server well again: the next update replaces the inventory.
    Faults({});
    std::ofstream(fixtureDir_ + "\\site\\database\\inventory\\depot_stk.txt",
                  std::ios::binary | std::ios::trunc)
        << "\"New Post\",7,0,Gamma Rim,1,2,3,public,Ammo:1 Fuel:2 Rep:3\r\nTin,1,c2\r\n\r\n";
    Key(ap::kCntrlDownLevel);
    Key(ap::kDownList);
    Update();
    Key(ap::kCntrlDownLevel);
    EXPECT_EQ(Line(2), "Update Inventories -> Completed");
    EXPECT_TRUE(StoreHas("Gamma Rim\\New Post", "Tin", "1,2"));
    EXPECT_FALSE(registry_.KeyExists(vp::SubKeyPath(kStore, "Alpha Core")));

    ASSERT_TRUE(PostMessageA(FindWindowA(vp::win32::kDepotWindowClass, "Depot_Stock"), WM_CLOSE, 0, 0));
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, 5000), WAIT_OBJECT_0) << "closing the window ends it";
    host_.Poll();
    EXPECT_TRUE(host_.registered.empty()) << "and it unregisters";
}

} // namespace
