/*
 * Holds the proxy's views of the control and picture blocks as two NamedMapping members.
 * SetupControlMMF and SetupDataMMF open and map a block only while its view is not held. Every
 * control accessor goes through control(), so each one returns a neutral value while that view is
 * unmapped. CheckIfVextaShutDown drops both views once the control block stops reporting the main
 * program as active, and the destructor drops them too; after that, setup must run again before
 * any field is read.
 */
#include "CMMFComms.h"

#include "log.h"

#include <cstring>
#include <utility>

namespace zeph {

using vp::win32::NamedMapping;

CMMFComms::CMMFComms() {
    ZephLog("ZEPH:CMMFComms: Constructor reached.\r\n");
}

CMMFComms::~CMMFComms() {
    ZephLog("ZEPH:CMMFComms: Destructor reached.\r\n");
    ReleaseAllMMF();
}

bool CMMFComms::SetupControlMMF() {
    if (!control()) {
        // A failed open leaves control_ unmapped and the version unwritten, so a later call can
        // try again.
        NamedMapping mapping = NamedMapping::Open(kControlBlockName, FILE_MAP_ALL_ACCESS);
        if (!mapping)
            return false;
        ZephLog("ZEPH:CMMFComms::SetupControlMMF: control MMF opened.\r\n");
        // A view smaller than the control block's layout is refused so no field read runs past the
        // view; the mapping is not kept.
        if (!mapping.Map(FILE_MAP_ALL_ACCESS) || mapping.size() < kControlBlockSize) {
            ZephLog("ZEPH:CMMFComms::SetupControlMMF: control MMF VIEW ERROR ***.\r\n");
            return false;
        }
        control_ = std::move(mapping);
        ZephLog("ZEPH:CMMFComms::SetupControlMMF: control MMF view created.\r\n");
    }
    // The version is written on every call, also when the view was already held.
    WriteVersionText(control()->ZEPHVersion, control()->ZEPHVersionEnd, kProxyVersion);
    return true;
}

bool CMMFComms::SetupDataMMF() {
    if (picture_.data())
        return true;
    NamedMapping mapping = NamedMapping::Open(kPictureBlockName, FILE_MAP_ALL_ACCESS);
    if (!mapping)
        return false;
    ZephLog("ZEPH:CMMFComms::SetupDataMMF: data MMF opened.\r\n");
    if (!mapping.Map(FILE_MAP_ALL_ACCESS)) {
        ZephLog("ZEPH:CMMFComms::SetupDataMMF: data MMF VIEW ERROR ***.\r\n");
        return false;
    }
    picture_ = std::move(mapping);
    ZephLog("ZEPH:CMMFComms::SetupDataMMF: data MMF view created.\r\n");
    return true;
}

bool CMMFComms::CheckIfVextaShutDown() {
    // Only a value of exactly 1 counts as active; an unmapped control block counts as shut down,
    // so calling this before SetupControlMMF returns true.
    if (control() && control()->VextaActive == 1)
        return false;
    ReleaseAllMMF();
    ZephLog("ZEPH:CMMFComms::CheckIfVextaShutDown: MMFs released on VextaPro ShutDown.\r\n");
    return true;
}

void CMMFComms::ReleaseAllMMF() {
    ZephLog("ZEPH:CMMFComms::ReleaseAllMMF called.\r\n");
    control_.Reset();
    picture_.Reset();
}

std::uint32_t CMMFComms::ConsoleColour() const {
    const ControlBlock* c = control();
    if (!c)
        return 0;
    // Packed as 0xAARRGGBB: alpha 0x80, red 0xFF, green 0x10, blue 0x00 give 0x80FF1000.
    return std::uint32_t(c->ColorAlpha) << 24 | std::uint32_t(c->ColorRed) << 16 |
           std::uint32_t(c->ColorGreen) << 8 | c->ColorBlue;
}

int CMMFComms::ScanMode() const {
    const int mode = control() ? control()->ScanMode : 0;
    // Any other value, including the 0 returned while unmapped, becomes kScanOff.
    return mode == kScanBlink || mode == kScanCube ? mode : kScanOff;
}

void CMMFComms::MainVersion(char (&out)[kVersionTextSize + 1]) const {
    // Zeroing the whole buffer first leaves the last byte as terminator even when the copied text
    // fills all kVersionTextSize bytes.
    std::memset(out, 0, sizeof out);
    if (control())
        std::memcpy(out, control()->VextaVersion, kVersionTextSize);
}

bool CMMFComms::TakeChannelRequest() {
    if (!control() || control()->ChannelF5Active == 0)
        return false;
    // Clearing the flag in the shared block makes one request return true only once.
    control()->ChannelF5Active = 0;
    return true;
}

void CMMFComms::SetOnStation(bool onStation) {
    if (control())
        control()->OnStationMode = onStation ? 1 : 0;
}

} // namespace zeph
