// The sign that marks every frame of the game as running with the overlay: the logo as a sprite
// near the top of the screen, the time string in its place (versions, local time and the pilot's
// F5 chat channel), or in the fail-safe mode a vertical sign copied to the left screen edge.
#pragma once

#include "d3dx/zeph_d3dx.h"

namespace zeph {

class CGraphics;

class CZEPHSign {
public:
    CZEPHSign(IDirect3DDevice8* device, CGraphics* graphics);
    ~CZEPHSign();
    CZEPHSign(const CZEPHSign&) = delete;
    CZEPHSign& operator=(const CZEPHSign&) = delete;

    void DrawSign();
    void DrawAntiAliasSafeSign();
    void DrawTimeString(bool onStation);
    // The pilot's F5 channel, read from the game's files at most every 30 s or on request.
    const char* GetBoothChannel();

private:
    void CreateSignTexture();
    void CreateAntiAliasSafeSurface(D3DFORMAT format);

    IDirect3DDevice8* device_;
    CGraphics* graphics_;
    IDirect3DTexture8* texture_ = nullptr;
    IDirect3DSurface8* surface_ = nullptr;
    D3DFORMAT surfaceFormat_ = D3DFMT_UNKNOWN;
    // A back buffer format the copy path cannot fill: not tried again every frame.
    D3DFORMAT unfillableFormat_ = D3DFMT_UNKNOWN;
    d3dx::TextTexture timeText_;
};

} // namespace zeph
