// zephcomms.dll as the tray program and the proxy meet it: loaded with LoadLibrary, every export
// bound by name, the blocks read through mappings of their own and from a second process
// (zeph_peer.exe, which acts as the proxy in the game).
#include "../../win32/win32_ports.h"
#include "zephcomms/zephcomms_api.h"

#include "common/shared_layout.h"
#include "win/named_view.h"
#include "picture_builder.h"
#include "win/admitted_sids.h"

#include <aclapi.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using zeph::ControlBlock;
using zeph::kControlBlockName;
using zeph::kControlBlockSize;
using zeph::kPictureBlockName;

// Builds the path of a file in the running executable's own directory. GetModuleFileNameA with a
// null module gives the executable's path, and find_last_of + 1 keeps the separator. If no
// separator is found, npos + 1 wraps to 0 and only the bare file name remains.
std::string BesideTheTest(const char* file) {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.substr(0, dir.find_last_of("\\/") + 1) + file;
}

// ---- the library, bound by name ----------------------------------------------------------------

#define ZEPHC_EXPORTS(X)                                                                                     \
    X(ZEPHCGetStatus)                                                                                        \
    X(ZEPHCShowConsole)                                                                                      \
    X(ZEPHCSetNewBitmap)                                                                                     \
    X(ZEPHCSetConsolePosition)                                                                               \
    X(ZEPHCSetColorValue)                                                                                    \
    X(ZEPHCSetVextaVersion)                                                                                  \
    X(ZEPHCSetShowTimeString)                                                                                \
    X(ZEPHCGetShowTimeString)                                                                                \
    X(ZEPHCGetZEPHCommsVersion)                                                                              \
    X(ZEPHCGetZEPHVersion)                                                                                   \
    X(ZEPHCSetPopupSpeed)                                                                                    \
    X(ZEPHCGetPopupSpeed)                                                                                    \
    X(ZEPHCSetScanMode)                                                                                      \
    X(ZEPHCGetScanMode)                                                                                      \
    X(ZEPHCSetAntiAliasingFailsafeMode)                                                                      \
    X(ZEPHCGetAntiAliasingFailsafeMode)                                                                      \
    X(ZEPHCSetHeadlightMode)                                                                                 \
    X(ZEPHCGetHeadlightMode)                                                                                 \
    X(ZEPHCGetOnStationMode)                                                                                 \
    X(ZEPHCSetConsoleMode)                                                                                   \
    X(ZEPHCGetConsoleMode)                                                                                   \
    X(ZEPHCChannelF5Active)                                                                                  \
    X(ZEPHCSetDebugMode)

// The ZEPHC_EXPORTS list is expanded twice, once into fields and once into binding code. Each
// pointer's type comes from the header declaration through decltype, so a changed signature there
// changes the pointer type here.
struct Comms {
#define ZEPHC_POINTER(name) decltype(&::name) name = nullptr;
    ZEPHC_EXPORTS(ZEPHC_POINTER)
#undef ZEPHC_POINTER
    HMODULE module = nullptr;

    // Loads the library and binds every export; the names of missing ones go to `missing`.
    bool Load(std::string& missing) {
        module = LoadLibraryA(BesideTheTest("zephcomms.dll").c_str());
        if (module == nullptr)
            return false;
// The GetProcAddress result is converted through void* to the declared pointer type. Each missing
// name is appended with a trailing space, so `missing` stays empty only when every export was
// found.
#define ZEPHC_BIND(name)                                                                                     \
    name = reinterpret_cast<decltype(&::name)>(reinterpret_cast<void*>(GetProcAddress(module, #name)));      \
    if (name == nullptr)                                                                                     \
        missing += #name " ";
        ZEPHC_EXPORTS(ZEPHC_BIND)
#undef ZEPHC_BIND
        return missing.empty();
    }
    // The module is reset after freeing, so calling Unload explicitly (as the load/unload test
    // does) and again from the destructor frees the library once.
    void Unload() {
        if (module != nullptr)
            FreeLibrary(module);
        module = nullptr;
    }
    ~Comms() {
        Unload();
    }
};

// ---- the blocks seen through mappings of our own -----------------------------------------------

bool NameExists(const char* name) {
    // Asks only for read access. Any handle that opens means a mapping of that name still exists
    // in some process.
    HANDLE h = OpenFileMappingA(FILE_MAP_READ, FALSE, name);
    if (h != nullptr)
        CloseHandle(h);
    return h != nullptr;
}

// ---- the second process ------------------------------------------------------------------------

class Peer {
public:
    // Starts zeph_peer.exe with its standard output and error going to one anonymous pipe. The
    // read end is marked non-inheritable, so the child holds only the write end. The parent closes
    // its own write copy after CreateProcess, so the pipe can end once the child exits. The
    // executable path is quoted so spaces in the directory do not split the command line. If the
    // pipe or the process fails, Started() reports false.
    explicit Peer(const std::string& args) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&read_, &write, &inherit, 0))
            return;
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = write;
        si.hStdError = write;
        std::string command = BesideTheTest("zeph_peer.exe");
        command.insert(command.begin(), '"');
        command.append("\" ").append(args);
        PROCESS_INFORMATION pi{};
        if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
            process_ = pi.hProcess;
            CloseHandle(pi.hThread);
        }
        CloseHandle(write);
    }
    // A peer still running when the test ends is terminated, so a failed assertion does not leave
    // a process holding the blocks open.
    ~Peer() {
        if (process_ != nullptr) {
            if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT)
                TerminateProcess(process_, 1);
            CloseHandle(process_);
        }
        if (read_ != nullptr)
            CloseHandle(read_);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Started() const { return process_ != nullptr; }

    // The next line of output without its line end; empty after `limitMs` or at the end.
    std::string ReadLine(DWORD limitMs = 20000) {
        const ULONGLONG end = GetTickCount64() + limitMs;
        for (;;) {
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return line;
            }
            if (!Pump() && GetTickCount64() > end)
                return {};
        }
    }

    // Waits for the process to end (it is ended after `limitMs`); returns its exit code.
    DWORD Finish(DWORD limitMs = 20000) {
        const ULONGLONG end = GetTickCount64() + limitMs;
        while (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT && GetTickCount64() < end)
            Pump();
        while (Pump()) {
        }
        DWORD code = 999;
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_, 999);
        else
            GetExitCodeProcess(process_, &code);
        return code;
    }

private:
    // Moves what output is there into the buffer; false when there was none.
    bool Pump() {
        DWORD available = 0;
        if (!PeekNamedPipe(read_, nullptr, 0, nullptr, &available, nullptr) || available == 0) {
            Sleep(2);
            return false;
        }
        std::string chunk(available, '\0');
        DWORD got = 0;
        if (!ReadFile(read_, chunk.data(), available, &got, nullptr))
            return false;
        buffer_.append(chunk, 0, got);
        return got != 0;
    }

    HANDLE read_ = nullptr;
    HANDLE process_ = nullptr;
    std::string buffer_;
};

// Reads two hex digits per byte, so "00ff" gives {0, 255}. A trailing odd digit is ignored, and an
// empty line gives an empty vector.
std::vector<unsigned char> ParseDump(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// What a second process sees in the control block.
std::vector<unsigned char> PeerDump(const std::string& command = "dump") {
    Peer peer(command);
    if (!peer.Started())
        return {};
    const std::string line = peer.ReadLine();
    return peer.Finish() == 0 ? ParseDump(line) : std::vector<unsigned char>{};
}

// The control block as a freshly loaded library leaves it: all bytes 0 except VextaActive, which
// is 1.
std::vector<unsigned char> Announced() {
    std::vector<unsigned char> block(kControlBlockSize, 0);
    block[offsetof(ControlBlock, VextaActive)] = 1;
    return block;
}

// ---- the debugger output, caught in this process -----------------------------------------------

// OutputDebugStringA raises this exception; the process's vectored handlers see it first.
constexpr DWORD kDebugPrintException = 0x40010006;

// Only one capture may exist at a time. The handler is a plain function and reaches the capture
// through the static `active_`. Registering with first = 1 puts it ahead of other vectored
// handlers.
class DebugCapture {
public:
    DebugCapture() {
        active_ = this;
        handler_ = AddVectoredExceptionHandler(1, &Handler);
    }
    ~DebugCapture() {
        RemoveVectoredExceptionHandler(handler_);
        active_ = nullptr;
    }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;
    // Returns the lines captured so far and leaves the list empty, so each check sees only the
    // output since the previous Take.
    std::vector<std::string> Take() { return std::exchange(lines_, {}); }

private:
    // For this exception, parameter 1 holds the address of the text. Returning
    // EXCEPTION_CONTINUE_SEARCH lets the normal debug-output path carry on.
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* info) {
        const EXCEPTION_RECORD* r = info->ExceptionRecord;
        if (active_ != nullptr && r->ExceptionCode == kDebugPrintException && r->NumberParameters >= 2)
            active_->lines_.emplace_back(reinterpret_cast<const char*>(r->ExceptionInformation[1]));
        return EXCEPTION_CONTINUE_SEARCH;
    }
    static inline DebugCapture* active_ = nullptr;
    PVOID handler_ = nullptr;
    std::vector<std::string> lines_;
};

// ---- bitmaps -----------------------------------------------------------------------------------

std::uint32_t Pattern(int x, int y) {
    return std::uint32_t(x * 5 & 0xFF) << 16 | std::uint32_t(y * 3 & 0xFF) << 8 |
           std::uint32_t((x ^ y) & 0xFF);
}

using PixelFunction = std::function<std::uint32_t(int, int)>;

// A negative height makes the rows top-down, so buffer index y * width + x is row y counted from
// the top.
BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// Owns the HBITMAP and deletes it on destruction. The bitmap must outlive every use of `handle`.
struct Bitmap {
    HBITMAP handle = nullptr;
    int width = 0, height = 0;
    ~Bitmap() {
        if (handle != nullptr)
            DeleteObject(handle);
    }
};

// A bitmap of `bitCount` bits per pixel (0: compatible with the screen) filled with `pixel`.
std::unique_ptr<Bitmap> MakeBitmap(int width, int height, int bitCount, const PixelFunction& pixel) {
    // The pixels are always prepared as a 32-bit top-down buffer. SetDIBits then converts them
    // into whatever format the created bitmap has, either screen-compatible or a DIB section of
    // `bitCount` bits. A failed creation leaves `handle` null for the caller to check.
    auto b = std::make_unique<Bitmap>();
    b->width = width;
    b->height = height;
    HDC screen = GetDC(nullptr);
    std::vector<std::uint32_t> rows(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[std::size_t(y) * width + x] = pixel(x, y);
    BITMAPINFO bi32 = TopDown32(width, height);
    if (bitCount == 0) {
        b->handle = CreateCompatibleBitmap(screen, width, height);
    } else {
        BITMAPINFO bi = TopDown32(width, height);
        bi.bmiHeader.biBitCount = WORD(bitCount);
        void* bits = nullptr;
        b->handle = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (b->handle != nullptr)
        SetDIBits(screen, b->handle, 0, UINT(height), rows.data(), &bi32, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return b;
}

// The bitmap's pixels as the system reads them back, 0x00RRGGBB, top row first.
std::vector<std::uint32_t> ReadBack(const Bitmap& b) {
    std::vector<std::uint32_t> rows(std::size_t(b.width) * b.height);
    BITMAPINFO bi = TopDown32(b.width, b.height);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, b.handle, 0, UINT(b.height), rows.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (auto& p : rows)
        p &= 0xFFFFFF;
    return rows;
}

// The depth the screen reports is bits per plane times planes.
int ScreenBitsPerPixel() {
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return bits;
}

// ---- fixture -----------------------------------------------------------------------------------

class ZephcommsDll : public ::testing::Test {
protected:
    // A control block left by another run would make the initial-byte checks meaningless, so the
    // test stops before loading.
    void SetUp() override {
        ASSERT_FALSE(NameExists(kControlBlockName)) << "a block of another run is still open";
        Load();
    }
    // Kept separate from SetUp so a test can load the library again after Unload.
    void Load() {
        std::string missing;
        ASSERT_TRUE(comms.Load(missing)) << "could not load or bind: " << missing;
    }

    Comms comms;
};

TEST_F(ZephcommsDll, CarriesItsVersionResource) {
    const std::string file = BesideTheTest("zephcomms.dll");
    DWORD ignored = 0;
    // A size of 0 means the file has no version resource, which the next assertion catches.
    std::vector<char> block(GetFileVersionInfoSizeA(file.c_str(), &ignored));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoA(file.c_str(), 0, DWORD(block.size()), block.data()));
    const auto value = [&](const char* key) {
        char* text = nullptr;
        UINT len = 0;
        // 040904E4 selects US English with code page 1252.
        const std::string path = std::string("\\StringFileInfo\\040904E4\\") + key;
        return VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &len) && len != 0
                   ? std::string(text)
                   : std::string();
    };
    EXPECT_EQ(value("FileVersion"), "2.7.0.0");
    EXPECT_EQ(value("FileDescription"), "communication dll for VextaPro");
    EXPECT_EQ(value("Comments"), "zephcomms 512");
}

TEST_F(ZephcommsDll, ExportsWriteTheControlBlockAsASecondProcessSeesIt) {
    // Before any call, a second process sees only the announcement byte.
    EXPECT_EQ(PeerDump(), Announced());

    // Later calls overwrite earlier ones, so each rule shows in the final bytes.
    const std::vector<std::pair<const char*, std::function<std::uint8_t()>>> calls = {
        {"ShowConsole(1)", [&] { return comms.ZEPHCShowConsole(1); }},
        {"ShowConsole(256)", [&] { return comms.ZEPHCShowConsole(256); }},
        {"SetShowTimeString(1)", [&] { return comms.ZEPHCSetShowTimeString(1); }},
        {"SetColorValue", [&] { return comms.ZEPHCSetColorValue(200, 10, 20, 0x11E); }},
        {"SetScanMode(2)", [&] { return comms.ZEPHCSetScanMode(2); }},
        {"SetScanMode(3)", [&] { return comms.ZEPHCSetScanMode(3); }},
        {"SetPopupSpeed(0x1FF)", [&] { return comms.ZEPHCSetPopupSpeed(0x1FF); }},
        {"SetConsolePosition", [&] { return comms.ZEPHCSetConsolePosition(0x105, 44); }},
        {"SetVextaVersion(long)", [&] { return comms.ZEPHCSetVextaVersion("3.11.3-beta"); }},
        {"SetVextaVersion(3.11)", [&] { return comms.ZEPHCSetVextaVersion("3.11"); }},
        {"SetAntiAliasingFailsafeMode(1)", [&] { return comms.ZEPHCSetAntiAliasingFailsafeMode(1); }},
        {"SetHeadlightMode(1)", [&] { return comms.ZEPHCSetHeadlightMode(1); }},
        {"SetHeadlightMode(0x100)", [&] { return comms.ZEPHCSetHeadlightMode(0x100); }},
        {"SetConsoleMode(256)", [&] { return comms.ZEPHCSetConsoleMode(256); }},
        {"ChannelF5Active", [&] { return comms.ZEPHCChannelF5Active(); }},
        {"SetDebugMode(0)", [&] { return comms.ZEPHCSetDebugMode(0); }},
        {"GetStatus", [&] { return comms.ZEPHCGetStatus(); }},
    };
    for (const auto& [what, call] : calls)
        EXPECT_EQ(call(), 1) << what;

    std::vector<unsigned char> expected = Announced();
    // Wide arguments show here as bytes. ShowConsole(256) and SetHeadlightMode(0x100) leave 0. The
    // colour's 0x11E shows as 30 and the position's 0x105 as 5, their low bytes. PopupSpeed 0x1FF
    // shows as 255. The shorter version "3.11" replaces the longer text.
    const std::vector<std::pair<std::size_t, unsigned char>> bytes = {
        {0, 0},   {1, 0},    {2, 1},    {3, 200},  {4, 10},   {5, 20}, {6, 30}, {7, 0},  {8, 255}, {9, 5},
        {10, 44}, {11, '3'}, {12, '.'}, {13, '1'}, {14, '1'}, {19, 1}, {20, 0}, {31, 1}, {32, 1}};
    for (const auto& [offset, value] : bytes)
        expected[offset] = value;
    EXPECT_EQ(PeerDump(), expected);

    // The proxy's side: its version and the on-station byte.
    EXPECT_STREQ(comms.ZEPHCGetZEPHVersion(), "n/a");
    // Each out-value starts at 9, so a getter that leaves it untouched cannot pass.
    std::uint8_t onStation = 9;
    ASSERT_EQ(comms.ZEPHCGetOnStationMode(&onStation), 1);
    EXPECT_EQ(onStation, 0);
    // "frame 2" makes the peer write the byte 2 at offset 30 and its version text from offset 21.
    expected[30] = 2;
    std::memcpy(&expected[21], "2.2.1", 5);
    EXPECT_EQ(PeerDump("frame 2"), expected);
    const char* proxyVersion = comms.ZEPHCGetZEPHVersion();
    EXPECT_STREQ(proxyVersion, "2.2.1");
    ASSERT_EQ(comms.ZEPHCGetOnStationMode(&onStation), 1);
    // The byte 2 written by the peer is reported as 1.
    EXPECT_EQ(onStation, 1);
    const char* commsVersion = comms.ZEPHCGetZEPHCommsVersion();
    EXPECT_STREQ(commsVersion, "2.7");
    // Both version getters return the same buffer, so a pointer from one is overwritten by the
    // next call. The earlier check on proxyVersion had to run before this call.
    EXPECT_EQ(commsVersion, proxyVersion); // one buffer for both

    // The getters read the bytes back.
    const auto byteOf = [](auto get) {
        std::uint8_t b = 9;
        return get(&b) == 1 ? int(b) : -1;
    };
    const auto intOf = [](auto get) {
        std::int32_t i = 9;
        return get(&i) == 1 ? int(i) : -1;
    };
    EXPECT_EQ(byteOf(comms.ZEPHCGetShowTimeString), 1);
    EXPECT_EQ(byteOf(comms.ZEPHCGetPopupSpeed), 255);
    EXPECT_EQ(intOf(comms.ZEPHCGetScanMode), 0);
    EXPECT_EQ(byteOf(comms.ZEPHCGetAntiAliasingFailsafeMode), 1);
    EXPECT_EQ(byteOf(comms.ZEPHCGetHeadlightMode), 0);
    EXPECT_EQ(intOf(comms.ZEPHCGetConsoleMode), 1);
    NamedView control(kControlBlockName);
    ASSERT_TRUE(control);
    // Written directly through a view of our own. The getter reports this unknown value as 2, and
    // a null out-pointer makes it fail with 0.
    control[7] = 7; // not a value the library stores
    EXPECT_EQ(intOf(comms.ZEPHCGetScanMode), 2);
    EXPECT_EQ(comms.ZEPHCGetScanMode(nullptr), 0);
}

TEST_F(ZephcommsDll, LoadAndUnloadTwiceAsTheProxyWatches) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run > 0)
            Load();
        EXPECT_EQ(PeerDump(), Announced());
        EXPECT_EQ(comms.ZEPHCShowConsole(1), 1);
        EXPECT_EQ(comms.ZEPHCSetVextaVersion("3.11"), 1);
        // The first picture of each run sets the picture block's size; the second run's is larger.
        auto picture = MakeBitmap(256 + 257 * run, 256 + run, 24, Pattern);
        EXPECT_EQ(comms.ZEPHCSetNewBitmap(picture->handle), 1);
        NamedView control(kControlBlockName);
        ASSERT_TRUE(control);
        // Offset 1 is raised by an accepted picture.
        EXPECT_EQ(control[1], 1) << "the picture was refused";

        Peer watcher("watch");
        // Waiting for "ready" ensures the peer has its view open before the library unloads.
        ASSERT_EQ(watcher.ReadLine(), "ready");
        comms.Unload();
        const std::string seen = watcher.ReadLine();
        EXPECT_EQ(watcher.Finish(), 0u);
        // Unloading clears the whole control block, which the watcher sees as all zeros.
        EXPECT_EQ(ParseDump(seen), std::vector<unsigned char>(kControlBlockSize, 0));
        EXPECT_FALSE(NameExists(kPictureBlockName));
    }
    // Once the peer and this test release their views, no control block of that name remains.
    EXPECT_FALSE(NameExists(kControlBlockName));
}

TEST_F(ZephcommsDll, PicturesArriveAsBmpImagesThatDecodeToTheSamePixels) {
    NamedView control(kControlBlockName);
    ASSERT_TRUE(control);
    const int screenBits = ScreenBitsPerPixel();
    // The largest first: the first picture sets the picture block's size.
    struct Case {
        int bitCount; // 0: the screen's depth
        int expectedBits;
    };
    std::uint32_t firstLength = 0;
    // The 32-bit case must come first because it is the largest, and every later length must fit
    // inside it.
    for (const Case c : {Case{32, 32}, Case{0, screenBits}, Case{24, 24}}) {
        SCOPED_TRACE(c.expectedBits);
        auto bitmap =
            MakeBitmap(zeph::kConsolePictureWidth, zeph::kConsolePictureHeight, c.bitCount, Pattern);
        ASSERT_NE(bitmap->handle, nullptr);
        // Clearing the flag first means a 1 afterwards proves this call raised it.
        control[1] = 0;
        ASSERT_EQ(comms.ZEPHCSetNewBitmap(bitmap->handle), 1);
        EXPECT_EQ(control[1], 1);

        NamedView picture(kPictureBlockName);
        ASSERT_TRUE(picture);
        const auto v = zeph::CheckPicture(picture.view, picture.size);
        ASSERT_TRUE(v) << "not a readable BMP image";
        if (firstLength == 0)
            firstLength = std::uint32_t(v->length);
        EXPECT_LE(v->length, firstLength);
        EXPECT_EQ(v->info.Width, 513);
        EXPECT_EQ(v->info.Height, 257);
        EXPECT_EQ(v->info.BitCount, c.expectedBits);
        EXPECT_EQ(v->info.Compression, 0u);
        // 54 is the 14-byte file header plus the 40-byte info header.
        EXPECT_EQ(v->file.OffBits, 54u + zeph::ColourTableBytes(v->info));
        EXPECT_EQ(v->length, v->file.OffBits + v->info.SizeImage);

        const std::vector<std::uint32_t> source = ReadBack(*bitmap);
        // 16-bit pictures keep five bits of each channel.
        const std::uint32_t mask = v->info.BitCount == 16 ? 0xF8F8F8 : 0xFFFFFF;
        int wrong = 0;
        for (int y = 0; y < 257; ++y)
            for (int x = 0; x < 513; ++x)
                if ((zeph::PixelRgb(picture.view, *v, x, y) & mask) !=
                    (source[std::size_t(y) * 513 + x] & mask))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
        // The bitmap stays the caller's, intact.
        EXPECT_EQ(ReadBack(*bitmap), source);
    }
}

TEST_F(ZephcommsDll, ALargerPictureIsRefusedWithTwoDebugLinesWhileTheExportSucceeds) {
    DebugCapture debug;
    NamedView control(kControlBlockName);
    ASSERT_TRUE(control);
    ASSERT_EQ(comms.ZEPHCSetDebugMode(1), 1);
    EXPECT_EQ(debug.Take(), std::vector<std::string>{"zephcomms: Extended debug output enabled.\r\n"});

    auto web = MakeBitmap(512, 256, 24, Pattern);
    ASSERT_EQ(comms.ZEPHCSetNewBitmap(web->handle), 1);
    // The first picture, 512 × 256 at 24 bits, fixes the picture block's size.
    const std::size_t blockSize = 54 + zeph::PixelBytes(512, 256, 24);
    EXPECT_EQ(debug.Take(), (std::vector<std::string>{
                                "zephcomms: ZEPHCSetNewBitmap called.\r\n",
                                "zephcomms: created/size of DATA MMF: " + std::to_string(blockSize) + "\r\n",
                                "zephcomms: data MMF view created.\r\n"}));
    control[1] = 0;

    auto console = MakeBitmap(513, 257, 24, [](int, int) { return 0x010101u; });
    // 513 × 257 needs more bytes than the block holds. The picture is refused and the flag stays
    // 0, yet the export still returns 1.
    EXPECT_EQ(comms.ZEPHCSetNewBitmap(console->handle), 1);
    EXPECT_EQ(control[1], 0);
    const std::size_t pictureSize = 54 + zeph::PixelBytes(513, 257, 24);
    EXPECT_EQ(debug.Take(),
              (std::vector<std::string>{"zephcomms: ZEPHCSetNewBitmap called.\r\n",
                                        "zephcomms: MMF/bitmap size incompatible ERROR ***.\r\n",
                                        "zephcomms: DATA MMF: " + std::to_string(blockSize) +
                                            ", BM: " + std::to_string(pictureSize) + "\r\n"}));
    NamedView picture(kPictureBlockName);
    ASSERT_TRUE(picture);
    const auto v = zeph::CheckPicture(picture.view, picture.size);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->info.Width, 512); // the previous picture stays

    // No picture at all: false, and nothing changes.
    EXPECT_EQ(comms.ZEPHCSetNewBitmap(nullptr), 0);
    // A handle that names no bitmap is refused like a null one.
    EXPECT_EQ(comms.ZEPHCSetNewBitmap(reinterpret_cast<void*>(0x4321)), 0);
    EXPECT_EQ(control[1], 0);

    EXPECT_EQ(comms.ZEPHCSetDebugMode(0), 1);
    // The last captured line must be the disabling message, so this call adds no output after it.
    comms.ZEPHCShowConsole(1);
    const auto lines = debug.Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "zephcomms: Extended debug output disabled.\r\n");
}

TEST_F(ZephcommsDll, NewBitmapRisesOnlyAfterACompleteWrite) {
    // The proxy's side checks every picture the moment it sees the flag; each picture is one
    // colour, so a flag raised during the write would show a mixed picture.
    NamedView control(kControlBlockName);
    ASSERT_TRUE(control);
    const std::vector<std::uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x010101, 0x808080, 0xFFFFFF};
    Peer proxy("pictures " + std::to_string(colours.size()));
    ASSERT_EQ(proxy.ReadLine(), "ready");
    for (std::size_t i = 0; i < colours.size(); ++i) {
        auto bitmap = MakeBitmap(513, 257, 32, [&](int, int) { return colours[i]; });
        ASSERT_EQ(comms.ZEPHCSetNewBitmap(bitmap->handle), 1);
        // The next picture is written only after the peer reports, so a write never overlaps a
        // check.
        const std::string line = proxy.ReadLine();
        char expected[64];
        std::snprintf(expected, sizeof expected, "picture %zu %06x uniform", i, unsigned(colours[i]));
        EXPECT_EQ(line, expected);
    }
    EXPECT_EQ(proxy.Finish(), 0u);
    // The peer's last clear leaves the flag at 0.
    EXPECT_EQ(control[1], 0);
}

// ---- security ----------------------------------------------------------------------------------

TEST_F(ZephcommsDll, BothBlocksAdmitOnlyTheUserAndSystem) {
    // The picture block exists only after a first picture, so one is sent before both descriptors
    // are read.
    auto bitmap = MakeBitmap(64, 32, 24, Pattern);
    ASSERT_EQ(comms.ZEPHCSetNewBitmap(bitmap->handle), 1);
    const std::vector<std::vector<unsigned char>> expected = {vp::testing::UserSid(),
                                                              vp::testing::SystemSid()};
    EXPECT_EQ(vp::testing::AdmittedSids(kControlBlockName), expected);
    EXPECT_EQ(vp::testing::AdmittedSids(kPictureBlockName), expected);
}

TEST(Win32NamedMemory, MakesMappingsWithTheNarrowedDescriptorAndNoInheritance) {
    zeph::Win32NamedMemory memory;
    EXPECT_TRUE(memory.HasDescriptor());
    // The test mapping's handle must not be inheritable, and its descriptor must admit exactly the
    // user and SYSTEM, as with the library's own blocks.
    const auto block = memory.CreateMapping("zephcomms_test_mapping", 4096);
    ASSERT_NE(block, nullptr);
    DWORD flags = 0;
    ASSERT_TRUE(GetHandleInformation(static_cast<zeph::Win32SharedBlock&>(*block).handle(), &flags));
    EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u);
    const std::vector<std::vector<unsigned char>> expected = {vp::testing::UserSid(),
                                                              vp::testing::SystemSid()};
    EXPECT_EQ(vp::testing::AdmittedSids("zephcomms_test_mapping"), expected);
}

} // namespace
