/*
 * Shows the scanner state in one of two ways: DrawScanIndicator draws the blinking picture as a
 * sprite, and DrawScanCube draws a textured cube with its own transforms under the states
 * SetCubeStates sets. The blink phase and the cube's angles are file-level globals, so every
 * CZEPHScan instance shares them. Both textures and the vertex buffer are created on the first
 * draw that needs them and are tried again on later draws while creation fails. The destructor
 * releases all three.
 */
#include "CZEPHScan.h"

#include "CGraphics.h"
#include "frame_stats.h"
#include "log.h"
#include "proxy_globals.h"
#include "scan_cube.h"

#include <cstring>

namespace zeph {

namespace {

constexpr int kScanTextureId = 121;
constexpr int kCubeTextureId = 125;
constexpr UINT kCubeTextureSize = 32;
constexpr D3DCOLOR kBlackKey = 0xFF000000;
constexpr D3DCOLOR kWhiteKey = 0xFFFFFFFF;
constexpr D3DCOLOR kScanColour = 0x66FFFFFF; // 40 % opaque
constexpr int kScanSlot = 3;

// The blink and the cube's turn are the process's, whichever device draws them.
Blink g_blink;
// Advanced in DrawScanCube before BeginCube is tried, so the cube keeps turning even on frames
// where it is not drawn.
CubeAngles g_angles;

} // namespace

// Built on SetCommonOverlayStates, so the shared overlay states come first and these three render
// states override them. The identity transforms hold only until DrawScanCube sets the real ones
// after BeginCube succeeds.
void CZEPHScan::SetCubeStates(IDirect3DDevice8* device) {
    d3dx::SetCommonOverlayStates(device);
    static const d3dx::RenderStateValue kRenderStates[] = {
        {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_ALPHATESTENABLE, FALSE},
        {D3DRS_CULLMODE, D3DCULL_CCW},
    };
    static const d3dx::StageStateValue kStageStates[] = {
        {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
        {0, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    };
    d3dx::SetStates(device, kRenderStates, kStageStates);
    device->SetVertexShader(kCubeVertexFormat);
    const D3DMATRIX identity = d3dx::ToD3D(MatrixIdentity());
    for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
        device->SetTransform(t, &identity);
}

CZEPHScan::CZEPHScan(IDirect3DDevice8* device, CGraphics* graphics) : device_(device), graphics_(graphics) {
    ZephLog("ZEPH:CZEPHScan Constructor called\r\n");
}

CZEPHScan::~CZEPHScan() {
    ZephLog("ZEPH:CZEPHScan Destructor called\r\n");
    d3dx::SafeRelease(scanTexture_);
    d3dx::SafeRelease(cubeVertices_);
    d3dx::SafeRelease(cubeTexture_);
}

void CZEPHScan::CreateScanTexture() {
    ZephLog("ZEPH:CZEPHScan::CreateScanTexture called\r\n");
    d3dx::SafeRelease(scanTexture_);
    // The result is not checked; DrawScanIndicator tries again on each call while scanTexture_
    // stays null.
    d3dx::FillTextureFromResource(device_, gl_hThisInstance, kScanTextureId, kScanPictureWidth,
                                  kScanPictureHeight, kBlackKey, &scanTexture_);
}

void CZEPHScan::Create3DTexture() {
    ZephLog("ZEPH:CZEPHScan::Create3DTexture called\r\n");
    d3dx::SafeRelease(cubeTexture_);
    if (FAILED(d3dx::FillTextureFromResource(device_, gl_hThisInstance, kCubeTextureId, kCubeTextureSize,
                                             kCubeTextureSize, kWhiteKey, &cubeTexture_)))
        ZephLog("ZEPH:CZEPHScan::Create3DTexture failed. ERROR ***\r\n");
}

void CZEPHScan::Create3DVertexBuffer() {
    ZephLog("ZEPH:CZEPHScan::Create3DVertexBuffer called\r\n");
    // The managed pool lets D3D keep the buffer's contents on its own; write-only fits a buffer
    // that is filled once here and never read back.
    if (FAILED(device_->CreateVertexBuffer(sizeof kCubeVertices, D3DUSAGE_WRITEONLY, kCubeVertexFormat,
                                           D3DPOOL_MANAGED, &cubeVertices_))) {
        cubeVertices_ = nullptr;
        ZephLog("ZEPH:CZEPHScan::Create3DVertexBuffer(1) failed. ERROR ***\r\n");
        return;
    }
    // Counted only once creation has succeeded.
    stats::CountResource();
    BYTE* data = nullptr;
    // On a failed lock the buffer is released, so the next DrawScanCube builds it anew instead of
    // drawing unfilled vertices.
    if (FAILED(cubeVertices_->Lock(0, sizeof kCubeVertices, &data, 0))) {
        ZephLog("ZEPH:CZEPHScan::Create3DVertexBuffer(2) failed. ERROR ***\r\n");
        d3dx::SafeRelease(cubeVertices_);
        return;
    }
    std::memcpy(data, kCubeVertices.data(), sizeof kCubeVertices);
    cubeVertices_->Unlock();
}

void CZEPHScan::DrawScanIndicator() {
    if (!scanTexture_)
        CreateScanTexture();
    // In the blink's hidden phase nothing is drawn, but the texture is kept.
    if (!scanTexture_ || !g_blink.Visible(GetTickCount()))
        return;
    ScreenSize screen;
    if (d3dx::Sprite* sprite = graphics_->BeginSprite(&screen)) {
        const ScaledQuad q = ScanPictureQuad(screen);
        sprite->Draw(kScanSlot, scanTexture_, kScanPictureWidth, kScanPictureHeight,
                     {0, 0, kScanPictureWidth, kScanPictureHeight}, float(q.left), float(q.top),
                     float(q.width), float(q.height), kScanColour);
    }
}

void CZEPHScan::DrawScanCube() {
    if (!cubeTexture_)
        Create3DTexture();
    if (!cubeTexture_)
        return;
    if (!cubeVertices_)
        Create3DVertexBuffer();
    if (!cubeVertices_)
        return;
    g_angles.Advance();
    ScreenSize screen;
    if (graphics_->BeginCube(&screen)) {
        // The aspect ratio comes from the screen BeginCube reports: 1024 x 768 gives 1.333.
        const CubeTransforms t = CubeTransformsFor(g_angles, float(screen.width) / float(screen.height));
        const D3DMATRIX world = d3dx::ToD3D(t.world), view = d3dx::ToD3D(t.view),
                        projection = d3dx::ToD3D(t.projection);
        device_->SetTransform(D3DTS_VIEW, &view);
        device_->SetTransform(D3DTS_PROJECTION, &projection);
        device_->SetTransform(D3DTS_WORLD, &world);
        device_->SetTexture(0, cubeTexture_);
        device_->SetStreamSource(0, cubeVertices_, sizeof(CubeVertex));
        // A triangle list, so each three vertices form one triangle.
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kCubeVertexCount / 3);
        // Unbinding the texture keeps the cube's texture out of whatever is drawn next on stage 0.
        device_->SetTexture(0, nullptr);
    }
}

} // namespace zeph
