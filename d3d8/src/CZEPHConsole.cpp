#include "CZEPHConsole.h"

#include "CGraphics.h"
#include "frame_stats.h"
#include "log.h"

namespace zeph {

namespace {

constexpr D3DCOLOR kTransparentKey = 0xFF010101; // RGB(1,1,1)
constexpr D3DCOLOR kCopyKey = 0xFF000000;
constexpr int kSpriteSlot = 0; // the console's quad in the shared sprite

// One opening counter for every console of the process.
OpeningCounter g_opening;

} // namespace

CZEPHConsole::CZEPHConsole(IDirect3DDevice8* device, CGraphics* graphics)
    : device_(device), graphics_(graphics) {
    ZephLog("ZEPH:CZEPHConsole Constructor called\r\n");
}

CZEPHConsole::~CZEPHConsole() {
    ZephLog("ZEPH:CZEPHConsole Destructor called\r\n");
    d3dx::SafeRelease(surface_);
    d3dx::SafeRelease(texture_);
}

void CZEPHConsole::CreateConsoleTexture() {
    d3dx::SafeRelease(surface_);
    surfaceFormat_ = D3DFMT_UNKNOWN;
    // The texture is refilled in place; a picture that does not check out leaves the last one.
    const HRESULT hr = d3dx::FillTextureFromFileImage(device_, graphics_->PictureData(),
                                                      graphics_->PictureViewSize(), kConsoleTextureWidth,
                                                      kConsoleTextureHeight, kTransparentKey, &texture_);
    pictureRejected_ = hr == D3DERR_INVALIDCALL;
    if (pictureRejected_)
        ZephLog("ZEPH:CZEPHConsole::CreateConsoleTexture: picture block is no readable BMP, ignored. ERROR "
                "***\r\n");
    else if (FAILED(hr))
        ZephLog("ZEPH:CZEPHConsole::CreateConsoleTexture failed. ERROR ***\r\n");
}

void CZEPHConsole::CreateAntiAliasSafeSurface(D3DFORMAT format) {
    d3dx::SafeRelease(texture_);
    if (surface_ && format != surfaceFormat_)
        d3dx::SafeRelease(surface_);
    surfaceFormat_ = format;
    const bool fresh = !surface_;
    if (fresh) {
        if (FAILED(device_->CreateImageSurface(kConsoleTextureWidth, kConsoleTextureHeight, format,
                                               &surface_))) {
            surface_ = nullptr;
            ZephLog("ZEPH:CZEPHConsole::CreateAntiAliasSafeSurface(1) failed. ERROR ***\r\n");
            return;
        }
        stats::CountResource();
    }
    const HRESULT hr = d3dx::LoadSurfaceFromFileImage(surface_, graphics_->PictureData(),
                                                      graphics_->PictureViewSize(), kCopyKey);
    // A picture that does not check out leaves the surface untouched: the last picture stays.
    // Neither it nor a back buffer format the proxy cannot fill is tried again every frame; the
    // format says nothing against the picture, which the texture path still takes.
    pictureRejected_ = hr == D3DERR_INVALIDCALL;
    unfillableFormat_ = hr == D3DERR_WRONGTEXTUREFORMAT ? format : D3DFMT_UNKNOWN;
    if (hr == D3DERR_INVALIDCALL && !fresh) {
        ZephLog("ZEPH:CZEPHConsole::CreateAntiAliasSafeSurface: picture block is no readable BMP, ignored. "
                "ERROR ***\r\n");
    } else if (FAILED(hr)) {
        ZephLog("ZEPH:CZEPHConsole::CreateAntiAliasSafeSurface(2) failed. ERROR ***\r\n");
        d3dx::SafeRelease(surface_);
    }
}

void CZEPHConsole::DrawConsole(bool onStation) {
    if (!graphics_->ConsoleShown()) {
        g_opening.Restart();
        return;
    }
    if (!texture_ && !pictureRejected_)
        CreateConsoleTexture();
    if (!texture_)
        return;
    const D3DCOLOR colour = graphics_->ConsoleColour();
    const double factor = g_opening.Advance(graphics_->PopupSpeed(), onStation);
    const std::uint8_t px = graphics_->ConsolePositionX(), py = graphics_->ConsolePositionY();
    const bool wide = graphics_->ConsoleWide();
    ScreenSize screen;
    if (d3dx::Sprite* sprite = graphics_->BeginSprite(&screen)) {
        const ConsoleQuad q = ComputeConsoleQuad(screen, px, py, wide, factor);
        sprite->Draw(kSpriteSlot, texture_, kConsoleTextureWidth, kConsoleTextureHeight,
                     {0, 0, q.sourceWidth, q.sourceHeight}, float(q.left), float(q.top), float(q.width),
                     float(q.height), colour);
    }
}

void CZEPHConsole::DrawAntiAliasSafeConsole() {
    if (!graphics_->ConsoleShown())
        return;
    IDirect3DSurface8* back = nullptr;
    if (FAILED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    // The copy surface must match the back buffer's format to be copied onto it.
    if ((!surface_ || desc.Format != surfaceFormat_) && !pictureRejected_ && desc.Format != unfillableFormat_)
        CreateAntiAliasSafeSurface(desc.Format);
    const CopyPlacement place =
        ComputeFailsafeCopy({int(desc.Width), int(desc.Height)}, graphics_->ConsolePositionX(),
                            graphics_->ConsolePositionY(), graphics_->ConsoleWide());
    if (surface_ && desc.Format == surfaceFormat_ && place.visible && graphics_->BeginCopy()) {
        const RECT source = {0, 0, place.width, place.height};
        const POINT at = {place.x, place.y};
        device_->CopyRects(surface_, &source, 1, back, &at);
    }
    back->Release();
}

} // namespace zeph
