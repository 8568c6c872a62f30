/*
 * Renders one line of text with GDI and copies it into a Direct3D texture. MakeCanvas builds the
 * memory DC and a 1024 × 32 DIB once, and SelectFont swaps in a font only when the height changes.
 * SetText redraws only when the text, the height or the drawn state differ. It clears the DIB,
 * draws white text, and turns each pixel's brightest channel into alpha over white. Release undoes
 * every GDI and Direct3D object and resets the fields, so the next SetText rebuilds everything.
 */
#include "zeph_d3dx.h"

#include "frame_stats.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zeph::d3dx {

void TextTexture::Release() {
    SafeRelease(texture_);
    // The original objects are put back before DeleteDC, so our font and DIB are no longer
    // selected when they are deleted below.
    if (dc_) {
        if (oldFont_)
            SelectObject(dc_, oldFont_);
        if (oldBitmap_)
            SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (font_)
        DeleteObject(font_);
    if (dib_)
        DeleteObject(dib_);
    dc_ = nullptr;
    dib_ = nullptr;
    font_ = nullptr;
    oldBitmap_ = oldFont_ = nullptr;
    bits_ = nullptr;
    fontHeight_ = textWidth_ = 0;
    // text_ is kept, so clearing drawn_ is what forces the next SetText to draw again.
    drawn_ = false;
}

// White text on black in a top-down 32-bit DIB: any channel is then the glyphs' coverage.
bool TextTexture::MakeCanvas() {
    if (dc_)
        return true;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = LONG(kWidth);
    // A negative height makes the DIB top-down, so row y of bits_ is row y of the texture in
    // SetText's copy loop.
    bi.bmiHeader.biHeight = -LONG(kHeight);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    dib_ = dc_ ? CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0) : nullptr;
    if (!dib_) {
        Release();
        return false;
    }
    stats::CountResource();
    oldBitmap_ = SelectObject(dc_, dib_);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(255, 255, 255));
    return true;
}

// A font of the given cell height: normal weight, TrueType preferred, the system's choice of face.
bool TextTexture::SelectFont(int fontHeight) {
    if (font_ && fontHeight == fontHeight_)
        return true;
    LOGFONTA description{};
    description.lfHeight = fontHeight;
    description.lfWeight = FW_NORMAL;
    description.lfOutPrecision = OUT_TT_PRECIS;
    HFONT font = CreateFontIndirectA(&description);
    if (!font)
        return false;
    stats::CountResource();
    HGDIOBJ old = SelectObject(dc_, font);
    // The first selection returns the DC's original font, which Release restores. Later selections
    // return our previous font, which is deleted only once the new one is selected.
    if (!oldFont_)
        oldFont_ = old;
    if (font_)
        DeleteObject(font_);
    font_ = font;
    fontHeight_ = fontHeight;
    drawn_ = false;
    return true;
}

HRESULT TextTexture::SetText(IDirect3DDevice8* device, const char* text, int fontHeight) {
    // For example, 40 becomes 32 and 0 becomes 1.
    fontHeight = std::clamp(fontHeight, 1, int(kHeight));
    if (drawn_ && texture_ && fontHeight == fontHeight_ && std::strncmp(text, text_, sizeof text_) == 0)
        return D3D_OK;
    if (!MakeCanvas() || !SelectFont(fontHeight))
        return E_FAIL;
    if (!texture_) {
        const HRESULT hr =
            device->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_);
        if (FAILED(hr)) {
            texture_ = nullptr;
            return hr;
        }
        stats::CountResource();
    }
    std::strncpy(text_, text, sizeof text_ - 1);
    text_[sizeof text_ - 1] = 0;
    const int length = int(std::strlen(text_));
    SIZE extent{};
    GetTextExtentPoint32A(dc_, text_, length, &extent);
    textWidth_ = std::min(int(extent.cx), int(kWidth));
    // Clearing to black removes the previous text, so a shorter string leaves no old glyphs
    // behind.
    std::memset(bits_, 0, std::size_t(kWidth) * kHeight * 4);
    TextOutA(dc_, 0, 0, text_, length);
    // This makes GDI finish drawing into bits_ before the CPU reads them.
    GdiFlush();

    D3DLOCKED_RECT locked;
    const HRESULT hr = texture_->LockRect(0, &locked, nullptr, 0);
    if (FAILED(hr))
        return hr;
    const auto* src = static_cast<const std::uint32_t*>(bits_);
    for (UINT y = 0; y < kHeight; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(locked.pBits) +
                                                     std::size_t(locked.Pitch) * y);
        for (UINT x = 0; x < kWidth; ++x) {
            const std::uint32_t c = src[std::size_t(y) * kWidth + x];
            // For example, an anti-aliased pixel 0x00808080 gives coverage 0x80 and the texel
            // 0x80FFFFFF.
            const std::uint32_t coverage = std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF});
            out[x] = coverage << 24 | 0x00FFFFFF;
        }
    }
    texture_->UnlockRect(0);
    stats::CountTextRedraw();
    drawn_ = true;
    return D3D_OK;
}

} // namespace zeph::d3dx
