#include "CGraphics.h"

#include "frame_stats.h"
#include "log.h"

namespace zeph {

CGraphics::CGraphics(IDirect3DDevice8* device) : device_(device) {
    ZephLog("ZEPH:CGraphics: Constructor called.\r\n");
    sprite_ = std::make_unique<d3dx::Sprite>(device_);
    sign_ = std::make_unique<CZEPHSign>(device_, this, sprite_.get());
    console_ = std::make_unique<CZEPHConsole>(device_, this, sprite_.get());
    scan_ = std::make_unique<CZEPHScan>(device_, sprite_.get());
    headlights_ = std::make_unique<CZEPHHeadlights>(device_, sprite_.get());
}

CGraphics::~CGraphics() {
    ZephLog("ZEPH:CGraphics: Destructor called.\r\n");
    stats::Report();
    ReleaseOverlays();
}

void CGraphics::ReleaseOverlays() {
    sign_.reset();
    scan_.reset();
    headlights_.reset();
    console_.reset();
    sprite_.reset();
}

void CGraphics::BeforeReset() {
    if (sprite_)
        sprite_->ForgetDeviceState();
    if (scan_)
        scan_->ForgetDeviceState();
}

void CGraphics::Render() {
    if (!console_) // the overlays were released: the device is going away
        return;
    // The game draws its docked screens with depth buffering and flies without it.
    DWORD depth = 0;
    device_->GetRenderState(D3DRS_ZENABLE, &depth);
    const bool onStation = depth != 0;

    if (!SetupControlMMF()) {
        // No main program: the time string is the sign.
        sign_->DrawTimeString(onStation);
        return;
    }
    if (CheckIfVextaShutDown())
        return;
    SetOnStation(onStation);

    if (FailsafeMode())
        sign_->DrawAntiAliasSafeSign();
    else if (TimeString())
        sign_->DrawTimeString(onStation);
    else
        sign_->DrawSign();

    if (!onStation) {
        switch (ScanMode()) {
        case kScanBlink:
            scan_->DrawScanIndicator();
            break;
        case kScanCube:
            scan_->DrawScanCube();
            break;
        default:
            break;
        }
        if (Headlights())
            headlights_->HeadlightsOn();
        else
            headlights_->HeadlightsOff();
    }

    // The control block is open (above): the console needs the picture block too.
    if (!SetupDataMMF())
        return;
    if (onStation && FailsafeMode()) {
        if (NewPicture()) {
            IDirect3DSurface8* back = nullptr;
            if (SUCCEEDED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) {
                D3DSURFACE_DESC desc;
                back->GetDesc(&desc);
                back->Release();
                console_->CreateAntiAliasSafeSurface(desc.Format);
            }
            ClearNewPicture();
        }
        console_->DrawAntiAliasSafeConsole();
    } else {
        if (NewPicture()) {
            console_->CreateConsoleTexture();
            ClearNewPicture();
        }
        console_->DrawConsole(onStation);
    }
}

} // namespace zeph
