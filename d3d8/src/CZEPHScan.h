// Shows that the main program's radar scanner is running: a blinking scan-active picture at the
// top centre of the screen, or a small textured cube turning in the upper right of the view.
#pragma once

#include "d3dx/zeph_d3dx.h"

namespace zeph {

class CZEPHScan {
public:
    CZEPHScan(IDirect3DDevice8* device, d3dx::Sprite* sprite);
    ~CZEPHScan();
    CZEPHScan(const CZEPHScan&) = delete;
    CZEPHScan& operator=(const CZEPHScan&) = delete;

    void DrawScanIndicator();
    void DrawScanCube();
    // Before a device Reset: the cube's recorded states go.
    void ForgetDeviceState() { cubePass_.ForgetDeviceState(); }

private:
    void CreateScanTexture();
    void Create3DTexture();
    void Create3DVertexBuffer();

    IDirect3DDevice8* device_;
    d3dx::Sprite* sprite_;
    d3dx::OverlayPass cubePass_;
    IDirect3DTexture8* cubeTexture_ = nullptr;
    IDirect3DTexture8* scanTexture_ = nullptr;
    IDirect3DVertexBuffer8* cubeVertices_ = nullptr;
};

} // namespace zeph
