/*
 * Sets device states for overlay drawing and brackets each frame's overlay passes. An OverlayPass
 * records two state blocks with its setter: one to capture the game's values for those states, and
 * one holding the pass's own values. OverlayFrame opens one scene per frame and keeps the game's
 * viewport, stream 0, render target and depth surface. On each Enter it switches between passes,
 * so each pass captures the game's values before any pass's own states are applied. Finish
 * restores the captured blocks and the saved objects and ends the scene; the destructor calls it
 * too.
 */
#include "zeph_d3dx.h"

#include "frame_stats.h"

namespace zeph::d3dx {

void SetStates(IDirect3DDevice8* device, std::span<const RenderStateValue> renderStates,
               std::span<const StageStateValue> stageStates) {
    for (const RenderStateValue& s : renderStates)
        device->SetRenderState(s.state, s.value);
    for (const StageStateValue& s : stageStates)
        device->SetTextureStageState(s.stage, s.type, s.value);
}

// Turns off states a game may have left on, such as depth, lighting, fog, stencil and clip planes.
// Stage 0 takes its colour from a clamped, linearly filtered texture without mipmaps, stage 1 is
// disabled, and no texture or pixel shader stays bound.
void SetCommonOverlayStates(IDirect3DDevice8* device) {
    static const RenderStateValue kRenderStates[] = {
        {D3DRS_ZENABLE, D3DZB_FALSE},
        {D3DRS_ZWRITEENABLE, FALSE},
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
    static const StageStateValue kStageStates[] = {
        {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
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
    SetStates(device, kRenderStates, kStageStates);
    device->SetTexture(0, nullptr);
    device->SetPixelShader(0);
}

void OverlayPass::ForgetDeviceState() {
    if (savedStates_)
        device_->DeleteStateBlock(savedStates_);
    if (ownStates_)
        device_->DeleteStateBlock(ownStates_);
    // Zeroed tokens make the next Save record both blocks again.
    savedStates_ = ownStates_ = 0;
}

bool OverlayPass::RecordStateBlocks() {
    ForgetDeviceState();
    // Both blocks record the same setter calls. Once captured, savedStates_ holds the game's
    // current values for those states, while ownStates_ keeps the values recorded here.
    for (DWORD* token : {&savedStates_, &ownStates_}) {
        // A failure on either block drops both, so a pass never keeps only one of them.
        if (FAILED(device_->BeginStateBlock()))
            break;
        setStates_(device_);
        if (FAILED(device_->EndStateBlock(token))) {
            *token = 0;
            break;
        }
        stats::CountResource();
    }
    if (savedStates_ && ownStates_)
        return true;
    ForgetDeviceState();
    return false;
}

bool OverlayPass::Save() {
    // Blocks are recorded once per pass until ForgetDeviceState; every later Save only captures
    // the game's current values again.
    if (!ownStates_ && !RecordStateBlocks())
        return false;
    return SUCCEEDED(device_->CaptureStateBlock(savedStates_));
}

void OverlayPass::Apply() {
    device_->ApplyStateBlock(ownStates_);
}

void OverlayPass::Restore() {
    device_->ApplyStateBlock(savedStates_);
}

OverlayFrame::~OverlayFrame() {
    Finish();
}

// Returns the new pass's index for Enter, or -1 once kMaxPasses passes are held.
int OverlayFrame::AddPass(OverlayPass::StateSetter setStates) {
    if (passCount_ == kMaxPasses)
        return -1;
    passes_[passCount_] = std::make_unique<OverlayPass>(device_, setStates);
    return passCount_++;
}

void OverlayFrame::ForgetDeviceState() {
    // Finish runs first, so captured blocks are restored while they still exist, and only then are
    // they deleted.
    Finish();
    for (int i = 0; i < passCount_; ++i)
        passes_[i]->ForgetDeviceState();
}

bool OverlayFrame::OpenScene() {
    if (sceneOpen_)
        return true;
    // After one failed open, every later Enter in the same frame fails at once, until Finish
    // clears the flag.
    if (sceneFailed_)
        return false;
    IDirect3DSurface8* back = nullptr;
    if (FAILED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back)))
        back = nullptr;
    if (!back || FAILED(device_->BeginScene())) {
        // Nothing is drawn in this frame.
        SafeRelease(back);
        sceneFailed_ = true;
        return false;
    }
    sceneOpen_ = true;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    backBuffer_ = {int(desc.Width), int(desc.Height)};
    device_->GetViewport(&savedViewport_);
    device_->GetStreamSource(0, &savedStream_, &savedStride_);
    device_->GetRenderTarget(&savedTarget_);
    device_->GetDepthStencilSurface(&savedDepth_);
    // The overlays belong on the back buffer even if the game left another target set.
    targetChanged_ = savedTarget_ != back;
    if (targetChanged_ && FAILED(device_->SetRenderTarget(back, savedDepth_)))
        device_->SetRenderTarget(back, nullptr);
    // Only the reference from GetBackBuffer is released; the surface stays bound as target.
    back->Release();
    const D3DVIEWPORT8 full = {0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
    device_->SetViewport(&full);
    return true;
}

bool OverlayFrame::EnterScene() {
    return OpenScene();
}

bool OverlayFrame::Enter(int pass, ScreenSize* backBuffer) {
    if (pass < 0 || pass >= passCount_ || !OpenScene())
        return false;
    *backBuffer = backBuffer_;
    // The pass applied last needs no state change.
    if (applied_ == pass)
        return true;
    // Each pass captures the game's values once per frame. For example, with pass 0 applied, the
    // first Enter(1) restores pass 0, captures for pass 1 and applies pass 1; a later Enter(0)
    // only applies pass 0's own block.
    if (!saved_[pass]) {
        // The game's values are wanted: the pass applied last gives its states back first.
        if (applied_ >= 0)
            passes_[applied_]->Restore();
        applied_ = -1;
        if (!passes_[pass]->Save())
            return false;
        saved_[pass] = true;
    }
    passes_[pass]->Apply();
    applied_ = pass;
    return true;
}

void OverlayFrame::Finish() {
    // Restores run from the highest index down, so the lowest saved pass's captured values are
    // applied last.
    for (int i = passCount_ - 1; i >= 0; --i)
        if (saved_[i])
            passes_[i]->Restore();
    if (sceneOpen_) {
        device_->SetStreamSource(0, savedStream_, savedStride_);
        device_->SetViewport(&savedViewport_);
        // The game's target is put back only when it was swapped and one was saved.
        if (targetChanged_ && savedTarget_)
            device_->SetRenderTarget(savedTarget_, savedDepth_);
        SafeRelease(savedStream_);
        SafeRelease(savedTarget_);
        SafeRelease(savedDepth_);
        device_->EndScene();
    }
    for (bool& s : saved_)
        s = false;
    applied_ = -1;
    targetChanged_ = false;
    // Every flag returns to its start, so the next frame's first Enter opens a fresh scene and
    // captures anew.
    sceneOpen_ = sceneFailed_ = false;
}

} // namespace zeph::d3dx
