// Fakes of the roid database's outside world: the download window shown by a script of the test,
// and data files kept in memory (seen by the fake file system too).
#pragma once

#include "core/tests/core_fakes.h"
#include "downloads/conversion_window.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vp::testing {

// The download window: `onShow` plays what happens while it is open (the workers run, the pilot
// closes it); when it returns the window closes, as the pilot's close box closes it.
struct FakeConversionWindow : ConversionWindowView {
    void ShowModal(TfmVextaConv& window) override {
        ++shown;
        captions.push_back(window.Caption.Text());
        window.FormCreate();
        window.FormShow();
        if (onShow)
            onShow(window);
        closedByItself.push_back(window.Closed());
        lastStatus = window.StatusText.Text();
        window.Close();
    }
    int shown = 0;
    std::vector<std::string> captions;
    std::vector<bool> closedByItself; // the window had closed itself when the script ended
    std::string lastStatus;           // its status text then
    std::function<void(TfmVextaConv&)> onShow;
};

// Data files in memory; the file system of the fakes sees them exist.
struct FakeDataFileWriter : DataFileWriter {
    explicit FakeDataFileWriter(FakeFileSystem& files) : files_(files) {}
    std::string ReplaceFileWhole(const std::string& path, std::string_view bytes) override {
        ++writes;
        if (!failure.empty())
            return failure;
        files_.files[path] = std::string(bytes);
        return {};
    }
    std::string failure; // the next writes fail with it
    int writes = 0;

private:
    FakeFileSystem& files_;
};

} // namespace vp::testing
