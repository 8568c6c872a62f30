// The headlight: a white point light (light 10) switched into the game's scene at the eye, and a
// bulb picture at the screen's centre while it is on.
#pragma once

#include "d3dx/zeph_d3dx.h"

namespace zeph {

class CGraphics;

class CZEPHHeadlights {
public:
    CZEPHHeadlights(IDirect3DDevice8* device, CGraphics* graphics);
    ~CZEPHHeadlights();
    CZEPHHeadlights(const CZEPHHeadlights&) = delete;
    CZEPHHeadlights& operator=(const CZEPHHeadlights&) = delete;

    // Light 10 set and enabled (it stays so for the game's scene), the bulb drawn.
    void HeadlightsOn();
    void HeadlightsOff();

private:
    void CreateBulbTexture();

    IDirect3DDevice8* device_;
    CGraphics* graphics_;
    IDirect3DTexture8* bulb_ = nullptr;
};

} // namespace zeph
