// The host with the add-on that ships with it: depot_stock's own side of the interface (its model,
// as its program runs it) and the host poll the same in-memory registry, each every 200 ms. The
// add-on registers within two host polls, the pilot walks its pages from the console keys down to
// a station's position, whose command line the down-level key types into the game, and each side
// sees the other go.
#include "addon_fakes.h"

#include "model/inventory.h"
#include "model/main_form.h"

#include "common/addon_protocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vp {
namespace {

namespace ap = addon;

// The download the add-on starts, answered when the test says so.
struct HeldDownload : depot::InventoryDownload {
    void Start(const HttpRequest& request) override { pending = request; }
    void Cancel() override {}
    std::optional<HttpRequest> pending;
};

struct QuietDesktop : depot::Desktop {
    std::string ShortDate() override { return "15.3.2004"; }
    std::string LongTime() override { return "21:07:33"; }
    void Beep() override {}
};

struct AddOnWindow : depot::FormView {
    void Changed(depot::Part) override {}
    void Terminate() override { ended = true; }
    bool ended = false;
};

const std::string kInventory =
    "\"Rust Bucket\",x,2,Alpha Core,1200,-300,4500,public,Ammo:10 Fuel:20 Rep:30\r\n"
    "Hangar\r\nRefinery\r\nIron,500,c12\r\nWater,40,3\r\n\r\n"
    "\"Far Post\",x,0,Beta Reach,1,2,3,guild,Ammo:1 Fuel:2 Rep:3\r\n"
    "Deuterium,12,150\r\n\r\n";

struct HostAndDepotStock : ::testing::Test, testing::HostHarness {
    HostAndDepotStock() {
        // The host's start: its market region published, the tab's box ticked by the settings.
        Set(ap::kServer, "US");
        addOn = std::make_unique<depot::TForm1>(
            depot::Services{addOns.registry, download, desktop, window},
            depot::ProgramInfo{"C:\\AddOns\\depot_stock.exe", 1, 5, 12, "Depot Stock", "(c)", "1.2.2004"});
        addOn->FormCreate();
    }
    // 200 ms: the add-on's poll, then the host's.
    void Step() {
        addOn->Timer1Timer();
        Tick();
    }
    // A console key: what the host does with it, then the steps until the add-on's answer is shown.
    void Key(ConsoleKey key, bool ctrl = false) {
        ASSERT_TRUE(host.ForwardKey(key, false, ctrl));
        const int before = console.redraws;
        for (int i = 0; i < 3 && console.redraws == before; ++i)
            Step();
        ASSERT_GT(console.redraws, before) << "no page after the key";
    }

    HeldDownload download;
    QuietDesktop desktop;
    AddOnWindow window;
    std::unique_ptr<depot::TForm1> addOn;
};

TEST_F(HostAndDepotStock, RegistersWithinTwoPollsAndThePilotTypesAStationsPosition) {
    // The host's published region started the add-on's download; the inventory arrives.
    ASSERT_TRUE(download.pending);
    EXPECT_EQ(download.pending->url, std::string(depot::kDefaultPrimaryServer) + depot::kInventoryPath);
    addOn->DownloadFinished({true, 200, kInventory, ""});

    int polls = 0;
    while (host.clbAddOns.Count() == 0 && polls < 5) {
        Step();
        ++polls;
    }
    EXPECT_LE(polls, 2) << "registered within two polls";
    ASSERT_EQ(host.clbAddOns.Items(), std::vector<std::string>{"Depot_Stock"});
    EXPECT_EQ(host.AddOnPaths(), std::vector<std::string>{"C:\\AddOns\\depot_stock.exe"});
    EXPECT_EQ(Value(ap::kAddOnRegList), "Depot_Stock,");

    // "Software Addon Modules", then down on the add-on's name.
    menu.mode = kAddOnMenuMode;
    menu.level = 1;
    ASSERT_TRUE(host.ShowAddOnMenuPage(1, 0, "Software Addon Modules"));
    console.shown = true;
    menu.level = 2;
    ASSERT_TRUE(host.ShowAddOnMenuPage(2, 0, "Software Addon Modules"));
    const int listRedraws = console.redraws;
    Step();
    EXPECT_EQ(console.redraws, listRedraws + 1) << "the add-on's top page one poll later";
    EXPECT_EQ(console.title, "(Setup: Cntrl ->)");
    EXPECT_EQ(console.Texts()[0], "Item Search:  All Items");
    EXPECT_EQ(console.Texts()[1], "Alpha Core");
    EXPECT_EQ(console.Texts()[2], "Beta Reach");
    EXPECT_EQ(console.selection, 0);
    Step();
    EXPECT_TRUE(host.AddOnReleased()) << "its top page releases";

    Key(ConsoleKey::DownList);
    EXPECT_EQ(console.selection, 1);
    Key(ConsoleKey::DownLevel); // sector -> its stations
    EXPECT_EQ(console.title, "Depot_Stock/Alpha Core");
    EXPECT_EQ(console.Texts()[0], "Rust Bucket");
    EXPECT_FALSE(host.AddOnReleased());
    Key(ConsoleKey::DownLevel); // station -> its menu
    EXPECT_EQ(console.Texts()[0], "Station Information ->");
    Key(ConsoleKey::DownLevel); // -> the station's information
    EXPECT_EQ(console.title, "Rust Bucket");
    EXPECT_EQ(console.Texts()[0], "/selvane  1200 -300 4500") << "shown without its mark";
    EXPECT_EQ(console.Texts()[1], "Sector:   Alpha Core");
    EXPECT_EQ(console.selection, 0);

    chat.lines.clear();
    ASSERT_TRUE(host.ForwardKey(ConsoleKey::DownLevel, false, false));
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0].text, "/selvane  1200 -300 4500");
    EXPECT_EQ(chat.lines[0].channel, 5);
    Step();

    // Back up to the top page; the first up-level key there after the release is the menu's.
    for (int i = 0; i < 3; ++i)
        Key(ConsoleKey::UpLevel);
    EXPECT_EQ(console.title, "(Setup: Cntrl ->)");
    Step();
    ASSERT_TRUE(host.AddOnReleased());
    EXPECT_FALSE(host.ForwardKey(ConsoleKey::UpLevel, false, false));

    // The add-on closes: it releases and unregisters; the host lets its page go.
    ASSERT_TRUE(addOn->FormCloseQuery());
    addOn->FormClose();
    Step();
    EXPECT_EQ(host.clbAddOns.Count(), 0u);
    EXPECT_EQ(Value(ap::kAddOnRegList), "");
    EXPECT_EQ(menu.calls, std::vector<std::string>{"resetMenu"});
    EXPECT_FALSE(host.AddOnPageActive());
}

TEST_F(HostAndDepotStock, APopUpShowsTheAddOnsPageAndTheAddOnEndsWithTheHost) {
    addOn->DownloadFinished({true, 200, kInventory, ""});
    Step();
    Step();
    ASSERT_EQ(host.clbAddOns.Count(), 1u);

    // depot_stock asks for no pop-up itself; one written for it opens the console on its page.
    Set(ap::kRequestPopUp, "Depot_Stock");
    Step();
    EXPECT_TRUE(console.shown);
    for (int i = 0; i < 3 && console.title.empty(); ++i)
        Step();
    EXPECT_EQ(console.title, "(Setup: Cntrl ->)");
    Set(ap::kRequestPopOff, "Depot_Stock");
    Step();
    EXPECT_FALSE(console.shown);
    EXPECT_EQ(Value(ap::kActiveAddOn), "");

    host.FormClose();
    addOn->Timer1Timer();
    EXPECT_TRUE(window.ended) << "the add-on ends when the host goes";
}

} // namespace
} // namespace vp
