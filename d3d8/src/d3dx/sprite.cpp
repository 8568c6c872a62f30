#include "zeph_d3dx.h"

#include "frame_stats.h"

#include <cstring>

namespace zeph::d3dx {

Sprite::~Sprite() {
    ForgetDeviceState();
    SafeRelease(quads_);
}

void Sprite::ForgetDeviceState() {
    if (savedStates_)
        device_->DeleteStateBlock(savedStates_);
    if (spriteStates_)
        device_->DeleteStateBlock(spriteStates_);
    savedStates_ = spriteStates_ = 0;
}

// Every state the sprite changes. Recorded twice: once to hold the sprite's values, once to
// capture the game's values of the same states before each use.
void Sprite::SetSpriteStates() {
    static const struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } kRenderStates[] = {
        {D3DRS_ZENABLE, D3DZB_FALSE},
        {D3DRS_ZWRITEENABLE, FALSE},
        {D3DRS_ALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        // Fully transparent texels (the key colour) are dropped before blending.
        {D3DRS_ALPHATESTENABLE, TRUE},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_LIGHTING, FALSE},
        {D3DRS_FOGENABLE, FALSE},
        {D3DRS_RANGEFOGENABLE, FALSE},
        {D3DRS_SPECULARENABLE, FALSE},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_STENCILENABLE, FALSE},
        {D3DRS_CLIPPING, TRUE},
        {D3DRS_CLIPPLANEENABLE, 0},
        {D3DRS_COLORWRITEENABLE, 0x0F},
        {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
        {D3DRS_EDGEANTIALIAS, FALSE},
        {D3DRS_WRAP0, 0},
        {D3DRS_POINTSPRITEENABLE, FALSE},
    };
    static const struct {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    } kStageStates[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
        {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
        {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {0, D3DTSS_TEXCOORDINDEX, 0},
        {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
        {0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
        {0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
        {0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR},
        {0, D3DTSS_MINFILTER, D3DTEXF_LINEAR},
        {0, D3DTSS_MIPFILTER, D3DTEXF_NONE},
        {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    };
    for (const auto& s : kRenderStates)
        device_->SetRenderState(s.state, s.value);
    for (const auto& s : kStageStates)
        device_->SetTextureStageState(s.stage, s.type, s.value);
    device_->SetTexture(0, nullptr);
    device_->SetVertexShader(kFvf);
    device_->SetPixelShader(0);
}

bool Sprite::RecordStateBlocks() {
    ForgetDeviceState();
    for (DWORD* token : {&savedStates_, &spriteStates_}) {
        if (FAILED(device_->BeginStateBlock()))
            break;
        SetSpriteStates();
        if (FAILED(device_->EndStateBlock(token))) {
            *token = 0;
            break;
        }
        stats::CountResource();
    }
    if (savedStates_ && spriteStates_)
        return true;
    ForgetDeviceState();
    return false;
}

bool Sprite::Begin(ScreenSize* backBuffer) {
    if (!spriteStates_ && !RecordStateBlocks())
        return false;
    IDirect3DSurface8* back = nullptr;
    if (FAILED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return false;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    backBuffer->width = int(desc.Width);
    backBuffer->height = int(desc.Height);

    device_->CaptureStateBlock(savedStates_);
    device_->GetViewport(&savedViewport_);
    device_->GetStreamSource(0, &savedStream_, &savedStride_);
    device_->GetRenderTarget(&savedTarget_);
    device_->GetDepthStencilSurface(&savedDepth_);
    // The overlay belongs on the back buffer even if the game left another target set.
    targetChanged_ = savedTarget_ != back;
    if (targetChanged_ && FAILED(device_->SetRenderTarget(back, savedDepth_)))
        device_->SetRenderTarget(back, nullptr);
    back->Release();

    const D3DVIEWPORT8 full = {0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
    device_->SetViewport(&full);
    device_->ApplyStateBlock(spriteStates_);
    return true;
}

bool Sprite::WriteQuad(int slot, const Vertex (&quad)[4]) {
    if (!quads_) {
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
    if (FAILED(quads_->Lock(UINT(slot * sizeof quad), sizeof quad, &data, 0)))
        return false;
    std::memcpy(data, quad, sizeof quad);
    quads_->Unlock();
    std::memcpy(written_[slot], quad, sizeof quad);
    return true;
}

void Sprite::Draw(int slot, IDirect3DTexture8* texture, int texW, int texH, TexelRect source, float x,
                  float y, float width, float height, D3DCOLOR colour) {
    if (slot < 0 || slot >= kSlots)
        return;
    // Pixel centres sit at half coordinates: shifting by half a pixel maps texels 1:1.
    const float left = x - 0.5f, top = y - 0.5f, right = left + width, bottom = top + height;
    const float u0 = float(source.left) / float(texW), u1 = float(source.right) / float(texW);
    const float v0 = float(source.top) / float(texH), v1 = float(source.bottom) / float(texH);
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
    device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, UINT(slot * 4), 2);
}

void Sprite::End() {
    device_->ApplyStateBlock(savedStates_);
    device_->SetStreamSource(0, savedStream_, savedStride_);
    device_->SetViewport(&savedViewport_);
    if (targetChanged_ && savedTarget_)
        device_->SetRenderTarget(savedTarget_, savedDepth_);
    SafeRelease(savedStream_);
    SafeRelease(savedTarget_);
    SafeRelease(savedDepth_);
    targetChanged_ = false;
}

} // namespace zeph::d3dx
