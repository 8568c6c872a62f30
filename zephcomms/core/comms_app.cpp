/*
 * Implements the library's exports over a control block that lives in a named shared-memory
 * mapping. A second named mapping carries a packed picture. Each export goes through Block, which
 * logs the call and, if needed, creates and clears the control block; when the block cannot be
 * made, the call returns false or null. Arguments are narrowed to byte fields by the helper rules
 * below, and getters normalize flags to 0 or 1. SetNewBitmap packs a bitmap and DIB_SaveDIB copies
 * it into the picture block behind a file header, then raises NewBitmap in the control block.
 * Logging happens only while debugFlag_ is nonzero.
 */
#include "comms_app.h"

#include "packed_dib.h"

#include <atomic>
#include <cstring>
#include <string>
#include <utility>

namespace zeph {

namespace {

// Argument rules of the exports. "Bool" arguments test their low byte, "byte" arguments keep it.
constexpr std::uint8_t BoolArgument(std::int32_t v) {
    // Only the low byte counts, so 0x100 gives 0 and 0x101 gives 1.
    return (v & 0xFF) != 0 ? 1 : 0;
}
constexpr std::uint8_t ByteArgument(std::int32_t v) {
    // For example, 300 gives 44.
    return std::uint8_t(v & 0xFF);
}
constexpr std::uint8_t WholeBoolArgument(std::int32_t v) {
    // Unlike BoolArgument, the whole value counts, so 0x100 gives 1.
    return v != 0 ? 1 : 0;
}
constexpr std::uint8_t ScanModeArgument(std::int32_t v) {
    // The value 1 maps to kScanBlink and 2 to kScanCube; every other value, including 0 and
    // negative numbers, maps to kScanOff.
    return v == 1 ? kScanBlink : v == 2 ? kScanCube : kScanOff;
}
constexpr std::int32_t ScanModeReport(std::uint8_t stored) {
    // A stored 0 reports 0 and a stored 1 reports 1; any other stored byte reports 2.
    return stored == 0 ? 0 : stored == 1 ? 1 : 2;
}

constexpr char kCommsVersion[] = "2.7";
constexpr char kNoProxyVersion[] = "n/a";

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
    // Because the flag starts at zero, the log lines that CreateControlMMF writes during load are
    // silent.
    debugFlag_ = 0;
    // CreateControlMMF announces the tray program (VextaActive) as it makes the block. When it
    // fails here, every export that needs the block tries again.
    CreateControlMMF();
}

void CzephcommsApp::ExitInstance() {
    Log("zephcomms: ExitInstance called.\r\n");
    if (block_ != nullptr) {
        ClearControlBlock();
        Log("zephcomms: control MMF cleared.\r\n");
        block_->VextaActive = 0;
        Log("zephcomms: Vexta active flag unset.\r\n");
    }
    // block_ points into the view that control_ owns, so it is cleared before the mapping is
    // released. pictureView_ and picture_ follow the same order.
    block_ = nullptr;
    control_.reset();
    Log("zephcomms: Control File unmapped.\r\n");
    pictureView_ = nullptr;
    picture_.reset();
    pictureBlockSize_ = 0;
    Log("zephcomms: Data File unmapped\r\n");
    packedBitmap_ = {};
}

void CzephcommsApp::ClearControlBlock() {
    std::memset(block_, 0, sizeof *block_);
}

bool CzephcommsApp::CreateControlMMF() {
    // Once the block exists, this returns at once, which makes it safe to call from every export.
    if (block_ != nullptr)
        return true;
    auto block = memory_.CreateMapping(kControlBlockName, kControlBlockSize);
    if (block == nullptr) {
        Log("zephcomms: control MMF file ERROR ***.\r\n");
        return false;
    }
    Log("zephcomms: control MMF created.\r\n");
    unsigned char* view = block->MapView(kControlBlockSize);
    // After a failed view, control_ and block_ stay unset, so the next export tries to create the
    // mapping again.
    if (view == nullptr) {
        Log("zephcomms: control MMF view ERROR ***.\r\n");
        return false;
    }
    control_ = std::move(block);
    block_ = reinterpret_cast<ControlBlock*>(view);
    Log("zephcomms: control MMF view created.\r\n");
    ClearControlBlock();
    Log("zephcomms: control MMF cleared.\r\n");
    // The block exists only while the library is loaded in the tray program, so a block made
    // late (after a failure at load) announces it too; otherwise the proxy would let go of it.
    block_->VextaActive = 1;
    return true;
}

// ---- small setters and getters -----------------------------------------------------------------

ControlBlock* CzephcommsApp::Block(std::string_view exportName) {
    Called(exportName);
    return CreateControlMMF() ? block_ : nullptr;
}

bool CzephcommsApp::SetByte(std::string_view exportName, Field field, std::uint8_t value) {
    ControlBlock* b = Block(exportName);
    if (b == nullptr)
        return false;
    b->*field = value;
    return true;
}

// A null out pointer returns false, but by then the call has already been logged and the block
// created.
bool CzephcommsApp::GetBool(std::string_view exportName, Field field, std::uint8_t* out) {
    const ControlBlock* b = Block(exportName);
    if (b == nullptr || out == nullptr)
        return false;
    *out = b->*field != 0 ? 1 : 0;
    return true;
}

bool CzephcommsApp::GetStatus() {
    // This export touches no block field and always reports true.
    Called("ZEPHCGetStatus");
    return true;
}

bool CzephcommsApp::ShowConsole(std::int32_t show) {
    return SetByte("ZEPHCShowConsole", &ControlBlock::ConsoleVisible, BoolArgument(show));
}

bool CzephcommsApp::SetConsolePosition(std::int32_t x, std::int32_t y) {
    ControlBlock* b = Block("ZEPHCSetConsolePosition");
    if (b == nullptr)
        return false;
    // Each coordinate keeps only its low byte: an x of 260 is stored as 4.
    b->ConsolePositionX = ByteArgument(x);
    b->ConsolePositionY = ByteArgument(y);
    return true;
}

bool CzephcommsApp::SetColorValue(std::int32_t alpha, std::int32_t red, std::int32_t green,
                                  std::int32_t blue) {
    ControlBlock* b = Block("ZEPHCSetColorValue");
    if (b == nullptr)
        return false;
    b->ColorAlpha = ByteArgument(alpha);
    b->ColorRed = ByteArgument(red);
    b->ColorGreen = ByteArgument(green);
    b->ColorBlue = ByteArgument(blue);
    return true;
}

bool CzephcommsApp::SetVextaVersion(const char* text) {
    ControlBlock* b = Block("ZEPHCSetVextaVersion");
    if (b == nullptr || text == nullptr)
        return false;
    std::size_t n = 0; // the caller's text is read no further than the field holds
    while (n < kVersionTextSize && text[n] != 0)
        ++n;
    // WriteVersionText receives at most kVersionTextSize bytes and no terminator.
    WriteVersionText(b->VextaVersion, b->VextaVersionEnd, std::string_view(text, n));
    return true;
}

bool CzephcommsApp::SetShowTimeString(std::int32_t show) {
    return SetByte("ZEPHCSetShowTimeString", &ControlBlock::ShowTimeString, BoolArgument(show));
}

bool CzephcommsApp::GetShowTimeString(std::uint8_t* show) {
    return GetBool("ZEPHCGetShowTimeString", &ControlBlock::ShowTimeString, show);
}

const char* CzephcommsApp::GetZEPHCommsVersion() {
    Called("ZEPHCGetZEPHCommsVersion");
    // GetZEPHVersion writes to the same buffer, so a pointer returned earlier shows whichever text
    // was written last.
    std::memcpy(versionText_, kCommsVersion, sizeof kCommsVersion);
    return versionText_;
}

const char* CzephcommsApp::GetZEPHVersion() {
    const ControlBlock* b = Block("ZEPHCGetZEPHVersion");
    if (b == nullptr)
        return nullptr;
    std::string text = VersionText(b->ZEPHVersion);
    // A version field that is still empty is reported as kNoProxyVersion.
    if (text.empty())
        text = kNoProxyVersion;
    std::memcpy(versionText_, text.c_str(), text.size() + 1);
    return versionText_;
}

bool CzephcommsApp::SetPopupSpeed(std::int32_t speed) {
    return SetByte("ZEPHCSetPopupSpeed", &ControlBlock::PopupSpeed, ByteArgument(speed));
}

bool CzephcommsApp::GetPopupSpeed(std::uint8_t* speed) {
    const ControlBlock* b = Block("ZEPHCGetPopupSpeed");
    if (b == nullptr || speed == nullptr)
        return false;
    *speed = b->PopupSpeed;
    return true;
}

bool CzephcommsApp::SetScanMode(std::int32_t mode) {
    return SetByte("ZEPHCSetScanMode", &ControlBlock::ScanMode, ScanModeArgument(mode));
}

bool CzephcommsApp::GetScanMode(std::int32_t* mode) {
    const ControlBlock* b = Block("ZEPHCGetScanMode");
    if (b == nullptr || mode == nullptr)
        return false;
    *mode = ScanModeReport(b->ScanMode);
    return true;
}

bool CzephcommsApp::SetAntiAliasingFailsafeMode(std::int32_t on) {
    return SetByte("ZEPHCSetAntiAliasingFailsafeMode", &ControlBlock::AntiAliasingFailsafeMode,
                   BoolArgument(on));
}

bool CzephcommsApp::GetAntiAliasingFailsafeMode(std::uint8_t* on) {
    return GetBool("ZEPHCGetAntiAliasingFailsafeMode", &ControlBlock::AntiAliasingFailsafeMode, on);
}

bool CzephcommsApp::SetHeadlightMode(std::int32_t on) {
    return SetByte("ZEPHCSetHeadlightMode", &ControlBlock::HeadlightMode, BoolArgument(on));
}

bool CzephcommsApp::GetHeadlightMode(std::uint8_t* on) {
    return GetBool("ZEPHCGetHeadlightMode", &ControlBlock::HeadlightMode, on);
}

bool CzephcommsApp::GetOnStationMode(std::uint8_t* on) {
    return GetBool("ZEPHCGetOnStationMode", &ControlBlock::OnStationMode, on);
}

bool CzephcommsApp::SetConsoleMode(std::int32_t mode) {
    return SetByte("ZEPHCSetConsoleMode", &ControlBlock::ConsoleMode, WholeBoolArgument(mode));
}

bool CzephcommsApp::GetConsoleMode(std::int32_t* mode) {
    const ControlBlock* b = Block("ZEPHCGetConsoleMode");
    if (b == nullptr || mode == nullptr)
        return false;
    *mode = b->ConsoleMode != 0 ? 1 : 0;
    return true;
}

bool CzephcommsApp::ChannelF5Active() {
    // This always writes 1, and the extra log line follows only after the write succeeds.
    if (!SetByte("ZEPHCChannelF5Active", &ControlBlock::ChannelF5Active, 1))
        return false;
    Log("zephcomms: MMFChannelF5Active called.\r\n");
    return true;
}

bool CzephcommsApp::SetDebugMode(std::int32_t on) {
    Called("ZEPHCSetDebugMode");
    // Only the low byte is kept, so 0x100 turns debug output off.
    debugFlag_ = ByteArgument(on);
    // The "disabled" line is the last one written, although output is already off.
    debug_.Write(debugFlag_ != 0 ? "zephcomms: Extended debug output enabled.\r\n"
                                 : "zephcomms: Extended debug output disabled.\r\n");
    return true;
}

// ---- picture hand-over -------------------------------------------------------------------------

bool CzephcommsApp::SetNewBitmap(void* bitmap) {
    Called("ZEPHCSetNewBitmap");
    // The control block is needed because DIB_SaveDIB raises the NewBitmap flag in it.
    if (!CreateControlMMF() || bitmap == nullptr)
        return false;
    packer_.ConvertToPackedDIB(bitmap, packedBitmap_);
    // A packed result shorter than the info header is refused before DIB_SaveDIB copies that
    // header out of it. Past this check the result is true, whether or not DIB_SaveDIB stores the
    // picture.
    if (packedBitmap_.size() < kInfoHeaderSize)
        return false;
    DIB_SaveDIB();
    return true;
}

void CzephcommsApp::DIB_SaveDIB() {
    PictureInfoHeader info;
    std::memcpy(&info, packedBitmap_.data(), sizeof info);
    // The total counts the file header written in front of the packed bitmap. A picture over
    // kMaxPictureBlockSize is dropped without a log line.
    const std::size_t total = packedBitmap_.size() + kFileHeaderSize;
    if (total > kMaxPictureBlockSize)
        return;
    const auto size = std::int32_t(total);

    // The first stored picture fixes the block's size. For example, if the first total is 1000, a
    // later 800 fits and bytes 800 to 999 are zeroed, while a later 1200 is refused and logged.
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

    // The file header is derived from the info header and the packed length.
    const PictureFileHeader header = PictureFileHeaderFor(info, packedBitmap_.size());
    std::memcpy(pictureView_, &header, kFileHeaderSize);
    std::memcpy(pictureView_ + kFileHeaderSize, packedBitmap_.data(), packedBitmap_.size());
    // Zero the slack a larger earlier picture left behind.
    std::memset(pictureView_ + total, 0, std::size_t(pictureBlockSize_) - total);
    // The flag goes up only after the whole picture is in place.
    std::atomic_thread_fence(std::memory_order_release);
    block_->NewBitmap = 1;
}

} // namespace zeph
