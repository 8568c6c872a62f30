// The scanner's Windows adapters: the screen read with GDI, one rectangle at a time; the alarm
// sound played from memory with PlaySound; the open dialog of the sound file.
#pragma once

#include "scanner/alarm_sound.h"
#include "scanner/screen_capture.h"

#include "core/win32/dialogs.h"
#include "core/win32/top_down_bitmap.h"

#include <windows.h>

#include <string>
#include <vector>

namespace vp::win32 {

// Copies the asked rectangle of the screen (and never more) into a 32-bit picture of its size,
// kept between scans so that a scan allocates nothing.
class GdiScreenCapture final : public ScreenCapture {
public:
    GdiScreenCapture() = default;
    ~GdiScreenCapture() override;
    GdiScreenCapture(const GdiScreenCapture&) = delete;
    GdiScreenCapture& operator=(const GdiScreenCapture&) = delete;

    ScreenSize PrimaryScreenSize() override;
    void Capture(const RadarRect& rect, RadarPicture& image) override;

private:
    // The memory picture for a width x height copy; false when it cannot be made.
    bool Prepare(HDC screen, int width, int height);
    void Free();

    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    const std::uint32_t* bits_ = nullptr;
    int width_ = 0, height_ = 0;
};

// The WAV file is read into memory when it is loaded and played from there.
class WaveAlarmSound final : public AlarmSound {
public:
    WaveAlarmSound() = default;
    ~WaveAlarmSound() override;
    WaveAlarmSound(const WaveAlarmSound&) = delete;
    WaveAlarmSound& operator=(const WaveAlarmSound&) = delete;

    void Load(const std::string& path) override;
    void Play() override;

private:
    std::vector<char> wave_;
};

class Win32ScannerDialogs final : public ScannerDialogs, public DialogOwner {
public:
    std::optional<std::string> PickAlarmSound(const std::string& initialDir) override;
};

} // namespace vp::win32
