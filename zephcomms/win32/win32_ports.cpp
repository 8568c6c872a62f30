#include "win32_ports.h"

#include "../core/packed_dib.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zeph {

// ---- named mappings ----------------------------------------------------------------------------

// Both blocks are opened by the proxy inside the game, which runs as the same user: the access
// list admits that user and SYSTEM, nobody else.
std::unique_ptr<SharedBlock> Win32NamedMemory::CreateMapping(const char* name, std::uint32_t size) {
    auto mapping = vp::win32::NamedMapping::Create(name, size, security_.Attributes());
    if (!mapping)
        return nullptr;
    return std::make_unique<Win32SharedBlock>(std::move(mapping));
}

unsigned char* Win32SharedBlock::MapView(std::size_t size) {
    return mapping_.Map(FILE_MAP_ALL_ACCESS, size) ? mapping_.data() : nullptr;
}

// ---- bitmap conversion -------------------------------------------------------------------------

namespace {

// Room for what the system may write after the header when it describes 16- or 32-bit pixels
// by colour masks, although the pixels are then asked for without them.
constexpr std::size_t kMaskBytes = 3 * sizeof(DWORD);

} // namespace

Win32BitmapPacker::~Win32BitmapPacker() {
    if (dc_ == nullptr)
        return;
    if (oldPalette_ != nullptr)
        SelectPalette(dc_, oldPalette_, FALSE);
    DeleteDC(dc_);
}

// A device context like the screen's with the system's default palette selected and realised,
// made at the first conversion and kept: asking for the screen's own context costs more than the
// whole conversion of a console picture, at every list move.
HDC Win32BitmapPacker::Context() {
    if (dc_ != nullptr)
        return dc_;
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ == nullptr)
        return nullptr;
    oldPalette_ = SelectPalette(dc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(dc_);
    return dc_;
}

void Win32BitmapPacker::ConvertToPackedDIB(void* handle, std::vector<unsigned char>& packed) {
    if (!Pack(static_cast<HBITMAP>(handle), packed))
        packed.clear();
}

bool Win32BitmapPacker::Pack(HBITMAP bitmap, std::vector<unsigned char>& packed) {
    BITMAP description{};
    if (GetObjectA(bitmap, sizeof description, &description) != int(sizeof description))
        return false;
    const auto prepared = PrepareInfoHeader(description.bmWidth, description.bmHeight, description.bmPlanes,
                                            description.bmBitsPixel);
    if (!prepared)
        return false;
    const std::size_t table = ColourTableBytes(*prepared);

    HDC dc = Context();
    if (dc == nullptr)
        return false;
    packed.assign(kInfoHeaderSize + std::max(table, kMaskBytes), 0);
    std::memcpy(packed.data(), &*prepared, kInfoHeaderSize);
    auto* info = reinterpret_cast<BITMAPINFO*>(packed.data());
    const auto lines = UINT(prepared->Height);
    if (GetDIBits(dc, bitmap, 0, lines, nullptr, info, DIB_RGB_COLORS) == 0)
        return false;
    PictureInfoHeader completed;
    std::memcpy(&completed, packed.data(), kInfoHeaderSize);
    const auto settled = SettleInfoHeader(*prepared, completed);
    if (!settled)
        return false;

    packed.resize(std::max(PackedSize(*settled), packed.size()));
    std::memcpy(packed.data(), &*settled, kInfoHeaderSize);
    info = reinterpret_cast<BITMAPINFO*>(packed.data());
    if (GetDIBits(dc, bitmap, 0, lines, packed.data() + kInfoHeaderSize + table, info, DIB_RGB_COLORS) !=
        int(lines))
        return false;
    // The header as settled describes exactly what follows it.
    std::memcpy(packed.data(), &*settled, kInfoHeaderSize);
    packed.resize(PackedSize(*settled));
    return true;
}

// ---- debugger output ---------------------------------------------------------------------------

void Win32DebugOutput::Write(std::string_view line) {
    OutputDebugStringA(std::string(line).c_str());
}

} // namespace zeph
