// The Setup tab's dialogs, scripted: the game's path chosen, the proxy dialog driven by the test.
#pragma once

#include "setup/setup_tab.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vp::testing {

struct FakeSetupDialogs : SetupDialogs {
    std::optional<std::string> ChooseGamePath(const std::string& initialDir,
                                              const std::string& fileName) override {
        pathDialogs.emplace_back(initialDir, fileName);
        return chosenPath;
    }
    void ShowProxyDialog(TfrmProxy& dialog) override {
        ++proxyDialogs;
        if (onProxyDialog)
            onProxyDialog(dialog);
    }
    std::vector<std::pair<std::string, std::string>> pathDialogs;
    std::optional<std::string> chosenPath;
    int proxyDialogs = 0;
    std::function<void(TfrmProxy&)> onProxyDialog;
};

} // namespace vp::testing
