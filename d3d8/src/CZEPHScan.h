// Shows that the main program's radar scanner is running: a blinking scan-active picture at the
// top centre of the screen, or a small textured cube turning in the upper right of the view.
#pragma once

#include "d3dx/zeph_d3dx.h"

namespace zeph {

class CGraphics;

class CZEPHScan {
public:
    CZEPHScan(IDirect3DDevice8* device, CGraphics* graphics);
    ~CZEPHScan();
    CZEPHScan(const CZEPHScan&) = delete;
    CZEPHScan& operator=(const CZEPHScan&) = delete;

    void DrawScanIndicator();
    void DrawScanCube();
    // Every state the cube's drawing changes: its texture's colour as it is, opaque; counter-
    // clockwise triangles culled; its own vertex format and transforms.
    static void SetCubeStates(IDirect3DDevice8* device);

private:
    void CreateScanTexture();
    void Create3DTexture();
    void Create3DVertexBuffer();

    IDirect3DDevice8* device_;
    CGraphics* graphics_;
    IDirect3DTexture8* cubeTexture_ = nullptr;
    IDirect3DTexture8* scanTexture_ = nullptr;
    IDirect3DVertexBuffer8* cubeVertices_ = nullptr;
};

} // namespace zeph
