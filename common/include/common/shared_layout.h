// The two named blocks through which the tray program (via zephcomms.dll) reaches the overlay
// proxy inside the game: the 128-byte control block "zeph1mmf" and the picture block "zeph2mmf"
// (a complete BMP file image). zephcomms creates both; d3d8 only opens them. Both DLLs include
// this header, so the layout is defined exactly once.
//
// All multi-byte numbers are little-endian. Booleans are stored as exactly 0 or 1; readers treat
// any non-zero byte as true unless a field says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace zeph {

inline constexpr char kControlBlockName[] = "zeph1mmf";
inline constexpr char kPictureBlockName[] = "zeph2mmf";
inline constexpr std::size_t kControlBlockSize = 128;

inline constexpr std::size_t kVersionTextSize = 7; // characters, without the terminator
inline constexpr char kProxyVersion[] = "2.2.1";   // what the proxy writes into ZEPHVersion

// Console picture handed over by the tray program: 513 x 257 at the screen's depth; the
// visible area is the top-left 512 x 256 (wide) or 256 x 256. RGB(1,1,1) is transparent.
inline constexpr int kConsolePictureWidth = 513;
inline constexpr int kConsolePictureHeight = 257;

enum ScanModeValue : std::uint8_t { kScanOff = 0, kScanBlink = 1, kScanCube = 2 };

#pragma pack(push, 1)
struct ControlBlock {
    std::uint8_t ConsoleVisible;           // 0   bool, comms -> proxy
    std::uint8_t NewBitmap;                // 1   comms sets 1 after a complete picture write; proxy clears
    std::uint8_t ShowTimeString;           // 2   bool
    std::uint8_t ColorAlpha;               // 3   console opacity, 255 = opaque
    std::uint8_t ColorRed;                 // 4
    std::uint8_t ColorGreen;               // 5
    std::uint8_t ColorBlue;                // 6
    std::uint8_t ScanMode;                 // 7   0, 1 or 2
    std::uint8_t PopupSpeed;               // 8   frames over which the console opens; 0 = at once
    std::uint8_t ConsolePositionX;         // 9   units of 8 reference pixels (800 x 600)
    std::uint8_t ConsolePositionY;         // 10
    char VextaVersion[kVersionTextSize];   // 11..17 tray program's "major.minor"
    std::uint8_t VextaVersionEnd;          // 18  always 0 after a version write
    std::uint8_t AntiAliasingFailsafeMode; // 19  bool: plain copies instead of blended sprites
    std::uint8_t HeadlightMode;            // 20  bool
    char ZEPHVersion[kVersionTextSize];    // 21..27 proxy version, zero-padded; proxy -> comms
    std::uint8_t ZEPHVersionEnd;           // 28  always 0
    std::uint8_t VextaActive;              // 29  exactly 1 while the tray program has comms loaded
    std::uint8_t OnStationMode;            // 30  bool: last frame drawn with depth buffering; proxy -> comms
    std::uint8_t ConsoleMode;              // 31  bool: 1 = 512 x 256 source area, 0 = 256 x 256
    std::uint8_t ChannelF5Active;          // 32  comms sets 1; proxy clears when it re-reads the channel
    std::uint8_t Reserved[95];             // 33..127 zero
};
#pragma pack(pop)

static_assert(sizeof(ControlBlock) == kControlBlockSize);
static_assert(offsetof(ControlBlock, ConsoleVisible) == 0);
static_assert(offsetof(ControlBlock, NewBitmap) == 1);
static_assert(offsetof(ControlBlock, ShowTimeString) == 2);
static_assert(offsetof(ControlBlock, ColorAlpha) == 3);
static_assert(offsetof(ControlBlock, ColorRed) == 4);
static_assert(offsetof(ControlBlock, ColorGreen) == 5);
static_assert(offsetof(ControlBlock, ColorBlue) == 6);
static_assert(offsetof(ControlBlock, ScanMode) == 7);
static_assert(offsetof(ControlBlock, PopupSpeed) == 8);
static_assert(offsetof(ControlBlock, ConsolePositionX) == 9);
static_assert(offsetof(ControlBlock, ConsolePositionY) == 10);
static_assert(offsetof(ControlBlock, VextaVersion) == 11);
static_assert(offsetof(ControlBlock, VextaVersionEnd) == 18);
static_assert(offsetof(ControlBlock, AntiAliasingFailsafeMode) == 19);
static_assert(offsetof(ControlBlock, HeadlightMode) == 20);
static_assert(offsetof(ControlBlock, ZEPHVersion) == 21);
static_assert(offsetof(ControlBlock, ZEPHVersionEnd) == 28);
static_assert(offsetof(ControlBlock, VextaActive) == 29);
static_assert(offsetof(ControlBlock, OnStationMode) == 30);
static_assert(offsetof(ControlBlock, ConsoleMode) == 31);
static_assert(offsetof(ControlBlock, ChannelF5Active) == 32);
static_assert(offsetof(ControlBlock, Reserved) == 33);

// ---- picture block: a BMP file image ----------------------------------------------------------

inline constexpr std::size_t kFileHeaderSize = 14;
inline constexpr std::size_t kInfoHeaderSize = 40;
inline constexpr std::uint16_t kBmpType = 0x4D42; // "BM"

#pragma pack(push, 1)
struct PictureFileHeader {
    std::uint16_t Type;      // 0  "BM"
    std::uint32_t Size;      // 2  packed bitmap block size + 14 (the proxy reads bytes 2..4 only)
    std::uint16_t Reserved1; // 6
    std::uint16_t Reserved2; // 8
    std::uint32_t OffBits;   // 10 14 + 40 + colour table
};
struct PictureInfoHeader {
    std::uint32_t Size; // 40
    std::int32_t Width;
    std::int32_t Height; // positive: rows bottom-up
    std::uint16_t Planes;
    std::uint16_t BitCount;
    std::uint32_t Compression; // 0 = uncompressed
    std::uint32_t SizeImage;
    std::int32_t XPelsPerMeter;
    std::int32_t YPelsPerMeter;
    std::uint32_t ClrUsed;
    std::uint32_t ClrImportant;
};
#pragma pack(pop)

static_assert(sizeof(PictureFileHeader) == kFileHeaderSize);
static_assert(offsetof(PictureFileHeader, Size) == 2);
static_assert(offsetof(PictureFileHeader, OffBits) == 10);
static_assert(sizeof(PictureInfoHeader) == kInfoHeaderSize);
static_assert(offsetof(PictureInfoHeader, BitCount) == 14);
static_assert(offsetof(PictureInfoHeader, SizeImage) == 20);
static_assert(offsetof(PictureInfoHeader, ClrUsed) == 32);

// ---- small readers and checks ----------------------------------------------------------------

// The version text of a 7-byte field: up to the first zero byte.
inline std::string VersionText(const char (&field)[kVersionTextSize]) {
    std::size_t n = 0;
    while (n < kVersionTextSize && field[n] != 0)
        ++n;
    return std::string(field, n);
}

// Writes text into a 7-byte field and its terminator: cut to 7 characters, zero-padded.
inline void WriteVersionText(char (&field)[kVersionTextSize], std::uint8_t& terminator,
                             std::string_view text) {
    std::memset(field, 0, kVersionTextSize);
    std::memcpy(field, text.data(), text.size() < kVersionTextSize ? text.size() : kVersionTextSize);
    terminator = 0;
}

// The picture length as the proxy reads it: the 24-bit number in bytes 2, 3 and 4.
inline std::uint32_t PictureLength24(const unsigned char* block) {
    return std::uint32_t(block[2]) | std::uint32_t(block[3]) << 8 | std::uint32_t(block[4]) << 16;
}

// Bytes of the colour table that follows the information header.
inline std::size_t ColourTableBytes(const PictureInfoHeader& h) {
    if (h.ClrUsed != 0)
        return std::size_t(h.ClrUsed) * 4;
    switch (h.BitCount) {
    case 1:
        return 2 * 4;
    case 4:
        return 16 * 4;
    case 8:
        return 256 * 4;
    default:
        return 0;
    }
}

// Bytes of the pixel rows of an uncompressed bitmap: each row padded to 4 bytes.
inline std::size_t PixelBytes(std::int32_t width, std::int32_t height, std::uint16_t bitCount) {
    const std::size_t w = width < 0 ? std::size_t(-std::int64_t(width)) : std::size_t(width);
    const std::size_t h = height < 0 ? std::size_t(-std::int64_t(height)) : std::size_t(height);
    return ((std::size_t(bitCount) * w + 31) / 32) * 4 * h;
}

// The information header of a plain picture: 40 bytes, one plane, uncompressed, every other
// field 0.
inline PictureInfoHeader PlainInfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bitCount) {
    PictureInfoHeader h{};
    h.Size = kInfoHeaderSize;
    h.Width = width;
    h.Height = height;
    h.Planes = 1;
    h.BitCount = bitCount;
    return h;
}

// The file header that precedes a packed bitmap (information header, colour table, pixels) of
// `packedSize` bytes in the picture block.
inline PictureFileHeader PictureFileHeaderFor(const PictureInfoHeader& info, std::size_t packedSize) {
    PictureFileHeader f{};
    f.Type = kBmpType;
    f.Size = std::uint32_t(packedSize + kFileHeaderSize);
    f.OffBits = std::uint32_t(kFileHeaderSize + info.Size + ColourTableBytes(info));
    return f;
}

// Where a checked picture's parts lie inside the block.
struct PictureView {
    PictureFileHeader file;
    PictureInfoHeader info;
    std::size_t length;       // file length to hand to the decoder
    std::size_t pixelsOffset; // from the start of the block
};

// Checks a picture block of `viewSize` mapped bytes before anything decodes it: the declared
// length fits the mapping, the headers are a plain uncompressed BMP, and the pixels lie inside
// the declared length. Returns nothing when the block is not a picture that can be read safely.
inline std::optional<PictureView> CheckPicture(const unsigned char* block, std::size_t viewSize) {
    if (block == nullptr || viewSize < kFileHeaderSize + kInfoHeaderSize)
        return std::nullopt;
    PictureView v{};
    std::memcpy(&v.file, block, sizeof v.file);
    std::memcpy(&v.info, block + kFileHeaderSize, sizeof v.info);
    v.length = PictureLength24(block);
    if (v.file.Type != kBmpType || v.length > viewSize || v.length < kFileHeaderSize + kInfoHeaderSize)
        return std::nullopt;
    const PictureInfoHeader& h = v.info;
    if (h.Size != kInfoHeaderSize || h.Planes != 1 || h.Compression != 0 || h.Width <= 0 || h.Height == 0 ||
        h.Width > 16384 || h.Height > 16384 || h.Height < -16384)
        return std::nullopt;
    switch (h.BitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return std::nullopt;
    }
    if (h.ClrUsed > 256)
        return std::nullopt;
    const std::size_t table = ColourTableBytes(h);
    const std::size_t pixels = PixelBytes(h.Width, h.Height, h.BitCount);
    v.pixelsOffset = v.file.OffBits;
    if (v.pixelsOffset < kFileHeaderSize + kInfoHeaderSize + table || v.pixelsOffset > v.length ||
        pixels > v.length - v.pixelsOffset)
        return std::nullopt;
    return v;
}

// The colour of pixel (x, y) of a picture that CheckPicture accepted, as 0x00RRGGBB; y = 0 is the
// top row whichever way the rows are stored. 16-bit pixels are 5-5-5, each channel widened to
// 8 bits; palette pixels look their colour up in the table (0 when the index lies past it).
// The caller keeps x and y inside the picture.
inline std::uint32_t PixelRgb(const unsigned char* block, const PictureView& v, int x, int y) {
    const PictureInfoHeader& h = v.info;
    const std::size_t stride = PixelBytes(h.Width, 1, h.BitCount);
    const std::size_t row = h.Height > 0 ? std::size_t(h.Height - 1 - y) : std::size_t(y);
    const unsigned char* line = block + v.pixelsOffset + row * stride;
    const auto rgb = [](unsigned r, unsigned g, unsigned b) { return std::uint32_t(r << 16 | g << 8 | b); };
    std::size_t index = 0;
    switch (h.BitCount) {
    case 32:
    case 24: {
        const unsigned char* p = line + std::size_t(x) * (h.BitCount / 8);
        return rgb(p[2], p[1], p[0]);
    }
    case 16: {
        const unsigned p = unsigned(line[2 * x]) | unsigned(line[2 * x + 1]) << 8;
        const auto widen = [](unsigned c) { return (c << 3) | (c >> 2); };
        return rgb(widen(p >> 10 & 31), widen(p >> 5 & 31), widen(p & 31));
    }
    case 8:
        index = line[x];
        break;
    case 4:
        index = (line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
        break;
    default: // 1
        index = (line[x / 8] >> (7 - x % 8)) & 1;
        break;
    }
    if ((index + 1) * 4 > ColourTableBytes(h))
        return 0;
    const unsigned char* entry = block + kFileHeaderSize + kInfoHeaderSize + index * 4;
    return rgb(entry[2], entry[1], entry[0]);
}

} // namespace zeph
