// A second process for the comms library's tests and the end-to-end scripts: opens the blocks by
// name, as the proxy in the game does, and reports what it sees on standard output, one line per
// finding.
//
//   zeph_peer dump             the 128 control bytes as hex
//   zeph_peer clearnew         clears NewBitmap, as the proxy does when it takes a picture
//   zeph_peer frame <station>  a proxy frame: writes its version and OnStationMode, then dumps
//   zeph_peer watch            "ready", then waits until VextaActive is no longer 1 and dumps
//   zeph_peer pictures <n>     "ready", then n times: waits for NewBitmap, checks the picture,
//                              prints "picture <i> <rrggbb> uniform|mixed|unreadable", clears NewBitmap
//   zeph_peer picture <file>   writes the picture block's BMP file image to a file
//   zeph_peer named <name> <n> the first n bytes of any named block as hex
//
// Exit codes: 0 done, 2 usage, 3 a block could not be opened, 4 a wait timed out or the picture
// is not a readable BMP.
#include "common/shared_layout.h"
#include "win/named_view.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr DWORD kWaitLimitMs = 20000;

void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void Dump(NamedView& block, std::size_t n = zeph::kControlBlockSize) {
    std::string hex;
    char two[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", unsigned(block[i]));
        hex += two;
    }
    Print(hex);
}

int WritePicture(const char* file) {
    NamedView picture(zeph::kPictureBlockName);
    if (!picture)
        return 3;
    const auto checked = zeph::CheckPicture(picture.view, picture.size);
    if (!checked)
        return 4;
    FILE* out = std::fopen(file, "wb");
    if (!out)
        return 2;
    const bool written = std::fwrite(picture.view, 1, checked->length, out) == checked->length;
    return std::fclose(out) == 0 && written ? 0 : 2;
}

// Waits until `ready()` holds; false after the time limit.
template <class F>
bool WaitFor(F ready) {
    const ULONGLONG end = GetTickCount64() + kWaitLimitMs;
    while (!ready()) {
        if (GetTickCount64() > end)
            return false;
        Sleep(0);
    }
    return true;
}

std::string CheckPicture(NamedView& picture) {
    const auto v = zeph::CheckPicture(picture.view, picture.size);
    if (!v)
        return "000000 unreadable";
    const std::uint32_t first = zeph::PixelRgb(picture.view, *v, 0, 0);
    bool uniform = true;
    const int height = v->info.Height < 0 ? -v->info.Height : v->info.Height;
    for (int y = 0; y < height && uniform; ++y)
        for (int x = 0; x < v->info.Width && uniform; ++x)
            uniform = zeph::PixelRgb(picture.view, *v, x, y) == first;
    char text[32];
    std::snprintf(text, sizeof text, "%06x %s", unsigned(first), uniform ? "uniform" : "mixed");
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string command = argv[1];
    if (command == "picture" && argc == 3)
        return WritePicture(argv[2]);
    if (command == "named" && argc == 4) {
        NamedView block(argv[2]);
        const std::size_t n = std::strtoul(argv[3], nullptr, 10);
        if (!block || block.size < n)
            return 3;
        Dump(block, n);
        return 0;
    }
    NamedView control(zeph::kControlBlockName);
    if (!control)
        return 3;
    constexpr std::size_t kNewBitmap = offsetof(zeph::ControlBlock, NewBitmap);
    constexpr std::size_t kVextaActive = offsetof(zeph::ControlBlock, VextaActive);

    if (command == "dump") {
        Dump(control);
    } else if (command == "clearnew") {
        control[kNewBitmap] = 0;
    } else if (command == "frame" && argc == 3) {
        auto* block = reinterpret_cast<zeph::ControlBlock*>(control.view);
        zeph::WriteVersionText(block->ZEPHVersion, block->ZEPHVersionEnd, zeph::kProxyVersion);
        control[offsetof(zeph::ControlBlock, OnStationMode)] = std::uint8_t(std::atoi(argv[2]));
        Dump(control);
    } else if (command == "watch") {
        Print("ready");
        if (!WaitFor([&] { return control[kVextaActive] != 1; }))
            return 4;
        Dump(control);
    } else if (command == "pictures" && argc == 3) {
        Print("ready");
        std::unique_ptr<NamedView> picture;
        for (int i = 0; i < std::atoi(argv[2]); ++i) {
            if (!WaitFor([&] { return control[kNewBitmap] != 0; }))
                return 4;
            if (!picture)
                picture = std::make_unique<NamedView>(zeph::kPictureBlockName);
            if (!*picture)
                return 3;
            Print("picture " + std::to_string(i) + " " + CheckPicture(*picture));
            control[kNewBitmap] = 0;
        }
    } else {
        return 2;
    }
    return 0;
}
