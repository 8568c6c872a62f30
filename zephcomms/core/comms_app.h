// The comms library's behaviour: the control block and the picture block it owns, and what each
// exported function does to them. The system services it needs (named shared memory, bitmap
// conversion, the debugger output) come in through three small interfaces, so the whole
// behaviour runs and is tested anywhere; the library's exports are one-line calls into it.
#pragma once

#include "common/shared_layout.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zeph {

// A named block of shared memory the library holds, backed by the paging file. Destroying it
// unmaps its view and closes the mapping.
class SharedBlock {
public:
    virtual ~SharedBlock() = default;
    // Maps a read/write view of the first `size` bytes; it lasts as long as the block. Returns
    // null on failure.
    virtual unsigned char* MapView(std::size_t size) = 0;
};

// Named shared memory.
class NamedMemory {
public:
    virtual ~NamedMemory() = default;
    // Creates the mapping `name` of `size` bytes (or opens it when the name exists already, with
    // the size it has). Returns null on failure.
    virtual std::unique_ptr<SharedBlock> CreateMapping(const char* name, std::uint32_t size) = 0;
};

// Converts a bitmap handle to a packed device-independent bitmap: a 40-byte information header
// whose colour table size follows ColourTableBytes, the table, then the pixels. `packed` is left
// empty when the handle cannot be converted. It is filled in place: its storage is kept from one
// picture to the next (a new picture of half a megabyte each time costs the system far more than
// the conversion itself).
class BitmapPacker {
public:
    virtual ~BitmapPacker() = default;
    virtual void ConvertToPackedDIB(void* bitmap, std::vector<unsigned char>& packed) = 0;
};

// The system's debugger output: one call per line, the line's CR LF included.
class DebugOutput {
public:
    virtual ~DebugOutput() = default;
    virtual void Write(std::string_view line) = 0;
};

// The library's single application object: created at load, InitInstance, the exports, then
// ExitInstance at unload. Callers use it from one thread at a time.
class CzephcommsApp {
public:
    CzephcommsApp(NamedMemory& memory, BitmapPacker& packer, DebugOutput& debug);
    CzephcommsApp(const CzephcommsApp&) = delete;
    CzephcommsApp& operator=(const CzephcommsApp&) = delete;

    void InitInstance();
    void ExitInstance();
    bool CreateControlMMF();

    // The exports, without their "ZEPHC" prefix. Results as the exports return them.
    bool GetStatus();
    bool ShowConsole(std::int32_t show);
    bool SetNewBitmap(void* bitmap);
    bool SetConsolePosition(std::int32_t x, std::int32_t y);
    bool SetColorValue(std::int32_t alpha, std::int32_t red, std::int32_t green, std::int32_t blue);
    bool SetVextaVersion(const char* text);
    bool SetShowTimeString(std::int32_t show);
    bool GetShowTimeString(std::uint8_t* show);
    const char* GetZEPHCommsVersion();
    const char* GetZEPHVersion();
    bool SetPopupSpeed(std::int32_t speed);
    bool GetPopupSpeed(std::uint8_t* speed);
    bool SetScanMode(std::int32_t mode);
    bool GetScanMode(std::int32_t* mode);
    bool SetAntiAliasingFailsafeMode(std::int32_t on);
    bool GetAntiAliasingFailsafeMode(std::uint8_t* on);
    bool SetHeadlightMode(std::int32_t on);
    bool GetHeadlightMode(std::uint8_t* on);
    bool GetOnStationMode(std::uint8_t* on);
    bool SetConsoleMode(std::int32_t mode);
    bool GetConsoleMode(std::int32_t* mode);
    bool ChannelF5Active();
    bool SetDebugMode(std::int32_t on);

    bool DebugMode() const { return debugFlag_ != 0; }
    std::int32_t PictureBlockSize() const { return pictureBlockSize_; }

private:
    using Field = std::uint8_t ControlBlock::*;
    void Log(std::string_view line);
    void Called(std::string_view exportName);
    // Logs the call and makes sure the control block is there; null when it cannot be made.
    ControlBlock* Block(std::string_view exportName);
    bool SetByte(std::string_view exportName, Field field, std::uint8_t value);
    bool GetBool(std::string_view exportName, Field field, std::uint8_t* out);
    void ClearControlBlock();
    void DIB_SaveDIB();

    NamedMemory& memory_;
    BitmapPacker& packer_;
    DebugOutput& debug_;

    // Each block is held only while its view is mapped.
    std::unique_ptr<SharedBlock> control_;
    ControlBlock* block_ = nullptr; // control_'s view
    std::unique_ptr<SharedBlock> picture_;
    unsigned char* pictureView_ = nullptr;
    std::int32_t pictureBlockSize_ = 0;
    std::vector<unsigned char> packedBitmap_;
    std::uint8_t debugFlag_ = 0;
    char versionText_[kVersionTextSize + 1] = {}; // what both version getters return
};

} // namespace zeph
