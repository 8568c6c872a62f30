/*
 * Draws the overlay's sign in two forms: a sprite from a texture, or in the fail-safe path a plain
 * surface copied onto the back buffer with CopyRects. Building either form releases the other.
 * DrawTimeString builds the time line from the local clock, the main program's version while the
 * control block is open, the proxy's version and the pilot's channel. It then draws that line as a
 * sprite through a cached text texture. The channel is held in a file-level BoothChannel that
 * every instance shares.
 */
#include "CZEPHSign.h"

#include "CGraphics.h"
#include "frame_stats.h"
#include "log.h"
#include "proxy_globals.h"

#include <common/shared_layout.h>

#include <algorithm>

namespace zeph {

namespace {

constexpr int kSignTextureId = 120;
constexpr int kSignSurfaceId = 119;
constexpr D3DCOLOR kWhiteKey = 0xFFFFFFFF;
constexpr D3DCOLOR kSignColour = 0xFFB2FFFF;
constexpr D3DCOLOR kTimeColour = 0xCCB24C33;
constexpr int kSignSlot = 1, kTimeSlot = 2;

// The pilot's channel lives across frames and devices.
BoothChannel g_channel;

} // namespace

CZEPHSign::CZEPHSign(IDirect3DDevice8* device, CGraphics* graphics) : device_(device), graphics_(graphics) {
    ZephLog("ZEPH:CZEPHSign Constructor called\r\n");
}

CZEPHSign::~CZEPHSign() {
    ZephLog("ZEPH:CZEPHSign Destructor called\r\n");
    d3dx::SafeRelease(surface_);
    d3dx::SafeRelease(texture_);
}

void CZEPHSign::CreateSignTexture() {
    // Dropping the copy surface and its format makes the copy path rebuild it when it runs again.
    d3dx::SafeRelease(surface_);
    surfaceFormat_ = D3DFMT_UNKNOWN;
    d3dx::SafeRelease(texture_);
    if (FAILED(d3dx::FillTextureFromResource(device_, gl_hThisInstance, kSignTextureId, kSignTextureSize,
                                             kSignTextureSize, kWhiteKey, &texture_)))
        ZephLog("ZEPH:CZEPHSign::CreateSignTexture failed. ERROR ***\r\n");
}

void CZEPHSign::DrawSign() {
    if (!texture_)
        CreateSignTexture();
    if (!texture_)
        return;
    ScreenSize screen;
    if (d3dx::Sprite* sprite = graphics_->BeginSprite(&screen)) {
        const SignSprite s = SignSpriteFor(screen.width);
        sprite->Draw(kSignSlot, texture_, kSignTextureSize, kSignTextureSize, s.source, float(s.at.x),
                     float(s.at.y), float(s.source.width()), float(s.source.height()), kSignColour);
    }
}

// The surface is recreated on every call, even for an unchanged format; the draw path calls this
// only when the format differs or the surface is missing.
void CZEPHSign::CreateAntiAliasSafeSurface(D3DFORMAT format) {
    d3dx::SafeRelease(texture_);
    d3dx::SafeRelease(surface_);
    surfaceFormat_ = format;
    if (FAILED(device_->CreateImageSurface(kSignSurfaceWidth, kSignSurfaceHeight, format, &surface_))) {
        surface_ = nullptr;
        ZephLog("ZEPH:CZEPHSign::CreateAntiAliasSafeSurface(1) failed. ERROR ***\r\n");
        return;
    }
    stats::CountResource();
    const HRESULT hr = d3dx::LoadSurfaceFromResource(surface_, gl_hThisInstance, kSignSurfaceId, kWhiteKey);
    if (FAILED(hr)) {
        ZephLog("ZEPH:CZEPHSign::CreateAntiAliasSafeSurface(2) failed. ERROR ***\r\n");
        d3dx::SafeRelease(surface_);
        // Only a wrong-format failure is remembered; any other load failure leaves surface_ null
        // and is tried again on the next frame.
        if (hr == D3DERR_WRONGTEXTUREFORMAT)
            unfillableFormat_ = format;
    }
}

void CZEPHSign::DrawAntiAliasSafeSign() {
    IDirect3DSurface8* back = nullptr;
    if (FAILED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    // The copy surface must match the back buffer's format to be copied onto it.
    if ((!surface_ || desc.Format != surfaceFormat_) && desc.Format != unfillableFormat_)
        CreateAntiAliasSafeSurface(desc.Format);
    // SignCopyFor gives the source rectangle on the surface and the point on the back buffer where
    // it goes.
    const SignCopy c = SignCopyFor(int(desc.Width));
    // Clipped to the back buffer: a small window still gets what fits.
    RECT source = {c.source.left, c.source.top, c.source.right, c.source.bottom};
    // Clips the width to what fits to the right of c.at.x: a 640-pixel-wide back buffer with
    // c.at.x = 600 and a source from 0 to 64 gives right = 40. When c.at.x is at or past the edge,
    // right <= left and nothing is copied.
    source.right = std::min<LONG>(source.right, source.left + LONG(desc.Width) - c.at.x);
    source.bottom = std::min<LONG>(source.bottom, source.top + LONG(desc.Height) - c.at.y);
    // A missing surface, a format that no longer matches, or an empty clipped rectangle skips the
    // copy.
    if (surface_ && desc.Format == surfaceFormat_ && source.right > source.left &&
        source.bottom > source.top && graphics_->BeginCopy()) {
        const POINT at = {c.at.x, c.at.y};
        device_->CopyRects(surface_, &source, 1, back, &at);
    }
    // The reference from GetBackBuffer is released on every path once the call has succeeded.
    back->Release();
}

const char* CZEPHSign::GetBoothChannel() {
    ChannelRead read;
    // TakeChannelRequest runs on every call, so a pending request is consumed here and handed to
    // Refresh at once. The log lines follow the flags Refresh filled in, and only on calls where
    // it reports a read.
    if (g_channel.Refresh(GetTickCount(), graphics_->TakeChannelRequest(), "", &read)) {
        if (read.userFileRead)
            ZephLog("ZEPH:CZEPHSign::GetBoothChannel pilotname: %s,%i\r\n", read.channelFile,
                    read.nameLength);
        if (read.nameRefused)
            ZephLog(
                "ZEPH:CZEPHSign::GetBoothChannel pilot name refused, it names another folder. ERROR ***\r\n");
        if (read.channelRead)
            ZephLog("ZEPH:CZEPHSign::F5 channel: %s\r\n", g_channel.text());
    }
    return g_channel.text();
}

void CZEPHSign::DrawTimeString(bool onStation) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const ClockTime time{now.wHour, now.wMinute, now.wSecond};
    char text[kTimeTextSize];
    // The main program's version is passed only while the control block is open; otherwise
    // FormatTimeString gets null in its place.
    if (graphics_->ControlOpen()) {
        char version[kVersionTextSize + 1];
        graphics_->MainVersion(version);
        FormatTimeString(text, version, kProxyVersion, time, GetBoothChannel());
    } else {
        FormatTimeString(text, nullptr, kProxyVersion, time, GetBoothChannel());
    }
    ScreenSize screen;
    d3dx::Sprite* sprite = graphics_->BeginSprite(&screen);
    // Without a sprite nothing is drawn, though the text has already been formatted and the
    // channel refreshed.
    if (!sprite)
        return;
    const TimeStringPlace place = TimeStringPlaceFor(screen.width);
    if (onStation) {
        const D3DRECT clear = {kDockedClearRect.left, kDockedClearRect.top, kDockedClearRect.right,
                               kDockedClearRect.bottom};
        // On station, a fixed rectangle of the target is cleared to colour 0 before the text is
        // drawn over it.
        device_->Clear(1, &clear, D3DCLEAR_TARGET, 0, 0.0f, 0);
    }
    // Redrawn only when the text changes: once a second.
    if (FAILED(timeText_.SetText(device_, text, place.fontHeight))) {
        ZephLog("CZEPHSign::DrawTimeString D3DXCreateFontIndirect ERROR ****");
        return;
    }
    const int width = timeText_.textWidth();
    // Centres the text in the box: a box left of 100, a box width of 200 and a text width of 120
    // give left = 140.
    const int left = place.box.left + (place.box.width() - width) / 2;
    // The source is only the text's width by the font height, taken from the fixed-size text
    // texture and drawn at that same size.
    sprite->Draw(kTimeSlot, timeText_.texture(), d3dx::TextTexture::kWidth, d3dx::TextTexture::kHeight,
                 {0, 0, width, place.fontHeight}, float(left), float(place.box.top), float(width),
                 float(place.fontHeight), kTimeColour);
}

} // namespace zeph
