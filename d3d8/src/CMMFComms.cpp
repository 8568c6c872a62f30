#include "CMMFComms.h"

#include "log.h"

#include <cstring>

namespace zeph {

namespace {

// Bytes that can be read from a mapped view: the pages of its region.
std::size_t ViewSize(const void* view) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(view, &info, sizeof info) != sizeof info)
        return 0;
    return info.RegionSize;
}

} // namespace

CMMFComms::CMMFComms() {
    ZephLog("ZEPH:CMMFComms: Constructor reached.\r\n");
}

CMMFComms::~CMMFComms() {
    ZephLog("ZEPH:CMMFComms: Destructor reached.\r\n");
    ReleaseAllMMF();
}

bool CMMFComms::SetupControlMMF() {
    if (!control_) {
        if (!controlMapping_) {
            controlMapping_ = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kControlBlockName);
            if (!controlMapping_)
                return false;
            ZephLog("ZEPH:CMMFComms::SetupControlMMF: control MMF opened.\r\n");
        }
        void* view = MapViewOfFile(controlMapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0);
        if (!view || ViewSize(view) < kControlBlockSize) {
            if (view)
                UnmapViewOfFile(view);
            CloseHandle(controlMapping_);
            controlMapping_ = nullptr;
            ZephLog("ZEPH:CMMFComms::SetupControlMMF: control MMF VIEW ERROR ***.\r\n");
            return false;
        }
        control_ = static_cast<ControlBlock*>(view);
        ZephLog("ZEPH:CMMFComms::SetupControlMMF: control MMF view created.\r\n");
    }
    WriteVersionText(control_->ZEPHVersion, control_->ZEPHVersionEnd, kProxyVersion);
    return true;
}

bool CMMFComms::SetupDataMMF() {
    if (picture_)
        return true;
    if (pictureMapping_) {
        CloseHandle(pictureMapping_);
        pictureMapping_ = nullptr;
    }
    pictureMapping_ = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kPictureBlockName);
    if (!pictureMapping_)
        return false;
    ZephLog("ZEPH:CMMFComms::SetupDataMMF: data MMF opened.\r\n");
    void* view = MapViewOfFile(pictureMapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!view) {
        CloseHandle(pictureMapping_);
        pictureMapping_ = nullptr;
        ZephLog("ZEPH:CMMFComms::SetupDataMMF: data MMF VIEW ERROR ***.\r\n");
        return false;
    }
    picture_ = static_cast<unsigned char*>(view);
    pictureViewSize_ = ViewSize(view);
    ZephLog("ZEPH:CMMFComms::SetupDataMMF: data MMF view created.\r\n");
    return true;
}

bool CMMFComms::CheckIfVextaShutDown() {
    if (control_ && control_->VextaActive == 1)
        return false;
    ReleaseAllMMF();
    ZephLog("ZEPH:CMMFComms::CheckIfVextaShutDown: MMFs released on VextaPro ShutDown.\r\n");
    return true;
}

void CMMFComms::ReleaseAllMMF() {
    ZephLog("ZEPH:CMMFComms::ReleaseAllMMF called.\r\n");
    if (control_)
        UnmapViewOfFile(control_);
    if (controlMapping_)
        CloseHandle(controlMapping_);
    if (picture_)
        UnmapViewOfFile(picture_);
    if (pictureMapping_)
        CloseHandle(pictureMapping_);
    control_ = nullptr;
    controlMapping_ = nullptr;
    picture_ = nullptr;
    pictureMapping_ = nullptr;
    pictureViewSize_ = 0;
}

std::uint32_t CMMFComms::ConsoleColour() const {
    if (!control_)
        return 0;
    return std::uint32_t(control_->ColorAlpha) << 24 | std::uint32_t(control_->ColorRed) << 16 |
           std::uint32_t(control_->ColorGreen) << 8 | control_->ColorBlue;
}

int CMMFComms::ScanMode() const {
    const int mode = control_ ? control_->ScanMode : 0;
    return mode == kScanBlink || mode == kScanCube ? mode : kScanOff;
}

void CMMFComms::MainVersion(char (&out)[kVersionTextSize + 1]) const {
    std::memset(out, 0, sizeof out);
    if (control_)
        std::memcpy(out, control_->VextaVersion, kVersionTextSize);
}

bool CMMFComms::TakeChannelRequest() {
    if (!control_ || control_->ChannelF5Active == 0)
        return false;
    control_->ChannelF5Active = 0;
    return true;
}

void CMMFComms::SetOnStation(bool onStation) {
    if (control_)
        control_->OnStationMode = onStation ? 1 : 0;
}

} // namespace zeph
