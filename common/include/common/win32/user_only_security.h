// Security attributes for named kernel objects that other processes of the same user open (the
// shared-memory blocks): an access list that admits only the current user and SYSTEM, rather
// than a null access list, which would admit every process. Handles are not inherited.
#pragma once

#include <windows.h>

#include <vector>

namespace vp::win32 {

class UserOnlySecurity {
public:
    // `access`: the rights both admitted accounts get (SECTION_ALL_ACCESS for mappings).
    explicit UserOnlySecurity(DWORD access);
    UserOnlySecurity(const UserOnlySecurity&) = delete;
    UserOnlySecurity& operator=(const UserOnlySecurity&) = delete;

    // Never null. Without a descriptor (it could not be built), objects get the default security
    // of the process token, which also admits only the user and the system.
    SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }
    bool HasDescriptor() const { return attributes_.lpSecurityDescriptor != nullptr; }

private:
    std::vector<unsigned char> acl_; // the access entries keep their own copies of the accounts
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
};

} // namespace vp::win32
