/*
 * Loads BMP images, either from memory or from a module's bitmap resources, into textures and
 * surfaces. Each public entry point checks the image with CheckPicture before any pixel is
 * touched. The texture path goes through FillTexture, which reuses or recreates an A8R8G8B8
 * texture and locks level 0. The surface path first maps the surface's format with ToPixelFormat.
 * The resource variants only fetch the bytes through ResourceImage and hand them to the file-image
 * functions. All pixel copying, colour key included, is done by CopyToSurface.
 */
#include "zeph_d3dx.h"

#include "frame_stats.h"

#include <vector>

namespace zeph::d3dx {

namespace {

HRESULT FillTexture(IDirect3DDevice8* device, const unsigned char* image, const PictureView& picture,
                    UINT width, UINT height, D3DCOLOR colourKey, IDirect3DTexture8** texture) {
    // An existing texture is kept only when level 0 has exactly this size and A8R8G8B8. Otherwise
    // it is released and a new one is created.
    if (*texture) {
        D3DSURFACE_DESC desc;
        if (FAILED((*texture)->GetLevelDesc(0, &desc)) || desc.Width != width || desc.Height != height ||
            desc.Format != D3DFMT_A8R8G8B8)
            SafeRelease(*texture);
    }
    if (!*texture) {
        const HRESULT hr =
            device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture);
        if (FAILED(hr)) {
            *texture = nullptr;
            return hr;
        }
        stats::CountResource();
    }
    D3DLOCKED_RECT locked;
    const HRESULT hr = (*texture)->LockRect(0, &locked, nullptr, 0);
    // A texture created above stays in *texture even when the lock fails.
    if (FAILED(hr))
        return hr;
    // The locked pitch is passed on because the texture's rows may be padded.
    CopyToSurface(image, picture, static_cast<unsigned char*>(locked.pBits), std::size_t(locked.Pitch),
                  int(width), int(height), PixelFormat::A8R8G8B8, colourKey);
    (*texture)->UnlockRect(0);
    return D3D_OK;
}

// A bitmap resource in the picture block's form (file header first); empty when the module has
// no bitmap of that id.
std::vector<unsigned char> ResourceImage(HMODULE module, int id) {
    // A bitmap resource holds no file header of its own. A missing resource, a failed load or a
    // failed lock all give an empty vector.
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return FileImageOfPackedBitmap(static_cast<const unsigned char*>(data), SizeofResource(module, info));
}

} // namespace

// Only these five formats map to a decoder format; any other returns false and leaves *out
// unwritten.
bool ToPixelFormat(D3DFORMAT format, PixelFormat* out) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
        *out = PixelFormat::A8R8G8B8;
        return true;
    case D3DFMT_X8R8G8B8:
        *out = PixelFormat::X8R8G8B8;
        return true;
    case D3DFMT_R5G6B5:
        *out = PixelFormat::R5G6B5;
        return true;
    case D3DFMT_X1R5G5B5:
        *out = PixelFormat::X1R5G5B5;
        return true;
    case D3DFMT_A1R5G5B5:
        *out = PixelFormat::A1R5G5B5;
        return true;
    default:
        return false;
    }
}

HRESULT FillTextureFromFileImage(IDirect3DDevice8* device, const unsigned char* image, std::size_t length,
                                 UINT width, UINT height, D3DCOLOR colourKey, IDirect3DTexture8** texture) {
    const std::optional<PictureView> picture = CheckPicture(image, length);
    if (!picture)
        return D3DERR_INVALIDCALL;
    return FillTexture(device, image, *picture, width, height, colourKey, texture);
}

HRESULT LoadSurfaceFromFileImage(IDirect3DSurface8* surface, const unsigned char* image, std::size_t length,
                                 D3DCOLOR colourKey) {
    D3DSURFACE_DESC desc;
    HRESULT hr = surface->GetDesc(&desc);
    if (FAILED(hr))
        return hr;
    PixelFormat format;
    // The format is checked before the image, so an unsupported surface gives
    // D3DERR_WRONGTEXTUREFORMAT whatever the image holds.
    if (!ToPixelFormat(desc.Format, &format))
        return D3DERR_WRONGTEXTUREFORMAT;
    const std::optional<PictureView> picture = CheckPicture(image, length);
    if (!picture)
        return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    hr = surface->LockRect(&locked, nullptr, 0);
    if (FAILED(hr))
        return hr;
    // The size comes from the surface's own description, so the whole surface is the destination.
    CopyToSurface(image, *picture, static_cast<unsigned char*>(locked.pBits), std::size_t(locked.Pitch),
                  int(desc.Width), int(desc.Height), format, colourKey);
    surface->UnlockRect();
    return D3D_OK;
}

HRESULT FillTextureFromResource(IDirect3DDevice8* device, HMODULE module, int id, UINT width, UINT height,
                                D3DCOLOR colourKey, IDirect3DTexture8** texture) {
    // The vector lives until this function returns, so image.data() stays valid throughout the
    // call below.
    const std::vector<unsigned char> image = ResourceImage(module, id);
    if (image.empty())
        return D3DERR_NOTFOUND;
    return FillTextureFromFileImage(device, image.data(), image.size(), width, height, colourKey, texture);
}

HRESULT LoadSurfaceFromResource(IDirect3DSurface8* surface, HMODULE module, int id, D3DCOLOR colourKey) {
    const std::vector<unsigned char> image = ResourceImage(module, id);
    if (image.empty())
        return D3DERR_NOTFOUND;
    return LoadSurfaceFromFileImage(surface, image.data(), image.size(), colourKey);
}

} // namespace zeph::d3dx
