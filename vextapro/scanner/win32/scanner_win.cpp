/*
 * Implements the scanner's Windows adapters: a GDI screen copy, a WAV alarm played from memory,
 * and the open dialog for the sound file. GdiScreenCapture keeps a memory DC with a 32-bit DIB
 * section selected into it between captures. Prepare rebuilds that DC only when the size changes,
 * Capture copies the screen rectangle into it and then into the RadarPicture, and Free restores
 * and releases the GDI objects. WaveAlarmSound reads the whole file, checks its RIFF/WAVE header
 * and keeps the bytes for PlaySoundA. It stops any playback before those bytes are replaced or
 * destroyed.
 */
#include "scanner_win.h"

#include "core/error.h"
#include "core/win32/system_services.h"

#include <mmsystem.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace vp::win32 {

namespace {

// Keeps only the low three bytes, so a captured pixel compares equal to values like 0xFF00FF
// whatever the unused top byte holds.
constexpr RadarPixel kRgbMask = 0x00FFFFFF;
// A WAV file: "RIFF", its length, "WAVE", then its chunks.
constexpr std::size_t kWaveHeaderSize = 12;

// The screen's device context for the time of one copy.
class ScreenDc {
public:
    // GetDC(nullptr) gives the DC of the whole screen, or null; Capture checks for null before
    // using it.
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() {
        if (dc_)
            ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

[[noreturn]] void ScreenFailure(const char* step) {
    // The message names the failed step, for example "Cannot read the screen (copy): ", followed
    // by the system's text for the last error.
    throw VpError(std::string("Cannot read the screen (") + step + "): " + SystemErrorText(GetLastError()));
}

} // namespace

// ---- The screen ------------------------------------------------------------------------------------

GdiScreenCapture::~GdiScreenCapture() {
    Free();
}

void GdiScreenCapture::Free() {
    // The original bitmap is put back before bitmap_ is deleted, because a bitmap still selected
    // into a DC should not be deleted.
    if (memory_ && oldBitmap_)
        SelectObject(memory_, oldBitmap_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (memory_)
        DeleteDC(memory_);
    // Resetting every field makes a second Free a no-op, for example the destructor after a failed
    // Prepare, and makes Prepare's size check rebuild the picture.
    memory_ = nullptr;
    bitmap_ = nullptr;
    oldBitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

ScreenSize GdiScreenCapture::PrimaryScreenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool GdiScreenCapture::Prepare(HDC screen, int width, int height) {
    // A repeated size reuses the existing picture: a 150 x 75 capture followed by another 150 x 75
    // allocates nothing, while a following 20 x 20 capture rebuilds it.
    if (bitmap_ && width == width_ && height == height_)
        return true;
    Free();
    memory_ = CreateCompatibleDC(screen);
    if (!memory_)
        return false;
    BITMAPINFO info = TopDownRgb32(width, height);
    void* bits = nullptr;
    // The bits belong to the DIB section and stay valid until Free deletes bitmap_; bits_ must not
    // be used after that.
    bitmap_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_ || !bits) {
        Free();
        return false;
    }
    // SelectObject returns the bitmap that was selected before, and Free needs it to restore the
    // DC.
    oldBitmap_ = SelectObject(memory_, bitmap_);
    bits_ = static_cast<const std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
    return true;
}

void GdiScreenCapture::Capture(const RadarRect& rect, RadarPicture& image) {
    const int w = rect.Width(), h = rect.Height();
    // For example {10, 10, 10, 50} has a width of 0 and is rejected before any GDI call.
    if (w <= 0 || h <= 0)
        throw VpError("Cannot read the screen: the radar's rectangle is empty");
    ScreenDc screen;
    if (!screen.get())
        ScreenFailure("screen");
    if (!Prepare(screen.get(), w, h))
        ScreenFailure("picture");
    // CAPTUREBLT includes layered windows in the copy, so the picture matches what the screen
    // shows.
    if (!BitBlt(memory_, 0, 0, w, h, screen.get(), rect.left, rect.top, SRCCOPY | CAPTUREBLT))
        ScreenFailure("copy");
    // GDI may batch its drawing, so this flush must come before the DIB's bits are read directly.
    GdiFlush();
    image.Resize(w, h);
    // 0x00RRGGBB, as the 32-bit rows hold blue, green, red and an unused byte.
    const std::size_t n = image.pixels.size();
    // 32-bit top-down rows have no padding, so index i = y * w + x is the same in the DIB and in
    // the picture.
    for (std::size_t i = 0; i < n; ++i)
        image.pixels[i] = bits_[i] & kRgbMask;
}

// ---- The alarm ---------------------------------------------------------------------------------------

WaveAlarmSound::~WaveAlarmSound() {
    // If a sound was loaded, the player may still be reading wave_ asynchronously, so it is
    // stopped before the vector is freed.
    if (!wave_.empty())
        PlaySoundA(nullptr, nullptr, 0); // the player must not read the memory after it is gone
}

void WaveAlarmSound::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw VpError("Cannot load the alarm sound " + path + ": the file cannot be opened");
    // Reads the whole file, so the check below and the playback both work on bytes already in
    // memory.
    std::vector<char> wave{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        throw VpError("Cannot load the alarm sound " + path + ": the file cannot be read");
    // Only the "RIFF" tag at offset 0 and the "WAVE" tag at offset 8 are checked; the length field
    // at bytes 4 to 7 is not.
    if (wave.size() < kWaveHeaderSize || std::memcmp(wave.data(), "RIFF", 4) != 0 ||
        std::memcmp(wave.data() + 8, "WAVE", 4) != 0)
        throw VpError("Cannot load the alarm sound " + path + ": it is not a WAV file");
    // This stop comes only after the file is accepted, so a rejected file leaves the previous
    // sound loaded and still playing.
    PlaySoundA(nullptr, nullptr, 0); // a sound still playing from the old memory stops first
    wave_ = std::move(wave);
}

void WaveAlarmSound::Play() {
    if (wave_.empty()) {
        // With no file loaded, the system's exclamation beep stands in for the alarm.
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    // SND_ASYNC returns at once while playback goes on reading wave_, which is why Load and the
    // destructor stop the sound before touching it. SND_NODEFAULT means no default sound is played
    // if this one cannot be.
    PlaySoundA(wave_.data(), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

// ---- The sound file's dialog -----------------------------------------------------------------------

std::optional<std::string> Win32ScannerDialogs::PickAlarmSound(const std::string& initialDir) {
    // "description\0pattern\0\0" (c_str adds the last zero byte)
    std::string filter = kAlarmSoundFilterText;
    // Appending '\0' to a std::string keeps the embedded zero byte, so the filter holds both
    // strings separated as the dialog expects.
    filter += '\0';
    filter += kAlarmSoundFilterPattern;
    filter += '\0';
    return ChooseExistingFile(owner_, filter.c_str(), initialDir, {}, kAlarmSoundDialogTitle);
}

} // namespace vp::win32
