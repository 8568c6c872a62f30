// The add-on host in the main window: the creation resets the add-on interface, the poll timer
// runs from then on, and what an add-on asks of the console reaches the overlay's console and the
// Console tab.
#include "form/tests/form_harness.h"

#include "common/addon_protocol.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

namespace ap = addon;
using testing::FormHarness;

struct AddOnsInTheForm : ::testing::Test {
    void Set(std::string_view name, std::string_view text) {
        h.addOns.registry.Write(ap::kInterfaceKey, name, text);
    }
    FormHarness h;
};

TEST_F(AddOnsInTheForm, TheCreationResetsTheInterfaceAndThePollFollows) {
    Set(ap::kAppReg, "Stale");
    Set(ap::kActiveAddOn, "Stale");
    TForm1& f = h.Start();
    EXPECT_EQ(h.addOns.values[ap::kVextaProStartUp], "1");
    EXPECT_EQ(h.addOns.values[ap::kAppReg], "");
    EXPECT_EQ(h.addOns.values[ap::kActiveAddOn], "");

    Set(ap::kAppExe, "C:\\AddOns\\probe.exe");
    Set(ap::kAppReg, "Probe");
    h.clock.Advance(200);
    EXPECT_EQ(f.AddOns.clbAddOns.Items(), std::vector<std::string>{"Probe"});
    EXPECT_EQ(h.addOns.values[ap::kAddOnRegList], "Probe,");
}

TEST_F(AddOnsInTheForm, APopUpShowsItsPageOnTheConsoleAndWideSwitchesTheConsoleTabsBox) {
    TForm1& f = h.Start();
    Set(ap::kRequestWide, "ON");
    Set(ap::kRequestPopUp, "Probe");
    h.clock.Advance(200);
    EXPECT_TRUE(f.Overlay.cbWideConsole.Checked());
    EXPECT_TRUE(f.Overlay.Console.Shown);
    EXPECT_EQ(h.overlay.CallsOf("ShowConsole").back(), "ShowConsole(1)");

    Set(ap::kTitle, "Probe's page");
    Set("Line1", "&/selvane 1 2 3");
    Set(ap::kListHighLight, "1");
    Set(ap::kDataReady, "Probe");
    const auto pictures = h.overlay.bitmaps.size();
    h.clock.Advance(200);
    EXPECT_EQ(f.Overlay.Console.Page.Title, "Probe's page");
    EXPECT_EQ(f.Overlay.Console.Page.Lines[0], "\x05/selvane 1 2 3");
    EXPECT_EQ(f.Overlay.Console.Page.SelectedLine, 0);
    EXPECT_GT(h.overlay.bitmaps.size(), pictures) << "the page was handed to the overlay";

    Set(ap::kRequestPopOff, "Probe");
    h.clock.Advance(200);
    EXPECT_FALSE(f.Overlay.Console.Shown);
}

TEST_F(AddOnsInTheForm, AnAddOnPageKeepsTheConsoleAtItsTop) {
    TForm1& f = h.Start();
    Set(ap::kAppReg, "Probe");
    h.clock.Advance(200);
    ASSERT_TRUE(f.AddOns.OpenAddOnPage(0));
    EXPECT_TRUE(f.Overlay.Console.AddOnActive);
    Set(ap::kListHighLight, "12");
    Set(ap::kDataReady, "Probe");
    h.clock.Advance(200);
    EXPECT_EQ(f.Overlay.Console.Page.SelectedLine, 11);
    EXPECT_EQ(f.Overlay.Console.Page.FirstVisibleLine, 0);
    f.AddOns.LeaveAddOnPage();
    EXPECT_FALSE(f.Overlay.Console.AddOnActive);
}

} // namespace
} // namespace vp
