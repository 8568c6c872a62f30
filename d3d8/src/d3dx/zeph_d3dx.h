// A small layer of our own in place of the Direct3D 8 extension library: textures and surfaces
// from in-memory BMP images (with a colour key), and a sprite that draws textured, tinted quads
// and leaves the device state as it found it.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include "console_geometry.h"
#include "picture_pixels.h"

#include <cstddef>

namespace zeph::d3dx {

// The decoder's format for a Direct3D format, or false when the proxy cannot fill it.
bool ToPixelFormat(D3DFORMAT format, PixelFormat* out);

// A width x height texture (one level, A8R8G8B8, managed pool) holding the top-left of the BMP
// file image, unscaled; pixels of the opaque colour `colourKey` become transparent black. The
// image is checked against `length` readable bytes first: D3DERR_INVALIDCALL when it is not a
// plain BMP lying inside them. An existing texture of that size in *texture is refilled instead
// of replaced.
HRESULT FillTextureFromFileImage(IDirect3DDevice8* device, const unsigned char* image, std::size_t length,
                                 UINT width, UINT height, D3DCOLOR colourKey, IDirect3DTexture8** texture);
// Loads the top-left of a BMP file image into the whole of a lockable surface in its own format:
// D3DERR_INVALIDCALL (surface untouched) when the image does not check out, as above;
// D3DERR_WRONGTEXTUREFORMAT when the surface's format is not one the proxy fills.
HRESULT LoadSurfaceFromFileImage(IDirect3DSurface8* surface, const unsigned char* image, std::size_t length,
                                 D3DCOLOR colourKey);

// Releases a COM pointer and clears it.
template <typename T>
void SafeRelease(T*& p) {
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// A part of a texture in texels.
struct TexelRect {
    int left, top, right, bottom;
};

// Draws textured, tinted quads over the back buffer with pre-transformed vertices. Begin saves
// everything it changes (the states in a recorded state block, render target, viewport and the
// vertex stream), End puts it all back. Nothing is created per frame: the two state blocks and a
// small vertex buffer in the managed pool are made on first use and kept. Each overlay draws its
// quad in a slot of its own, and a slot's vertices are written only when its quad changes, so
// a steady frame never locks the buffer.
class Sprite {
public:
    static constexpr int kSlots = 8;

    explicit Sprite(IDirect3DDevice8* device) : device_(device) {}
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Drops the state blocks (before a device Reset); they are recorded again on next use.
    void ForgetDeviceState();
    // Saves the device state and sets the sprite's own; reports the back buffer's size. False
    // (and nothing to End) when the state cannot be saved.
    bool Begin(ScreenSize* backBuffer);
    // Draws `source` of a texW x texH texture into the screen rectangle, modulated by `colour`,
    // from quad slot `slot` (0 to kSlots - 1).
    void Draw(int slot, IDirect3DTexture8* texture, int texW, int texH, TexelRect source, float x, float y,
              float width, float height, D3DCOLOR colour);
    void End();

private:
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    static constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    bool RecordStateBlocks();
    void SetSpriteStates();
    bool WriteQuad(int slot, const Vertex (&quad)[4]);

    IDirect3DDevice8* device_;
    DWORD savedStates_ = 0;
    DWORD spriteStates_ = 0;
    IDirect3DSurface8* savedTarget_ = nullptr;
    IDirect3DSurface8* savedDepth_ = nullptr;
    bool targetChanged_ = false;
    D3DVIEWPORT8 savedViewport_{};
    IDirect3DVertexBuffer8* savedStream_ = nullptr;
    UINT savedStride_ = 0;
    IDirect3DVertexBuffer8* quads_ = nullptr;
    Vertex written_[kSlots][4]{};
};

} // namespace zeph::d3dx
