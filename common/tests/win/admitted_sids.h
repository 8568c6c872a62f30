// The accounts that a named mapping's access list admits, for the tests of the blocks the
// programs share (each must admit the current user and SYSTEM only, never every process).
#pragma once

#include <aclapi.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace vp::testing {

inline std::vector<unsigned char> SidBytes(PSID sid) {
    const auto* p = static_cast<const unsigned char*>(sid);
    return {p, p + GetLengthSid(sid)};
}

inline std::vector<unsigned char> UserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    std::vector<unsigned char> info(256);
    DWORD length = 0;
    GetTokenInformation(token, TokenUser, info.data(), DWORD(info.size()), &length);
    CloseHandle(token);
    return SidBytes(reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid);
}

inline std::vector<unsigned char> SystemSid() {
    std::vector<unsigned char> sid(SECURITY_MAX_SID_SIZE);
    DWORD length = DWORD(sid.size());
    CreateWellKnownSid(WinLocalSystemSid, nullptr, sid.data(), &length);
    sid.resize(length);
    return sid;
}

// The SIDs that the mapping's access list admits with full access (a failure for any entry that
// does not allow, and for a null access list, which admits every process).
inline std::vector<std::vector<unsigned char>> AdmittedSids(const char* name) {
    HANDLE h = OpenFileMappingA(READ_CONTROL, FALSE, name);
    EXPECT_NE(h, nullptr) << name;
    if (h == nullptr)
        return {};
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const DWORD rc = GetSecurityInfo(h, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                     nullptr, &sd);
    CloseHandle(h);
    EXPECT_EQ(rc, DWORD(ERROR_SUCCESS));
    std::vector<std::vector<unsigned char>> sids;
    EXPECT_NE(dacl, nullptr) << "a null access list admits every process";
    for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
        ACE_HEADER* ace = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace)))
            continue;
        if (ace->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            ADD_FAILURE() << "unexpected entry type " << int(ace->AceType);
            continue;
        }
        auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
        EXPECT_EQ(allowed->Mask & FILE_MAP_ALL_ACCESS, DWORD(FILE_MAP_ALL_ACCESS));
        sids.push_back(SidBytes(&allowed->SidStart));
    }
    if (sd != nullptr)
        LocalFree(sd);
    return sids;
}

} // namespace vp::testing
