// Plays the host's side of the add-on interface on any registry: what the tray program does with
// the values on its start, on each 200 ms poll and on the pilot's keys and chat lines. Used by the
// unit tests (in-memory registry) and by the end-to-end tool that stands in for the tray program
// (system registry). It writes the names as the host does (`ActiveAddon`, `cursor`), which only
// work because value names fold case.
#pragma once

#include "common/addon_protocol.h"
#include "common/registry.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace vp::testing {

class HostPlayer {
public:
    explicit HostPlayer(Registry& registry) : r_(registry) {}

    // The host's start: the interface reset, its region published (empty = none).
    void Start(const std::string& server = "") {
        for (auto name : addon::kClearedAtHostStart)
            Write(std::string(name), "");
        Write(addon::kVextaProStartUp, addon::kHostRunning);
        Write(addon::kListHighLight, addon::kNoHighlight);
        if (!server.empty())
            Write(addon::kServer, server);
        registered.clear();
        paths.clear();
    }
    // The host's close.
    void Stop() { Write(addon::kVextaProStartUp, addon::kHostStopped); }

    // One poll: registration, unregistration, the page of the active add-on, its release.
    void Poll() {
        ++polls;
        const std::string appReg = Read(addon::kAppReg), appExe = Read(addon::kAppExe);
        const std::string appUnReg = Read(addon::kAppUnReg), active = Read("ActiveAddon");
        const std::string dataReady = Read(addon::kDataReady), release = Read(addon::kAddOnRelease);
        const std::string highlight = Read(addon::kListHighLight);
        if (!appReg.empty()) {
            if (std::find(registered.begin(), registered.end(), appReg) == registered.end()) {
                registered.push_back(appReg);
                paths.push_back(appExe);
                Write(addon::kAddOnRegList, addon::FormatRegList(registered));
            }
            Write(addon::kAppReg, "");
            Write(addon::kAppExe, "");
        }
        if (!appUnReg.empty()) {
            const auto it = std::find(registered.begin(), registered.end(), appUnReg);
            if (it != registered.end()) {
                paths.erase(paths.begin() + (it - registered.begin()));
                registered.erase(it);
            }
            if (appUnReg == active)
                Leave();
            Write(addon::kAddOnRegList, addon::FormatRegList(registered));
            Write(addon::kAppUnReg, "");
        }
        if (!active.empty() && dataReady == active) {
            title = Read(addon::kTitle);
            for (int n = 1; n <= addon::kPageLines; ++n)
                lines[static_cast<std::size_t>(n - 1)] = Read(addon::LineValueName(n));
            this->highlight = std::atoi(highlight.c_str());
            Write(addon::kDataReady, "");
            ++pages;
        }
        if (!active.empty() && release == active) {
            Write(addon::kAddOnRelease, "");
            released = true;
        }
    }

    // The pilot goes down on the add-on's name in the console's add-on list.
    void Open(const std::string& name) {
        Write("ActiveAddon", name);
        released = false;
    }
    // Back to the add-on list.
    void Leave() {
        Write("ActiveAddon", "");
        released = false;
    }
    // A console key on the add-on's page. With the add-on released, the up-level key leaves it.
    // Returns the text the down-level key types into the game's chat ("" for none).
    std::string Key(const std::string& command) {
        if (command == addon::kDownLevel || command == addon::kCntrlDownLevel)
            released = false;
        if (released && (command == addon::kUpLevel || command == addon::kCntrlUpLevel)) {
            Leave();
            return {};
        }
        Write("cursor", command);
        if (command != addon::kDownLevel)
            return {};
        const int n = highlight;
        const std::string line =
            n >= 1 && n <= addon::kPageLines ? lines[static_cast<std::size_t>(n - 1)] : "";
        return !line.empty() && line.front() == addon::kCommandLineMark ? line.substr(1, 256) : std::string();
    }
    // A chat line the pilot entered.
    void Chat(const std::string& line) { Write(addon::kInput, line); }

    std::string Read(const std::string& name) { return r_.ReadText(addon::kInterfaceKey, name); }
    void Write(const std::string& name, const std::string& text) {
        r_.Write(addon::kInterfaceKey, name, text);
    }

    std::vector<std::string> registered, paths;
    std::string title;
    std::array<std::string, addon::kPageLines> lines{};
    int highlight = 0;
    int pages = 0; // pages taken so far
    int polls = 0;
    bool released = false;

private:
    Registry& r_;
};

} // namespace vp::testing
