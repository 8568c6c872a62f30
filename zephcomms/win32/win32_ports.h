// The comms library's system services on Windows: named mappings that only the current user
// and SYSTEM may open, bitmap conversion through GDI, and the debugger output.
#pragma once

#include "../core/comms_app.h"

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
    bool HasDescriptor() const { return hasDescriptor_; }

private:
    std::vector<unsigned char> userSid_;
    std::vector<unsigned char> systemSid_;
    std::vector<unsigned char> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool hasDescriptor_ = false;
};

class Win32BitmapPacker final : public BitmapPacker {
public:
    std::vector<unsigned char> ConvertToPackedDIB(void* bitmap) override;
};

class Win32DebugOutput final : public DebugOutput {
public:
    void Write(std::string_view line) override;
};

} // namespace zeph
