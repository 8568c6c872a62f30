// TForm1 wired to fakes, as the tests' fixture, and the window as the model sees it.
#pragma once

#include "chat/tests/chat_fakes.h"
#include "core/tests/core_fakes.h"
#include "downloads/tests/downloads_fakes.h"
#include "fake_http_get.h"
#include "data/tests/data_fakes.h"
#include "form/main_form.h"
#include "hook/tests/hook_fakes.h"
#include "macros/tests/macros_fakes.h"
#include "overlay/tests/overlay_fakes.h"
#include "scanner/tests/scanner_fakes.h"
#include "setup/tests/setup_fakes.h"
#include "web/tests/web_fakes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vp::testing {

// The window as the model sees it. A close request runs the model's close at once; a destroyed
// window takes no more requests.
class FakeView : public FormView {
public:
    void SetWindowHeight(int height) override { windowHeight = height; }
    void ShowNormal() override { visible = true; }
    void HideWindow() override { visible = false; }
    void RequestClose() override {
        if (form && !destroyed)
            form->CloseRequested();
    }
    void DestroyWindow() override { destroyed = true; }
    void Focus(const Control& control) override { focused = &control; }
    std::uintptr_t WindowHandle() const override { return handle; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void FlashWindow(unsigned periodMs) override { flashes.push_back(periodMs); }
    bool Confirm(const std::string& text) override {
        questions.push_back(text);
        return confirmAnswer;
    }
    void ShowAbout(const AboutInfo& about) override { abouts.push_back(about); }
    void ShowHistory() override { ++histories; }

    TForm1* form = nullptr;
    std::uintptr_t handle = 0x00020A3C;
    bool destroyed = false;
    bool visible = true;
    int windowHeight = 0;
    const Control* focused = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    bool confirmAnswer = true;
    std::vector<unsigned> flashes;
    std::vector<AboutInfo> abouts;
    int histories = 0;
};

// A TForm1 wired to fakes: the program lives in C:\Vexta\.
struct FormHarness : CoreFakes {
    FakeView view;
    FakeOverlayLink overlay;
    RecordingCanvas canvas;
    FakeConsoleDialogs consoleDialogs;
    FakeHookLibrary hook;
    FakeSharedBlocks blocks;
    FakeScreenPhoto photo;
    FakeSetupDialogs setupDialogs;
    FakeKeyTranslation keyTranslation;
    FakeHttpGet http;
    FakeConversionWindow conversionWindow;
    FakeDataFileWriter dataFileWriter{files};
    FakeScreen screen;
    FakeAlarmSound alarm;
    FakeScannerDialogs scannerDialogs;
    FakeDataFiles dataFiles;
    QueuedGuiThread gui;
    RecordingMacroDialogs macroDialogs;
    MemoryUrlFiles urlFiles;
    ScriptedUrlDialogs urlDialogs;
    FakeBrowserControl browserControl;
    std::unique_ptr<TForm1> form;
    // The settings file the form uses: the in-memory one unless a test sets another.
    ProfileStore* profile = &ini;
    std::string exePath = kExe;

    static constexpr char kExe[] = "C:\\Vexta\\vextapro.exe";

    FormHarness() {
        files.files[kExe] = "";
        urlFiles.files["C:\\Vexta\\VXTP_URL.dat"] = ""; // an empty URL list: its start logs nothing
    }
    // Constructs the form and runs its creation sequence and first show, as the program does.
    TForm1& Start() {
        VersionValues version{3, 11, 3, "Copyright (C) The Vexta Pro developers", "Vexta Pro"};
        const FormServices services{
            .core = Services(*profile),
            .console = {.overlay = overlay, .consolePicture = canvas, .consoleDialogs = consoleDialogs},
            .hook = {.hookLibrary = hook, .blocks = blocks, .screenPhoto = photo, .sound = photo},
            .setupDialogs = setupDialogs,
            .chat = {.keyTranslation = keyTranslation},
            .downloads = {.http = http, .window = conversionWindow, .files = dataFileWriter},
            .market = {.http = http},
            .scanner = {.screen = screen, .sound = alarm, .dialogs = scannerDialogs},
            .data = {.files = dataFiles, .gui = gui},
            .macroDialogs = macroDialogs,
            .web = {.http = http, .dialogs = urlDialogs, .urlFile = urlFiles, .control = browserControl}};
        form = std::make_unique<TForm1>(services, view, ProgramInfo{exePath, version});
        view.form = form.get();
        form->FormCreate();
        form->FormShow();
        return *form;
    }
};

} // namespace vp::testing
