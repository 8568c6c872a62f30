// The main program's console picture drawn into the game's frames: blended through a texture
// (opacity, tint, transparent key colour, opening effect, scaled to the screen), or in the
// fail-safe mode on station copied opaque from a plain surface.
#pragma once

#include "d3dx/zeph_d3dx.h"

namespace zeph {

class CGraphics;

class CZEPHConsole {
public:
    CZEPHConsole(IDirect3DDevice8* device, CGraphics* graphics);
    ~CZEPHConsole();
    CZEPHConsole(const CZEPHConsole&) = delete;
    CZEPHConsole& operator=(const CZEPHConsole&) = delete;

    // Rebuild the texture or the copy surface from the picture block; each drops the other.
    void CreateConsoleTexture();
    void CreateAntiAliasSafeSurface(D3DFORMAT format);
    void DrawConsole(bool onStation);
    void DrawAntiAliasSafeConsole();

private:
    IDirect3DDevice8* device_;
    CGraphics* graphics_;
    IDirect3DTexture8* texture_ = nullptr;
    IDirect3DSurface8* surface_ = nullptr;
    D3DFORMAT surfaceFormat_ = D3DFMT_UNKNOWN;
    // The picture block held no readable picture: not tried again until a new picture is flagged.
    bool pictureRejected_ = false;
    // A back buffer format the copy path cannot fill: not tried again until a new picture.
    D3DFORMAT unfillableFormat_ = D3DFMT_UNKNOWN;
};

} // namespace zeph
