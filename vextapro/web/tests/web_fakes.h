// The web pages' ports for tests: the URL list file in memory, the "Define URL" dialog worked
// by a script of the pilot's steps, and a browser control that the test finishes or fails.
#pragma once

#include "web/web_browser.h"

#include <array>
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

// The browser control: missing unless `present`; a page loaded completes or fails when the test
// says (Finish); drawn as a picture of one colour, or not at all with `drawFails`.
struct FakeBrowserControl : BrowserControl {
    struct LoadCall {
        std::string address, document;
        int width;
    };
    bool Load(const std::string& address, const std::string& document, int width,
              std::function<void(bool)> done) override {
        loads.push_back({address, document, width});
        if (!present)
            return false;
        done_ = std::move(done);
        return true;
    }
    // The page loaded last completes (true) or fails (false), as the control reports it.
    void Finish(bool complete) {
        auto done = std::move(done_);
        done_ = nullptr;
        if (done)
            done(complete);
    }
    bool Waiting() const { return static_cast<bool>(done_); }
    PageExtent Extent() override { return extent; }
    bool Draw(int x, int y, int width, int height, PagePixels& picture) override {
        draws.push_back({x, y, width, height});
        if (drawFails)
            return false;
        picture.width = width;
        picture.height = height;
        picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color);
        return true;
    }
    void Stop() override {
        ++stops;
        done_ = nullptr;
    }

    bool present = false;
    bool drawFails = false;
    PageExtent extent{kPageWidth, 1000};
    std::uint32_t color = 0x336699;
    std::vector<LoadCall> loads;
    std::vector<std::array<int, 4>> draws; // x, y, width, height
    int stops = 0;

private:
    std::function<void(bool)> done_;
};

} // namespace vp::testing
