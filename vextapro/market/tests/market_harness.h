// The market feed made of fakes: the core's, an HTTP client with a table of replies, the console
// page operations recorded as the console would hold them, and the window's status text, tray
// hint and status reset recorded.
#pragma once

#include "core/console_pages.h"
#include "core/tests/core_fakes.h"
#include "fake_http_get.h"
#include "market/market_feed.h"

#include <string>
#include <vector>

namespace vp::testing {

// The page as the console holds it after the page operations: the core's recording console.
using RecordingConsole = FakeConsolePages;

inline constexpr char kInventoryUrl[] = "http://market.test/database/inventory/inventory.txt";

// A body as the market server publishes it: the 48-character header, then one CR LF record per
// sector, type and item (Q 100 + item, c 1000 + sector).
inline std::string InventoryBody(const std::vector<std::string>& sectors,
                                 const std::vector<std::string>& types, int items) {
    std::string body = "KLEM market inventory export, Aug 17 2002 12:00\r\n";
    body.resize(48, ' ');
    for (std::size_t s = 0; s < sectors.size(); ++s)
        for (const std::string& type : types)
            for (int i = 1; i <= items; ++i)
                body += "\n" + sectors[s] + "," + type + "," + type + " item " + std::to_string(i) + "," +
                        std::to_string(100 + i) + "," + std::to_string(1000 + s) + "\r";
    return body;
}
inline std::string FixtureBody() {
    return InventoryBody({"Alpha Core", "Beta Reach", "Coral Deep"}, {"Ore", "Fuel"}, 3);
}

struct MarketHarness : CoreHarness {
    FakeHttpGet http;
    RecordingConsole console;
    std::vector<std::string> statuses, hints;
    int statusResets = 0;
    ProxyConfig proxy;
    MarketFeed market{core,
                      {http},
                      console,
                      {.setStatusText = [this](std::string_view t) { statuses.emplace_back(t); },
                       .setTrayHintStatus = [this](std::string_view t) { hints.emplace_back(t); },
                       .startStatusReset = [this] { ++statusResets; },
                       .proxy = [this] { return proxy; }}};

    MarketHarness() {
        ini.Set("Setup", "USKLEMURL", kInventoryUrl);
        http.Serve(kInventoryUrl, FixtureBody());
        files.dirs.insert("C:\\Vexta\\Log\\");
        core.Log.LogEnabled = true;
    }
    // The settings loaded as the start loads them; with `enabled` "Enable Updates" is ticked.
    MarketHarness& Start(bool enabled) {
        ini.Set("Setup", "MarketEnable", enabled ? "1" : "0");
        market.Load(core.ini);
        return *this;
    }
    std::string LastStatus() const { return statuses.empty() ? "" : statuses.back(); }
    bool Said(const std::string& text) const {
        for (const auto& s : statuses)
            if (s == text)
                return true;
        return false;
    }
    // The lines of the command log so far (without their time stamps).
    std::vector<std::string> Logged() const {
        std::vector<std::string> out;
        for (const auto& line : core.Log.lbLogFile.Items())
            out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
};

} // namespace vp::testing
