/*
 * Draws textured, tinted quads for the overlay passes. SetSpriteStates serves as a pass's state
 * setter, and Draw turns a screen rectangle and a texel rectangle into a four-vertex quad, gives
 * it to WriteQuad and then draws it. WriteQuad makes the shared vertex buffer on first use and
 * keeps in written_ a copy of each slot's last vertices, so an unchanged quad is not written
 * again. Draw sets only the filter, texture and stream, so it relies on the device already being
 * in the sprite pass.
 */
#include "zeph_d3dx.h"

#include "frame_stats.h"

#include <cstring>

namespace zeph::d3dx {

namespace {

// Screen positions with rhw, one diffuse colour and one texture coordinate pair: 28 bytes, in
// Vertex's field order.
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

} // namespace

void Sprite::SetSpriteStates(IDirect3DDevice8* device) {
    // The common states go first, so the entries below take precedence over any of the same
    // states.
    SetCommonOverlayStates(device);
    static const RenderStateValue kRenderStates[] = {
        {D3DRS_ALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        // Fully transparent texels (the key colour) are dropped before blending.
        {D3DRS_ALPHATESTENABLE, TRUE},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {D3DRS_CULLMODE, D3DCULL_NONE},
    };
    // Stage 0 multiplies both colour and alpha by the vertex colour, which is how Draw's colour
    // tints and fades the sprite.
    static const StageStateValue kStageStates[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
        {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE}, {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
        {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    };
    SetStates(device, kRenderStates, kStageStates);
    device->SetVertexShader(kFvf);
}

Sprite::~Sprite() {
    SafeRelease(quads_);
}

bool Sprite::WriteQuad(int slot, const Vertex (&quad)[4]) {
    if (!quads_) {
        // One buffer holds every slot: 8 × 4 × 28 = 896 bytes.
        if (FAILED(device_->CreateVertexBuffer(kSlots * 4 * sizeof(Vertex), D3DUSAGE_WRITEONLY, kFvf,
                                               D3DPOOL_MANAGED, &quads_))) {
            quads_ = nullptr;
            return false;
        }
        stats::CountResource();
        std::memset(written_, 0, sizeof written_);
    } else if (std::memcmp(written_[slot], quad, sizeof quad) == 0) {
        return true;
    }
    BYTE* data = nullptr;
    // Only this slot's 112 bytes are locked; for example, slot 3 starts at byte 336.
    if (FAILED(quads_->Lock(UINT(slot * sizeof quad), sizeof quad, &data, 0)))
        return false;
    std::memcpy(data, quad, sizeof quad);
    quads_->Unlock();
    // The copy is updated only after a successful write, so a failed lock is tried again on the
    // next call.
    std::memcpy(written_[slot], quad, sizeof quad);
    return true;
}

void Sprite::Draw(int slot, IDirect3DTexture8* texture, int texW, int texH, TexelRect source, float x,
                  float y, float width, float height, D3DCOLOR colour) {
    if (slot < 0 || slot >= kSlots)
        return;
    // Pixel centres sit at half coordinates: shifting by half a pixel maps texels 1:1.
    const float left = x - 0.5f, top = y - 0.5f, right = left + width, bottom = top + height;
    // Texel edges become 0..1 coordinates: a source with left 0 and right 64 in a 128-wide texture
    // gives u0 = 0 and u1 = 0.5.
    const float u0 = float(source.left) / float(texW), u1 = float(source.right) / float(texW);
    const float v0 = float(source.top) / float(texH), v1 = float(source.bottom) / float(texH);
    // The strip order top-left, top-right, bottom-left, bottom-right forms the rectangle's two
    // triangles; x = 10 with width 64 puts the edges at 9.5 and 73.5.
    const Vertex quad[4] = {{left, top, 0.0f, 1.0f, colour, u0, v0},
                            {right, top, 0.0f, 1.0f, colour, u1, v0},
                            {left, bottom, 0.0f, 1.0f, colour, u0, v1},
                            {right, bottom, 0.0f, 1.0f, colour, u1, v1}};
    if (!WriteQuad(slot, quad))
        return;
    // Texels mapped 1:1 (the reference screen size) look the same unfiltered, and the software
    // renderers some players have draw that much faster.
    const bool oneToOne =
        width == float(source.right - source.left) && height == float(source.bottom - source.top);
    const DWORD filter = oneToOne ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    device_->SetTexture(0, texture);
    device_->SetStreamSource(0, quads_, sizeof(Vertex));
    // The slot's vertices start at slot × 4, so slot 3 starts at vertex 12.
    device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, UINT(slot * 4), 2);
}

} // namespace zeph::d3dx
