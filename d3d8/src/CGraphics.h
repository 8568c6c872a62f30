// One per device: the proxy's end of the shared blocks and the dispatcher that draws the
// overlays into every frame just before the game presents it: the sign, in flight the scan
// indicator and the headlight, and the console.
#pragma once

#include "CMMFComms.h"
#include "CZEPHConsole.h"
#include "CZEPHHeadlights.h"
#include "CZEPHScan.h"
#include "CZEPHSign.h"
#include "d3dx/zeph_d3dx.h"

#include <memory>

namespace zeph {

class CGraphics : public CMMFComms {
public:
    explicit CGraphics(IDirect3DDevice8* device);
    ~CGraphics() override;

    // The per-frame dispatch, run by the device wrapper's Present before it forwards.
    void Render();
    // Tears the overlays down and releases their Direct3D resources (the device is going away);
    // Render draws nothing from then on.
    void ReleaseOverlays();
    // Before a device Reset: nothing of the overlays' has to go but the recorded state blocks.
    void BeforeReset();

    // For the overlays while Render runs: the frame's scene entered for quads drawn by the sprite,
    // for the scan cube, or for rectangle copies. Null or false: nothing is to be drawn.
    d3dx::Sprite* BeginSprite(ScreenSize* backBuffer);
    bool BeginCube(ScreenSize* backBuffer);
    bool BeginCopy();

private:
    void Dispatch();

    IDirect3DDevice8* device_;
    std::unique_ptr<d3dx::OverlayFrame> frame_;
    int spritePass_ = -1, cubePass_ = -1;
    std::unique_ptr<d3dx::Sprite> sprite_; // shared by the overlays drawn as quads
    std::unique_ptr<CZEPHSign> sign_;
    std::unique_ptr<CZEPHConsole> console_; // null once the overlays are released
    std::unique_ptr<CZEPHScan> scan_;
    std::unique_ptr<CZEPHHeadlights> headlights_;
};

} // namespace zeph
