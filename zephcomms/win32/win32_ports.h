// The comms library's system services on Windows: named mappings that only the current user
// and SYSTEM may open, bitmap conversion through GDI, and the debugger output.
#pragma once

#include "../core/comms_app.h"

#include "common/win32/user_only_security.h"

#include <windows.h>

#include <vector>

namespace zeph {

class Win32NamedMemory final : public NamedMemory {
public:
    Win32NamedMemory();
    void* CreateMapping(const char* name, std::uint32_t size) override;
    unsigned char* MapView(void* mapping, std::size_t size) override;
    void UnmapView(unsigned char* view) override;
    void CloseMapping(void* mapping) override;

    // False when the narrowed descriptor could not be built; mappings then get the default
    // security of the process token (which also admits only the user and the system).
    bool HasDescriptor() const { return security_.HasDescriptor(); }

private:
    vp::win32::UserOnlySecurity security_{SECTION_ALL_ACCESS};
};

class Win32BitmapPacker final : public BitmapPacker {
public:
    void ConvertToPackedDIB(void* bitmap, std::vector<unsigned char>& packed) override;

private:
    static bool Pack(HBITMAP bitmap, std::vector<unsigned char>& packed);
};

class Win32DebugOutput final : public DebugOutput {
public:
    void Write(std::string_view line) override;
};

} // namespace zeph
