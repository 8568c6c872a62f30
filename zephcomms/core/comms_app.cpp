#include "comms_app.h"

#include "packed_dib.h"

#include <atomic>
#include <cstring>
#include <string>
#include <utility>

namespace zeph {

namespace {

constexpr std::size_t kConsoleVisible = offsetof(ControlBlock, ConsoleVisible);
constexpr std::size_t kNewBitmap = offsetof(ControlBlock, NewBitmap);
constexpr std::size_t kShowTimeString = offsetof(ControlBlock, ShowTimeString);
constexpr std::size_t kColorAlpha = offsetof(ControlBlock, ColorAlpha);
constexpr std::size_t kScanMode = offsetof(ControlBlock, ScanMode);
constexpr std::size_t kPopupSpeed = offsetof(ControlBlock, PopupSpeed);
constexpr std::size_t kConsolePositionX = offsetof(ControlBlock, ConsolePositionX);
constexpr std::size_t kVextaVersion = offsetof(ControlBlock, VextaVersion);
constexpr std::size_t kAntiAliasingFailsafeMode = offsetof(ControlBlock, AntiAliasingFailsafeMode);
constexpr std::size_t kHeadlightMode = offsetof(ControlBlock, HeadlightMode);
constexpr std::size_t kZEPHVersion = offsetof(ControlBlock, ZEPHVersion);
constexpr std::size_t kVextaActive = offsetof(ControlBlock, VextaActive);
constexpr std::size_t kOnStationMode = offsetof(ControlBlock, OnStationMode);
constexpr std::size_t kConsoleMode = offsetof(ControlBlock, ConsoleMode);
constexpr std::size_t kChannelF5Active = offsetof(ControlBlock, ChannelF5Active);

} // namespace

CzephcommsApp::CzephcommsApp(NamedMemory& memory, BitmapPacker& packer, DebugOutput& debug)
    : memory_(memory), packer_(packer), debug_(debug) {}

void CzephcommsApp::Log(std::string_view line) {
    if (debugFlag_ != 0)
        debug_.Write(line);
}

void CzephcommsApp::Called(std::string_view exportName) {
    if (debugFlag_ != 0)
        debug_.Write("zephcomms: " + std::string(exportName) + " called.\r\n");
}

// ---- load and unload ---------------------------------------------------------------------------

void CzephcommsApp::InitInstance() {
    debugFlag_ = 0;
    // CreateControlMMF announces the tray program (VextaActive) as it makes the block. When it
    // fails here, every export that needs the block tries again.
    CreateControlMMF();
}

void CzephcommsApp::ExitInstance() {
    Log("zephcomms: ExitInstance called.\r\n");
    if (controlView_ != nullptr) {
        ClearControlBlock();
        Log("zephcomms: control MMF cleared.\r\n");
        Byte(kVextaActive) = 0;
        Log("zephcomms: Vexta active flag unset.\r\n");
    }
    controlView_ = nullptr;
    control_.reset();
    Log("zephcomms: Control File unmapped.\r\n");
    pictureView_ = nullptr;
    picture_.reset();
    pictureBlockSize_ = 0;
    Log("zephcomms: Data File unmapped\r\n");
    packedBitmap_ = {};
}

void CzephcommsApp::ClearControlBlock() {
    for (std::size_t i = 0; i < kControlBlockSize; ++i)
        Byte(i) = 0;
}

bool CzephcommsApp::CreateControlMMF() {
    if (controlView_ != nullptr)
        return true;
    auto block = memory_.CreateMapping(kControlBlockName, kControlBlockSize);
    if (block == nullptr) {
        Log("zephcomms: control MMF file ERROR ***.\r\n");
        return false;
    }
    Log("zephcomms: control MMF created.\r\n");
    unsigned char* view = block->MapView(kControlBlockSize);
    if (view == nullptr) {
        Log("zephcomms: control MMF view ERROR ***.\r\n");
        return false;
    }
    control_ = std::move(block);
    controlView_ = view;
    Log("zephcomms: control MMF view created.\r\n");
    ClearControlBlock();
    Log("zephcomms: control MMF cleared.\r\n");
    // The block exists only while the library is loaded in the tray program, so a block made
    // late (after a failure at load) announces it too; otherwise the proxy would let go of it.
    Byte(kVextaActive) = 1;
    return true;
}

// ---- small setters and getters -----------------------------------------------------------------

bool CzephcommsApp::SetByte(std::string_view exportName, std::size_t offset, std::uint8_t value) {
    Called(exportName);
    if (!CreateControlMMF())
        return false;
    Byte(offset) = value;
    return true;
}

bool CzephcommsApp::GetBool(std::string_view exportName, std::size_t offset, std::uint8_t* out) {
    Called(exportName);
    if (!CreateControlMMF() || out == nullptr)
        return false;
    *out = Byte(offset) != 0 ? 1 : 0;
    return true;
}

bool CzephcommsApp::GetStatus() {
    Called("ZEPHCGetStatus");
    return true;
}

bool CzephcommsApp::ShowConsole(std::int32_t show) {
    return SetByte("ZEPHCShowConsole", kConsoleVisible, BoolArgument(show));
}

bool CzephcommsApp::SetConsolePosition(std::int32_t x, std::int32_t y) {
    Called("ZEPHCSetConsolePosition");
    if (!CreateControlMMF())
        return false;
    Byte(kConsolePositionX) = ByteArgument(x);
    Byte(kConsolePositionX + 1) = ByteArgument(y);
    return true;
}

bool CzephcommsApp::SetColorValue(std::int32_t alpha, std::int32_t red, std::int32_t green,
                                  std::int32_t blue) {
    Called("ZEPHCSetColorValue");
    if (!CreateControlMMF())
        return false;
    Byte(kColorAlpha) = ByteArgument(alpha);
    Byte(kColorAlpha + 1) = ByteArgument(red);
    Byte(kColorAlpha + 2) = ByteArgument(green);
    Byte(kColorAlpha + 3) = ByteArgument(blue);
    return true;
}

bool CzephcommsApp::SetVextaVersion(const char* text) {
    Called("ZEPHCSetVextaVersion");
    if (!CreateControlMMF() || text == nullptr)
        return false;
    std::size_t i = 0;
    for (; i < kVersionTextSize && text[i] != 0; ++i)
        Byte(kVextaVersion + i) = std::uint8_t(text[i]);
    for (; i <= kVersionTextSize; ++i) // the rest and the terminator at byte 18
        Byte(kVextaVersion + i) = 0;
    return true;
}

bool CzephcommsApp::SetShowTimeString(std::int32_t show) {
    return SetByte("ZEPHCSetShowTimeString", kShowTimeString, BoolArgument(show));
}

bool CzephcommsApp::GetShowTimeString(std::uint8_t* show) {
    return GetBool("ZEPHCGetShowTimeString", kShowTimeString, show);
}

const char* CzephcommsApp::GetZEPHCommsVersion() {
    Called("ZEPHCGetZEPHCommsVersion");
    std::memcpy(versionText_, kCommsVersion, sizeof kCommsVersion);
    return versionText_;
}

const char* CzephcommsApp::GetZEPHVersion() {
    Called("ZEPHCGetZEPHVersion");
    if (!CreateControlMMF())
        return nullptr;
    char field[kVersionTextSize];
    for (std::size_t i = 0; i < kVersionTextSize; ++i)
        field[i] = char(Byte(kZEPHVersion + i));
    const std::string text = field[0] == 0 ? std::string(kNoProxyVersion) : VersionText(field);
    std::memcpy(versionText_, text.c_str(), text.size() + 1);
    return versionText_;
}

bool CzephcommsApp::SetPopupSpeed(std::int32_t speed) {
    return SetByte("ZEPHCSetPopupSpeed", kPopupSpeed, ByteArgument(speed));
}

bool CzephcommsApp::GetPopupSpeed(std::uint8_t* speed) {
    Called("ZEPHCGetPopupSpeed");
    if (!CreateControlMMF() || speed == nullptr)
        return false;
    *speed = Byte(kPopupSpeed);
    return true;
}

bool CzephcommsApp::SetScanMode(std::int32_t mode) {
    return SetByte("ZEPHCSetScanMode", kScanMode, ScanModeArgument(mode));
}

bool CzephcommsApp::GetScanMode(std::int32_t* mode) {
    Called("ZEPHCGetScanMode");
    if (!CreateControlMMF() || mode == nullptr)
        return false;
    *mode = ScanModeReport(Byte(kScanMode));
    return true;
}

bool CzephcommsApp::SetAntiAliasingFailsafeMode(std::int32_t on) {
    return SetByte("ZEPHCSetAntiAliasingFailsafeMode", kAntiAliasingFailsafeMode, BoolArgument(on));
}

bool CzephcommsApp::GetAntiAliasingFailsafeMode(std::uint8_t* on) {
    return GetBool("ZEPHCGetAntiAliasingFailsafeMode", kAntiAliasingFailsafeMode, on);
}

bool CzephcommsApp::SetHeadlightMode(std::int32_t on) {
    return SetByte("ZEPHCSetHeadlightMode", kHeadlightMode, BoolArgument(on));
}

bool CzephcommsApp::GetHeadlightMode(std::uint8_t* on) {
    return GetBool("ZEPHCGetHeadlightMode", kHeadlightMode, on);
}

bool CzephcommsApp::GetOnStationMode(std::uint8_t* on) {
    return GetBool("ZEPHCGetOnStationMode", kOnStationMode, on);
}

bool CzephcommsApp::SetConsoleMode(std::int32_t mode) {
    return SetByte("ZEPHCSetConsoleMode", kConsoleMode, WholeBoolArgument(mode));
}

bool CzephcommsApp::GetConsoleMode(std::int32_t* mode) {
    Called("ZEPHCGetConsoleMode");
    if (!CreateControlMMF() || mode == nullptr)
        return false;
    *mode = Byte(kConsoleMode) != 0 ? 1 : 0;
    return true;
}

bool CzephcommsApp::ChannelF5Active() {
    if (!SetByte("ZEPHCChannelF5Active", kChannelF5Active, 1))
        return false;
    Log("zephcomms: MMFChannelF5Active called.\r\n");
    return true;
}

bool CzephcommsApp::SetDebugMode(std::int32_t on) {
    Called("ZEPHCSetDebugMode");
    debugFlag_ = ByteArgument(on);
    // The "disabled" line is the last one written, although output is already off.
    debug_.Write(debugFlag_ != 0 ? "zephcomms: Extended debug output enabled.\r\n"
                                 : "zephcomms: Extended debug output disabled.\r\n");
    return true;
}

// ---- picture hand-over -------------------------------------------------------------------------

bool CzephcommsApp::SetNewBitmap(void* bitmap) {
    Called("ZEPHCSetNewBitmap");
    if (!CreateControlMMF() || bitmap == nullptr)
        return false;
    packer_.ConvertToPackedDIB(bitmap, packedBitmap_);
    if (packedBitmap_.size() < kInfoHeaderSize)
        return false;
    DIB_SaveDIB();
    return true;
}

void CzephcommsApp::DIB_SaveDIB() {
    PictureInfoHeader info;
    std::memcpy(&info, packedBitmap_.data(), sizeof info);
    const std::size_t total = packedBitmap_.size() + kFileHeaderSize;
    if (total > kMaxPictureBlockSize)
        return;
    const auto size = std::int32_t(total);

    if (pictureView_ == nullptr) {
        auto block = memory_.CreateMapping(kPictureBlockName, std::uint32_t(size));
        if (block == nullptr) {
            Log("zephcomms: data MMF file ERROR ***.\r\n");
            return;
        }
        Log("zephcomms: created/size of DATA MMF: " + std::to_string(size) + "\r\n");
        unsigned char* view = block->MapView(std::size_t(size));
        if (view == nullptr) {
            Log("zephcomms: data MMF view ERROR ***.\r\n");
            return;
        }
        picture_ = std::move(block);
        pictureView_ = view;
        pictureBlockSize_ = size;
        Log("zephcomms: data MMF view created.\r\n");
    } else if (pictureBlockSize_ < size) {
        Log("zephcomms: MMF/bitmap size incompatible ERROR ***.\r\n");
        Log("zephcomms: DATA MMF: " + std::to_string(pictureBlockSize_) + ", BM: " + std::to_string(size) +
            "\r\n");
        return;
    }

    const PictureFileHeader header = PictureFileHeaderFor(info, packedBitmap_.size());
    std::memcpy(pictureView_, &header, kFileHeaderSize);
    std::memcpy(pictureView_ + kFileHeaderSize, packedBitmap_.data(), packedBitmap_.size());
    // Zero the slack a larger earlier picture left behind.
    std::memset(pictureView_ + total, 0, std::size_t(pictureBlockSize_) - total);
    // The flag goes up only after the whole picture is in place.
    std::atomic_thread_fence(std::memory_order_release);
    Byte(kNewBitmap) = 1;
}

} // namespace zeph
