// The web pages' ports for tests: the URL list file in memory, and the "Define URL" dialog worked
// by a script of the pilot's steps.
#pragma once

#include "web/web_browser.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vp::testing {

struct MemoryUrlFiles : UrlFileStore {
    std::optional<std::string> Read(const std::string& path) override {
        const auto f = files.find(path);
        return f == files.end() ? std::nullopt : std::optional<std::string>(f->second);
    }
    std::string Replace(const std::string& path, const std::string& text) override {
        if (refuse)
            return "Access is denied.";
        files[path] = text;
        ++writes;
        return {};
    }
    std::map<std::string, std::string> files;
    bool refuse = false;
    int writes = 0;
};

// The dialog as the pilot works it: each step gets the model, types into the edit or presses a
// button; what it showed is kept.
struct ScriptedUrlDialogs : UrlDialogs {
    void ShowDefineUrl(TfrmURLcfg& d) override {
        captions.push_back(d.Caption);
        for (const auto& step : script) {
            if (d.Closed)
                break;
            shown.push_back(d.lblURLName + "|" + d.edtURL);
            step(d);
        }
    }
    std::vector<std::function<void(TfrmURLcfg&)>> script;
    std::vector<std::string> captions, shown;
};

} // namespace vp::testing
