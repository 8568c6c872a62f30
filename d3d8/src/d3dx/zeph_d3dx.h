// A small layer of our own in place of the Direct3D 8 extension library: textures and surfaces
// from in-memory BMP images and from the proxy's bitmap resources (with a colour key), a pass
// that saves every device state an overlay changes and puts it back, a sprite that draws
// textured, tinted quads inside such a pass, and text drawn by GDI into a texture.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include "console_geometry.h"
#include "matrix.h"
#include "overlay_layout.h"
#include "picture_pixels.h"
#include "sign_text.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>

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
// The same from a bitmap resource of a module (D3DERR_NOTFOUND when it has none of that id).
HRESULT FillTextureFromResource(IDirect3DDevice8* device, HMODULE module, int id, UINT width, UINT height,
                                D3DCOLOR colourKey, IDirect3DTexture8** texture);
// Loads the top-left of a BMP file image into the whole of a lockable surface in its own format:
// D3DERR_INVALIDCALL (surface untouched) when the image does not check out, as above;
// D3DERR_WRONGTEXTUREFORMAT when the surface's format is not one the proxy fills.
HRESULT LoadSurfaceFromFileImage(IDirect3DSurface8* surface, const unsigned char* image, std::size_t length,
                                 D3DCOLOR colourKey);
// The same from a bitmap resource of a module.
HRESULT LoadSurfaceFromResource(IDirect3DSurface8* surface, HMODULE module, int id, D3DCOLOR colourKey);

// Releases a COM pointer and clears it.
template <typename T>
void SafeRelease(T*& p) {
    if (p) {
        p->Release();
        p = nullptr;
    }
}

using TexelRect = Rect;

struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
struct StageStateValue {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};
void SetStates(IDirect3DDevice8* device, std::span<const RenderStateValue> renderStates,
               std::span<const StageStateValue> stageStates);
// The states every overlay sets alike: no depth test, lighting, fog, stencil or clip planes,
// solid fill, all colour channels written, stage 0 reading its texture (filtered, clamped, no
// mip levels, no texture coordinate transform), stage 1 off, no texture, no pixel shader.
// Each overlay's state setter calls it and adds its own.
void SetCommonOverlayStates(IDirect3DDevice8* device);

// The device state of one kind of overlay drawing. `setStates` sets every state that drawing
// changes; it is recorded twice: once to hold the overlay's values, once to capture the game's
// values of the same states. The two state blocks are made on first use and kept.
class OverlayPass {
public:
    using StateSetter = void (*)(IDirect3DDevice8* device);

    OverlayPass(IDirect3DDevice8* device, StateSetter setStates) : device_(device), setStates_(setStates) {}
    ~OverlayPass() { ForgetDeviceState(); }
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;

    // Drops the state blocks (before a device Reset); they are recorded again on next use.
    void ForgetDeviceState();
    // Captures the device's current values of the pass's states; false when they cannot be held.
    bool Save();
    // The overlay's values.
    void Apply();
    // The values Save captured.
    void Restore();

private:
    bool RecordStateBlocks();

    IDirect3DDevice8* device_;
    StateSetter setStates_;
    DWORD savedStates_ = 0;
    DWORD ownStates_ = 0;
};

// One frame's overlay drawing, from the first overlay to Finish: one scene bracket, the device
// pointed at the whole back buffer, and the game's values of each pass's states saved the first
// time that pass is entered (with what state blocks do not hold: render target, viewport and the
// vertex stream). Entering a pass applies its states; Finish puts everything back, so the game's
// next draw finds the device as it left it. Overlays drawn one after another in the same pass
// share the save and the restore.
class OverlayFrame {
public:
    static constexpr int kMaxPasses = 4;

    explicit OverlayFrame(IDirect3DDevice8* device) : device_(device) {}
    ~OverlayFrame();
    OverlayFrame(const OverlayFrame&) = delete;
    OverlayFrame& operator=(const OverlayFrame&) = delete;

    // A kind of drawing; the number to enter it by.
    int AddPass(OverlayPass::StateSetter setStates);
    // Inside the frame's scene with the pass's states applied; reports the back buffer's size.
    // False when the scene cannot begin or the states cannot be saved: nothing is to be drawn.
    bool Enter(int pass, ScreenSize* backBuffer);
    // Inside the frame's scene, the states as they are (for rectangle copies).
    bool EnterScene();
    // Everything back as the game left it; the scene ended. Nothing when nothing was entered.
    void Finish();
    // Before a device Reset.
    void ForgetDeviceState();

private:
    bool OpenScene();

    IDirect3DDevice8* device_;
    std::unique_ptr<OverlayPass> passes_[kMaxPasses];
    int passCount_ = 0;
    bool saved_[kMaxPasses] = {};
    int applied_ = -1;
    bool sceneOpen_ = false, sceneFailed_ = false;
    ScreenSize backBuffer_;
    IDirect3DSurface8* savedTarget_ = nullptr;
    IDirect3DSurface8* savedDepth_ = nullptr;
    bool targetChanged_ = false;
    D3DVIEWPORT8 savedViewport_{};
    IDirect3DVertexBuffer8* savedStream_ = nullptr;
    UINT savedStride_ = 0;
};

// Draws textured, tinted quads over the back buffer with pre-transformed vertices, in a frame's
// pass of SetSpriteStates. Nothing is created per frame: a small vertex buffer in the managed
// pool is made on first use and kept. Each overlay draws its quad in a slot of its own, and a
// slot's vertices are written only when its quad changes, so a steady frame never locks the
// buffer.
class Sprite {
public:
    static constexpr int kSlots = 8;

    explicit Sprite(IDirect3DDevice8* device) : device_(device) {}
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Every state the sprite's drawing changes: blending, the key colour's texels dropped.
    static void SetSpriteStates(IDirect3DDevice8* device);
    // Draws `source` of a texW x texH texture into the screen rectangle, modulated by `colour`,
    // from quad slot `slot` (0 to kSlots - 1).
    void Draw(int slot, IDirect3DTexture8* texture, int texW, int texH, TexelRect source, float x, float y,
              float width, float height, D3DCOLOR colour);

private:
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };

    bool WriteQuad(int slot, const Vertex (&quad)[4]);

    IDirect3DDevice8* device_;
    IDirect3DVertexBuffer8* quads_ = nullptr;
    Vertex written_[kSlots][4]{};
};

// One line of text drawn by GDI into a DIB and kept in a managed texture: white glyphs whose
// alpha is their coverage, so that the sprite's colour tints them. The texture is redrawn only
// when the text or the font height changes; the GDI objects and the texture are made once.
class TextTexture {
public:
    static constexpr UINT kWidth = 1024, kHeight = 32;

    TextTexture() = default;
    ~TextTexture() { Release(); }
    TextTexture(const TextTexture&) = delete;
    TextTexture& operator=(const TextTexture&) = delete;

    // The text from the texture's left edge, in a font of that cell height (at most kHeight).
    HRESULT SetText(IDirect3DDevice8* device, const char* text, int fontHeight);
    IDirect3DTexture8* texture() const { return texture_; }
    // Pixels across the text takes (at most kWidth).
    int textWidth() const { return textWidth_; }
    void Release();

private:
    bool MakeCanvas();
    bool SelectFont(int fontHeight);

    IDirect3DTexture8* texture_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    void* bits_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    int fontHeight_ = 0;
    int textWidth_ = 0;
    bool drawn_ = false;
    char text_[128] = {};
};

// A matrix of the portable core as Direct3D takes it (the same layout).
inline D3DMATRIX ToD3D(const Matrix4& m) {
    static_assert(sizeof(D3DMATRIX) == sizeof(Matrix4));
    D3DMATRIX r;
    std::memcpy(&r, &m, sizeof r);
    return r;
}

} // namespace zeph::d3dx
