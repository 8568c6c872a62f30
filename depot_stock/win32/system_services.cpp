/*
 * Supplies the model's Windows services: finding the running program's path, reading its version
 * resource and file date, and formatting the current date and time in the user's locale.
 * ReadProgramInfo takes the path from ExecutablePath, fills the fixed version numbers, and pulls
 * text entries through VersionString. Every lookup that fails leaves its field at the ProgramInfo
 * default rather than raising.
 */
#include "system_services.h"

#include <windows.h>

#include <vector>

namespace vp::win32 {

namespace {

std::string DateText(const SYSTEMTIME* when) {
    char text[128] = "";
    // A null `when` makes the API format today's date; formatting failure yields an empty string.
    return GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, when, nullptr, text, sizeof text) ? text : "";
}

std::string VersionString(const std::vector<char>& block, const char* name) {
    struct Translation {
        WORD language, codepage;
    }* translation = nullptr;
    UINT length = 0;
    // Only the first language/codepage pair is used; a Translation block shorter than one pair
    // means there are no string entries to look up.
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
        length < sizeof(Translation))
        return {};
    char path[96];
    // Each of the two words is printed as four hex digits, forming the key under which the string
    // table for that pair is stored.
    wsprintfA(path, "\\StringFileInfo\\%04x%04x\\%s", translation->language, translation->codepage, name);
    char* value = nullptr;
    if (!VerQueryValueA(block.data(), path, reinterpret_cast<void**>(&value), &length) || !value)
        return {};
    // The value is bounded by the reported length, so a string without a terminator cannot be read
    // past.
    return std::string(value, strnlen(value, length));
}

} // namespace

std::string ExecutablePath() {
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the path was truncated, so the buffer doubles
        // (260, 520, …) until the whole path fits.
        if (n < path.size())
            return std::string(path.data(), n);
        path.resize(path.size() * 2);
    }
}

depot::ProgramInfo ReadProgramInfo(const std::string& exePath) {
    depot::ProgramInfo info;
    info.exePath = exePath;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(exePath.c_str(), &ignored);
    std::vector<char> block(size);
    // A size of zero means there is no version resource; the version fields and strings then keep
    // their defaults.
    if (size && GetFileVersionInfoA(exePath.c_str(), 0, size, block.data())) {
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
            info.major = HIWORD(fixed->dwFileVersionMS);
            info.minor = LOWORD(fixed->dwFileVersionMS);
            // The build number is the low word of the least significant part; the high word of
            // that part is not read.
            info.build = LOWORD(fixed->dwFileVersionLS);
        }
        info.productName = VersionString(block, "ProductName");
        info.legalCopyright = VersionString(block, "LegalCopyright");
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    SYSTEMTIME when{};
    // The last-write time is converted to local time before formatting; if any of the three calls
    // fails, fileDate keeps its default.
    if (GetFileAttributesExA(exePath.c_str(), GetFileExInfoStandard, &data) &&
        FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &when))
        info.fileDate = DateText(&when);
    return info;
}

std::string SystemDesktop::ShortDate() {
    return DateText(nullptr);
}

std::string SystemDesktop::LongTime() {
    char text[128] = "";
    return GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, text, sizeof text) ? text : "";
}

void SystemDesktop::Beep() {
    MessageBeep(MB_OK);
}

} // namespace vp::win32
