#include "zeph_d3dx.h"

#include "frame_stats.h"

#include <cstring>

namespace zeph::d3dx {

TextTexture::~TextTexture() {
    Release();
}

void TextTexture::Release() {
    SafeRelease(texture_);
    text_[0] = 0;
    fontHeight_ = 0;
}

HRESULT TextTexture::SetText(IDirect3DDevice8* device, const char* text, int fontHeight, UINT width,
                             UINT height) {
    if (texture_ && width == width_ && height == height_ && fontHeight == fontHeight_ &&
        std::strncmp(text, text_, sizeof text_) == 0)
        return D3D_OK;
    if (!texture_ || width != width_ || height != height_) {
        SafeRelease(texture_);
        const HRESULT hr =
            device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_);
        if (FAILED(hr)) {
            texture_ = nullptr;
            return hr;
        }
        stats::CountResource();
        width_ = width;
        height_ = height;
    }

    // White text on black in a top-down 32-bit DIB; the red channel is then the coverage.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = LONG(width);
    bi.bmiHeader.biHeight = -LONG(height);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = dc ? CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    HFONT font = CreateFontA(-fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "");
    HRESULT hr = E_FAIL;
    if (dc && dib && font) {
        HGDIOBJ oldBitmap = SelectObject(dc, dib);
        HGDIOBJ oldFont = SelectObject(dc, font);
        std::memset(bits, 0, std::size_t(width) * height * 4);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        RECT r = {0, 0, LONG(width), LONG(height)};
        DrawTextA(dc, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
        GdiFlush();
        D3DLOCKED_RECT locked;
        hr = texture_->LockRect(0, &locked, nullptr, 0);
        if (SUCCEEDED(hr)) {
            const auto* src = static_cast<const std::uint32_t*>(bits);
            for (UINT y = 0; y < height; ++y) {
                auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(locked.pBits) +
                                                             std::size_t(locked.Pitch) * y);
                for (UINT x = 0; x < width; ++x)
                    out[x] = (src[std::size_t(y) * width + x] >> 16 & 0xFF) << 24 | 0x00FFFFFF;
            }
            texture_->UnlockRect(0);
            std::strncpy(text_, text, sizeof text_ - 1);
            text_[sizeof text_ - 1] = 0;
            fontHeight_ = fontHeight;
        }
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (font)
        DeleteObject(font);
    if (dib)
        DeleteObject(dib);
    if (dc)
        DeleteDC(dc);
    return hr;
}

} // namespace zeph::d3dx
