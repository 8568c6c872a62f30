/*
 * Builds Windows security attributes whose descriptor grants the given access only to the
 * process's user and to LocalSystem. The constructor fetches both SIDs, fills a sized ACL with one
 * allow entry for each, and points attributes_ at descriptor_ only when every step succeeds;
 * otherwise lpSecurityDescriptor stays null. acl_ and descriptor_ are members, so they stay in
 * place while attributes_ refers to them.
 */
#include "common/win32/user_only_security.h"

namespace vp::win32 {

namespace {

std::vector<unsigned char> CurrentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD length = 0;
    // This first call only asks for the needed length; a zero length means the query failed and no
    // SID is returned.
    GetTokenInformation(token, TokenUser, nullptr, 0, &length);
    std::vector<unsigned char> info(length);
    std::vector<unsigned char> sid;
    if (length != 0 && GetTokenInformation(token, TokenUser, info.data(), length, &length)) {
        PSID user = reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
        if (IsValidSid(user)) {
            const auto* bytes = static_cast<const unsigned char*>(user);
            sid.assign(bytes, bytes + GetLengthSid(user));
        }
    }
    CloseHandle(token);
    return sid;
}

std::vector<unsigned char> LocalSystemSid() {
    std::vector<unsigned char> sid(SECURITY_MAX_SID_SIZE);
    DWORD length = DWORD(sid.size());
    if (!CreateWellKnownSid(WinLocalSystemSid, nullptr, sid.data(), &length))
        return {};
    sid.resize(length);
    return sid;
}

} // namespace

UserOnlySecurity::UserOnlySecurity(DWORD access) {
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = nullptr;
    attributes_.bInheritHandle = FALSE;
    std::vector<unsigned char> userSid = CurrentUserSid();
    std::vector<unsigned char> systemSid = LocalSystemSid();
    if (userSid.empty() || systemSid.empty())
        return;
    const auto aceSize = [](const std::vector<unsigned char>& sid) {
        // An ACE's size includes its SidStart DWORD, which the SID overlays, so that DWORD is
        // subtracted; the total is rounded up to a multiple of 4, so 42 becomes 44.
        return sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + sid.size();
    };
    acl_.resize((sizeof(ACL) + aceSize(userSid) + aceSize(systemSid) + 3) & ~std::size_t(3));
    auto* acl = reinterpret_cast<PACL>(acl_.data());
    if (!InitializeAcl(acl, DWORD(acl_.size()), ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, access, userSid.data()) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, access, systemSid.data()) ||
        !InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE))
        return;
    attributes_.lpSecurityDescriptor = &descriptor_;
}

} // namespace vp::win32
