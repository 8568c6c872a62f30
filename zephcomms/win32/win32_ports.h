// The comms library's system services on Windows: named mappings that only the current user
// and SYSTEM may open, bitmap conversion through GDI, and the debugger output.
#pragma once

#include "../core/comms_app.h"

#include "common/win32/named_mapping.h"
#include "common/win32/user_only_security.h"

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

namespace zeph {

// A block held through the common named-mapping helper; its handle is there for the tests.
class Win32SharedBlock final : public SharedBlock {
public:
    explicit Win32SharedBlock(vp::win32::NamedMapping mapping) : mapping_(std::move(mapping)) {}
    unsigned char* MapView(std::size_t size) override;
    HANDLE handle() const { return mapping_.handle(); }

private:
    vp::win32::NamedMapping mapping_;
};

class Win32NamedMemory final : public NamedMemory {
public:
    std::unique_ptr<SharedBlock> CreateMapping(const char* name, std::uint32_t size) override;

    // False when the narrowed descriptor could not be built; mappings then get the default
    // security of the process token (which also admits only the user and the system).
    bool HasDescriptor() const { return security_.HasDescriptor(); }

private:
    vp::win32::UserOnlySecurity security_{SECTION_ALL_ACCESS};
};

class Win32BitmapPacker final : public BitmapPacker {
public:
    Win32BitmapPacker() = default;
    ~Win32BitmapPacker() override;
    Win32BitmapPacker(const Win32BitmapPacker&) = delete;
    Win32BitmapPacker& operator=(const Win32BitmapPacker&) = delete;
    void ConvertToPackedDIB(void* bitmap, std::vector<unsigned char>& packed) override;

private:
    HDC Context();
    bool Pack(HBITMAP bitmap, std::vector<unsigned char>& packed);

    HDC dc_ = nullptr;
    HPALETTE oldPalette_ = nullptr;
};

class Win32DebugOutput final : public DebugOutput {
public:
    void Write(std::string_view line) override;
};

} // namespace zeph
