#include "CGraphics.h"

#include "frame_stats.h"
#include "log.h"

namespace zeph {

CGraphics::CGraphics(IDirect3DDevice8* device) : device_(device) {
    ZephLog("ZEPH:CGraphics: Constructor called.\r\n");
    frame_ = std::make_unique<d3dx::OverlayFrame>(device_);
    spritePass_ = frame_->AddPass(d3dx::Sprite::SetSpriteStates);
    cubePass_ = frame_->AddPass(CZEPHScan::SetCubeStates);
    sprite_ = std::make_unique<d3dx::Sprite>(device_);
    sign_ = std::make_unique<CZEPHSign>(device_, this);
    console_ = std::make_unique<CZEPHConsole>(device_, this);
    scan_ = std::make_unique<CZEPHScan>(device_, this);
    headlights_ = std::make_unique<CZEPHHeadlights>(device_, this);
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
    frame_.reset();
}

void CGraphics::BeforeReset() {
    if (frame_)
        frame_->ForgetDeviceState();
}

d3dx::Sprite* CGraphics::BeginSprite(ScreenSize* backBuffer) {
    return frame_->Enter(spritePass_, backBuffer) ? sprite_.get() : nullptr;
}

bool CGraphics::BeginCube(ScreenSize* backBuffer) {
    return frame_->Enter(cubePass_, backBuffer);
}

bool CGraphics::BeginCopy() {
    return frame_->EnterScene();
}

// The overlays of one frame share one scene and one save of the game's states, given back at
// the end.
void CGraphics::Render() {
    if (!console_) // the overlays were released: the device is going away
        return;
    Dispatch();
    frame_->Finish();
}

void CGraphics::Dispatch() {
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
