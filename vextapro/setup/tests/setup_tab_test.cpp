// The Setup tab on its own: the proxy ("Use", the dialog "Vexta Proxy Settings", what the add-ons
// are told).
#include "core/tests/core_fakes.h"
#include "setup/setup_tab.h"
#include "setup/tests/setup_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vp {
namespace {

// The Setup tab made of fakes, its settings loaded as the creation sequence loads them.
struct SetupHarness : testing::CoreHarness {
    testing::FakeSetupDialogs dialogs;
    SetupTab Setup{core, dialogs, {}};
    SetupHarness& Start() {
        Setup.Load(core.ini);
        return *this;
    }
};

TEST(Proxy, TheLoadAppliesAndPublishesTheStoredProxyOnlyWhenUsed) {
    {
        SetupHarness h;
        h.ini.Set("Setup", "ProxyEnabled", "1");
        h.ini.Set("Setup", "ProxyURL", "proxy.local");
        h.ini.Set("Setup", "ProxyPort", "8080");
        SetupHarness& f = h.Start();
        EXPECT_EQ(f.Setup.Proxy, (ProxyConfig{"proxy.local", 8080}));
        EXPECT_EQ(h.addOns.values["ProxyURL"], "proxy.local");
        EXPECT_EQ(h.addOns.values["ProxyPort"], "8080");
    }
    {
        SetupHarness h;
        h.ini.Set("Setup", "ProxyURL", "proxy.local");
        h.ini.Set("Setup", "ProxyPort", "8080");
        SetupHarness& f = h.Start();
        EXPECT_EQ(f.Setup.Proxy, ProxyConfig{});
        EXPECT_EQ(h.addOns.values["ProxyURL"], "");
        EXPECT_EQ(h.addOns.values["ProxyPort"], "0");
    }
}

TEST(Proxy, CheckingUseWithNoStoredHostClearsAndPublishesNoProxy) {
    SetupHarness h;
    h.ini.Set("Setup", "ProxyPort", "3128");
    SetupHarness& f = h.Start();
    h.addOns.writes.clear();
    f.Setup.chkProxyEnabled.SetChecked(true);
    EXPECT_EQ(f.Setup.Proxy, ProxyConfig{});
    const std::vector<std::pair<std::string, std::string>> expected = {{"ProxyURL", ""}, {"ProxyPort", "0"}};
    EXPECT_EQ(h.addOns.writes, expected);
}

TEST(Proxy, DialogShowsStoredValuesSavesAndAppliesEvenWhenNotUsed) {
    SetupHarness h;
    h.ini.Set("Setup", "ProxyURL", "old.host");
    h.ini.Set("Setup", "ProxyPort", "81");
    SetupHarness& f = h.Start();
    h.addOns.writes.clear();
    h.dialogs.onProxyDialog = [](TfrmProxy& d) {
        d.FormShow();
        EXPECT_EQ(d.eProxyName.Text(), "old.host");
        EXPECT_EQ(d.meProxyPort.Text(), "81");
        d.eProxyName.SetText("new.host");
        d.meProxyPort.SetText("9");
        d.bClearClick(); // restores the stored values
        EXPECT_EQ(d.eProxyName.Text(), "old.host");
        d.eProxyName.SetText("new.host");
        d.meProxyPort.SetText("3128");
        d.bSaveClick();
        EXPECT_TRUE(d.Done);
    };
    f.Setup.bProxySet.Click();
    EXPECT_FALSE(f.Setup.chkProxyEnabled.Checked());
    EXPECT_EQ(h.dialogs.proxyDialogs, 1);
    EXPECT_EQ(f.Setup.Proxy, (ProxyConfig{"new.host", 3128}));
    EXPECT_EQ(h.ini.Get("Setup", "ProxyURL"), "new.host");
    EXPECT_EQ(h.ini.Get("Setup", "ProxyPort"), "3128");
    EXPECT_TRUE(h.addOns.writes.empty()); // the dialog does not publish

    // The next toggle of "Use" goes back to what the box says.
    f.Setup.chkProxyEnabled.SetChecked(true);
    f.Setup.chkProxyEnabled.SetChecked(false);
    EXPECT_EQ(f.Setup.Proxy, ProxyConfig{});
}

TEST(Proxy, APortThatIsNoNumberClosesTheDialogWithAnErrorAndChangesNothing) {
    SetupHarness h;
    SetupHarness& f = h.Start();
    h.ini.writes.clear();
    std::string error;
    h.dialogs.onProxyDialog = [&error](TfrmProxy& d) {
        d.FormShow();
        d.eProxyName.SetText("new.host");
        d.meProxyPort.SetText("");
        try {
            d.bSaveClick();
        } catch (const VpError& e) {
            error = e.what();
        }
        EXPECT_TRUE(d.Done);
    };
    f.Setup.bProxySet.Click();
    EXPECT_EQ(h.dialogs.proxyDialogs, 1);
    EXPECT_EQ(error, "'' is not a valid integer value"); // the save was refused, as the dialog showed
    EXPECT_TRUE(h.ini.writes.empty());
    EXPECT_EQ(f.Setup.Proxy, ProxyConfig{});
}

} // namespace
} // namespace vp
