/*
 * Wraps the game's Direct3D 8 device so an overlay layer, CGraphics, can draw into each frame and
 * follow the device's life. The constructor builds the CGraphics on the system's device. Present
 * lets it render before the frame is shown. Reset lets it act before the device is reset. The
 * game's final Release has it drop its overlays, then releases the system's device and deletes the
 * wrapper. The wrapper counts the game's references separately from the system's own count, which
 * the overlays' resources also raise. Every other method passes its arguments straight through and
 * returns the system's result unchanged.
 */
#include "myIDirect3DDevice8.h"

#include "CGraphics.h"
#include "frame_stats.h"
#include "log.h"
#include "proxy_globals.h"

namespace zeph {

// Takes real without calling AddRef, so the wrapper adopts the single reference its creator
// already holds; that is why references_ starts at 1. The CGraphics is built here at once and
// shares the same device pointer, so real must already be a working device.
myIDirect3DDevice8::myIDirect3DDevice8(IDirect3DDevice8* real) : real_(real) {
    ZephLog("ZEPH:myIDirect3DDevice8: Constructor called. \r\n");
    graphics_ = std::make_unique<CGraphics>(real_);
}

// When Release reaches this destructor, the system's device has already been released for the
// game's last reference. After this body returns, the unique_ptr destroys the CGraphics.
myIDirect3DDevice8::~myIDirect3DDevice8() {
    ZephLog("ZEPH:myIDirect3DDevice8: Destructor called. \r\n");
}

// The system's device decides whether riid is supported. On success the system has added a
// reference to itself and written its own pointer; that pointer is overwritten with the wrapper so
// the game keeps calling through it. The wrapper count rises to match, so a later Release on the
// returned pointer lowers both counts. For example, references_ goes from 1 to 2 after a
// successful query, and back to 1 on the matching Release, which keeps the overlays. A failed
// query leaves both the wrapper count and *ppvObject as the system left them.
HRESULT myIDirect3DDevice8::QueryInterface(REFIID riid, void** ppvObject) {
    const HRESULT hr = real_->QueryInterface(riid, ppvObject);
    if (SUCCEEDED(hr)) {
        *ppvObject = this;
        ++references_;
    }
    return hr;
}

// Raises both counts by one but returns the system's count, not references_. The two can differ by
// whatever the overlays hold, so callers must not treat the returned number as the game's count.
ULONG myIDirect3DDevice8::AddRef() {
    ++references_;
    return real_->AddRef();
}

// Returns the system's count, not references_. Take a game holding one reference while the
// overlays hold two: the system count is 3. Then held becomes 0, ReleaseOverlays lowers the system
// count to 1, the system's Release returns 0, and the wrapper is deleted.
ULONG myIDirect3DDevice8::Release() {
    // When the game lets go of its last reference, the overlays go first: their resources hold
    // the device too, and the count could not reach zero with them alive. A Release that leaves
    // the game references keeps the overlays.
    const ULONG held = --references_;
    if (held == 0)
        graphics_->ReleaseOverlays();
    const ULONG count = real_->Release();
    // The unsigned count is cast to int so it matches the %i format.
    ZephLog("ZEPH:myIDirect3DDevice8::Release called. Retval=%i", int(count));
    // Tests the local held, not the member, so the choice to delete matches the one made before
    // the overlays were released.
    if (held == 0) {
        // Clears the global only when it names this wrapper, so a different device stored there is
        // left alone and nothing reaches this object through the global after deletion.
        if (gl_pmyIDirect3DDevice8 == this)
            gl_pmyIDirect3DDevice8 = nullptr;
        // Nothing may touch a member after this line; count is a local, so it can still be
        // returned.
        delete this;
    }
    return count;
}

// The overlay layer acts before the system's Reset, because Direct3D 8 fails a Reset while
// default-pool resources of the device are still alive. BeforeReset's result is not checked,
// nothing in this method rebuilds the overlays afterwards, and the system's HRESULT is returned as
// is, even on failure.
HRESULT myIDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
    graphics_->BeforeReset();
    return real_->Reset(pPresentationParameters);
}

// Render runs before the system's Present so what it draws belongs to the frame about to be shown.
// FramePresented counts every call, including ones where the system's Present then fails.
HRESULT myIDirect3DDevice8::Present(const RECT* src_rect, const RECT* dst_rect, HWND dst_window_override,
                                    const RGNDATA* dirty_region) {
    graphics_->Render();
    stats::FramePresented();
    return real_->Present(src_rect, dst_rect, dst_window_override, dirty_region);
}

// From here on each method only forwards. Any interface pointer returned is the system's own
// object, not a wrapper.
HRESULT myIDirect3DDevice8::TestCooperativeLevel() {
    return real_->TestCooperativeLevel();
}
UINT myIDirect3DDevice8::GetAvailableTextureMem() {
    return real_->GetAvailableTextureMem();
}
HRESULT myIDirect3DDevice8::ResourceManagerDiscardBytes(DWORD Bytes) {
    return real_->ResourceManagerDiscardBytes(Bytes);
}
// Yields the system's Direct3D object rather than a myIDirect3D8 wrapper, so calls made through it
// bypass that wrapper.
HRESULT myIDirect3DDevice8::GetDirect3D(IDirect3D8** ppD3D8) {
    return real_->GetDirect3D(ppD3D8);
}
HRESULT myIDirect3DDevice8::GetDeviceCaps(D3DCAPS8* pCaps) {
    return real_->GetDeviceCaps(pCaps);
}
HRESULT myIDirect3DDevice8::GetDisplayMode(D3DDISPLAYMODE* pMode) {
    return real_->GetDisplayMode(pMode);
}
HRESULT myIDirect3DDevice8::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) {
    return real_->GetCreationParameters(pParameters);
}
HRESULT myIDirect3DDevice8::SetCursorProperties(UINT XHotSpot, UINT YHotSpot,
                                                IDirect3DSurface8* pCursorBitmap) {
    return real_->SetCursorProperties(XHotSpot, YHotSpot, pCursorBitmap);
}
void myIDirect3DDevice8::SetCursorPosition(UINT XScreenSpace, UINT YScreenSpace, DWORD Flags) {
    real_->SetCursorPosition(XScreenSpace, YScreenSpace, Flags);
}
BOOL myIDirect3DDevice8::ShowCursor(BOOL bShow) {
    return real_->ShowCursor(bShow);
}
HRESULT myIDirect3DDevice8::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* pPresentationParameters,
                                                      IDirect3DSwapChain8** pSwapChain) {
    return real_->CreateAdditionalSwapChain(pPresentationParameters, pSwapChain);
}
// The surface returned belongs to the system's device; its GetDevice yields the system's device,
// not this wrapper.
HRESULT myIDirect3DDevice8::GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type,
                                          IDirect3DSurface8** ppBackBuffer) {
    return real_->GetBackBuffer(BackBuffer, Type, ppBackBuffer);
}
HRESULT myIDirect3DDevice8::GetRasterStatus(D3DRASTER_STATUS* pRasterStatus) {
    return real_->GetRasterStatus(pRasterStatus);
}
void myIDirect3DDevice8::SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) {
    real_->SetGammaRamp(flags, ramp);
}
void myIDirect3DDevice8::GetGammaRamp(D3DGAMMARAMP* pRamp) {
    real_->GetGammaRamp(pRamp);
}
// Resources are created on the system's device and handed back unwrapped.
HRESULT myIDirect3DDevice8::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                          D3DPOOL Pool, IDirect3DTexture8** ppTexture) {
    return real_->CreateTexture(Width, Height, Levels, Usage, Format, Pool, ppTexture);
}
HRESULT myIDirect3DDevice8::CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage,
                                                D3DFORMAT Format, D3DPOOL Pool,
                                                IDirect3DVolumeTexture8** ppVolumeTexture) {
    return real_->CreateVolumeTexture(Width, Height, Depth, Levels, Usage, Format, Pool, ppVolumeTexture);
}
HRESULT myIDirect3DDevice8::CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                              D3DPOOL Pool, IDirect3DCubeTexture8** ppCubeTexture) {
    return real_->CreateCubeTexture(EdgeLength, Levels, Usage, Format, Pool, ppCubeTexture);
}
HRESULT myIDirect3DDevice8::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                               IDirect3DVertexBuffer8** ppVertexBuffer) {
    return real_->CreateVertexBuffer(Length, Usage, FVF, Pool, ppVertexBuffer);
}
HRESULT myIDirect3DDevice8::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                              IDirect3DIndexBuffer8** ppIndexBuffer) {
    return real_->CreateIndexBuffer(Length, Usage, Format, Pool, ppIndexBuffer);
}
HRESULT myIDirect3DDevice8::CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format,
                                               D3DMULTISAMPLE_TYPE MultiSample, BOOL Lockable,
                                               IDirect3DSurface8** ppSurface) {
    return real_->CreateRenderTarget(Width, Height, Format, MultiSample, Lockable, ppSurface);
}
HRESULT myIDirect3DDevice8::CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                                      D3DMULTISAMPLE_TYPE MultiSample,
                                                      IDirect3DSurface8** ppSurface) {
    return real_->CreateDepthStencilSurface(Width, Height, Format, MultiSample, ppSurface);
}
HRESULT myIDirect3DDevice8::CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                               IDirect3DSurface8** ppSurface) {
    return real_->CreateImageSurface(Width, Height, Format, ppSurface);
}
HRESULT myIDirect3DDevice8::CopyRects(IDirect3DSurface8* src_surface, const RECT* src_rects, UINT rect_count,
                                      IDirect3DSurface8* dst_surface, const POINT* dst_points) {
    return real_->CopyRects(src_surface, src_rects, rect_count, dst_surface, dst_points);
}
HRESULT myIDirect3DDevice8::UpdateTexture(IDirect3DBaseTexture8* pSourceTexture,
                                          IDirect3DBaseTexture8* pDestinationTexture) {
    return real_->UpdateTexture(pSourceTexture, pDestinationTexture);
}
HRESULT myIDirect3DDevice8::GetFrontBuffer(IDirect3DSurface8* pDestSurface) {
    return real_->GetFrontBuffer(pDestSurface);
}
// Render targets the game sets here are left in place when Present later calls Render.
HRESULT myIDirect3DDevice8::SetRenderTarget(IDirect3DSurface8* pRenderTarget,
                                            IDirect3DSurface8* pNewZStencil) {
    return real_->SetRenderTarget(pRenderTarget, pNewZStencil);
}
HRESULT myIDirect3DDevice8::GetRenderTarget(IDirect3DSurface8** ppRenderTarget) {
    return real_->GetRenderTarget(ppRenderTarget);
}
HRESULT myIDirect3DDevice8::GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) {
    return real_->GetDepthStencilSurface(ppZStencilSurface);
}
// Scene brackets pass through untouched; this wrapper adds no BeginScene or EndScene of its own.
HRESULT myIDirect3DDevice8::BeginScene() {
    return real_->BeginScene();
}
HRESULT myIDirect3DDevice8::EndScene() {
    return real_->EndScene();
}
HRESULT myIDirect3DDevice8::Clear(DWORD rect_count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
                                  float z, DWORD stencil) {
    return real_->Clear(rect_count, rects, flags, color, z, stencil);
}
HRESULT myIDirect3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    return real_->SetTransform(state, matrix);
}
HRESULT myIDirect3DDevice8::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) {
    return real_->GetTransform(State, pMatrix);
}
HRESULT myIDirect3DDevice8::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    return real_->MultiplyTransform(state, matrix);
}
HRESULT myIDirect3DDevice8::SetViewport(const D3DVIEWPORT8* viewport) {
    return real_->SetViewport(viewport);
}
HRESULT myIDirect3DDevice8::GetViewport(D3DVIEWPORT8* pViewport) {
    return real_->GetViewport(pViewport);
}
HRESULT myIDirect3DDevice8::SetMaterial(const D3DMATERIAL8* material) {
    return real_->SetMaterial(material);
}
HRESULT myIDirect3DDevice8::GetMaterial(D3DMATERIAL8* pMaterial) {
    return real_->GetMaterial(pMaterial);
}
HRESULT myIDirect3DDevice8::SetLight(DWORD index, const D3DLIGHT8* light) {
    return real_->SetLight(index, light);
}
HRESULT myIDirect3DDevice8::GetLight(DWORD Index, D3DLIGHT8* pLight) {
    return real_->GetLight(Index, pLight);
}
HRESULT myIDirect3DDevice8::LightEnable(DWORD Index, BOOL Enable) {
    return real_->LightEnable(Index, Enable);
}
HRESULT myIDirect3DDevice8::GetLightEnable(DWORD Index, BOOL* pEnable) {
    return real_->GetLightEnable(Index, pEnable);
}
HRESULT myIDirect3DDevice8::SetClipPlane(DWORD index, const float* plane) {
    return real_->SetClipPlane(index, plane);
}
HRESULT myIDirect3DDevice8::GetClipPlane(DWORD Index, float* pPlane) {
    return real_->GetClipPlane(Index, pPlane);
}
HRESULT myIDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    return real_->SetRenderState(State, Value);
}
HRESULT myIDirect3DDevice8::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) {
    return real_->GetRenderState(State, pValue);
}
// State block tokens come from the system's device and are passed back to it unchanged.
HRESULT myIDirect3DDevice8::BeginStateBlock() {
    return real_->BeginStateBlock();
}
HRESULT myIDirect3DDevice8::EndStateBlock(DWORD* pToken) {
    return real_->EndStateBlock(pToken);
}
HRESULT myIDirect3DDevice8::ApplyStateBlock(DWORD Token) {
    return real_->ApplyStateBlock(Token);
}
HRESULT myIDirect3DDevice8::CaptureStateBlock(DWORD Token) {
    return real_->CaptureStateBlock(Token);
}
HRESULT myIDirect3DDevice8::DeleteStateBlock(DWORD Token) {
    return real_->DeleteStateBlock(Token);
}
HRESULT myIDirect3DDevice8::CreateStateBlock(D3DSTATEBLOCKTYPE Type, DWORD* pToken) {
    return real_->CreateStateBlock(Type, pToken);
}
HRESULT myIDirect3DDevice8::SetClipStatus(const D3DCLIPSTATUS8* clip_status) {
    return real_->SetClipStatus(clip_status);
}
HRESULT myIDirect3DDevice8::GetClipStatus(D3DCLIPSTATUS8* pClipStatus) {
    return real_->GetClipStatus(pClipStatus);
}
HRESULT myIDirect3DDevice8::GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) {
    return real_->GetTexture(Stage, ppTexture);
}
HRESULT myIDirect3DDevice8::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) {
    return real_->SetTexture(Stage, pTexture);
}
HRESULT myIDirect3DDevice8::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) {
    return real_->GetTextureStageState(Stage, Type, pValue);
}
HRESULT myIDirect3DDevice8::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) {
    return real_->SetTextureStageState(Stage, Type, Value);
}
HRESULT myIDirect3DDevice8::ValidateDevice(DWORD* pNumPasses) {
    return real_->ValidateDevice(pNumPasses);
}
HRESULT myIDirect3DDevice8::GetInfo(DWORD DevInfoID, void* pDevInfoStruct, DWORD DevInfoStructSize) {
    return real_->GetInfo(DevInfoID, pDevInfoStruct, DevInfoStructSize);
}
HRESULT myIDirect3DDevice8::SetPaletteEntries(UINT palette_idx, const PALETTEENTRY* entries) {
    return real_->SetPaletteEntries(palette_idx, entries);
}
HRESULT myIDirect3DDevice8::GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY* pEntries) {
    return real_->GetPaletteEntries(PaletteNumber, pEntries);
}
HRESULT myIDirect3DDevice8::SetCurrentTexturePalette(UINT PaletteNumber) {
    return real_->SetCurrentTexturePalette(PaletteNumber);
}
HRESULT myIDirect3DDevice8::GetCurrentTexturePalette(UINT* PaletteNumber) {
    return real_->GetCurrentTexturePalette(PaletteNumber);
}
HRESULT myIDirect3DDevice8::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                                          UINT PrimitiveCount) {
    return real_->DrawPrimitive(PrimitiveType, StartVertex, PrimitiveCount);
}
HRESULT myIDirect3DDevice8::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT minIndex,
                                                 UINT NumVertices, UINT startIndex, UINT primCount) {
    return real_->DrawIndexedPrimitive(PrimitiveType, minIndex, NumVertices, startIndex, primCount);
}
HRESULT myIDirect3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE primitive_type, UINT primitive_count,
                                            const void* data, UINT stride) {
    return real_->DrawPrimitiveUP(primitive_type, primitive_count, data, stride);
}
HRESULT myIDirect3DDevice8::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitive_type, UINT min_vertex_idx,
                                                   UINT vertex_count, UINT primitive_count,
                                                   const void* index_data, D3DFORMAT index_format,
                                                   const void* data, UINT stride) {
    return real_->DrawIndexedPrimitiveUP(primitive_type, min_vertex_idx, vertex_count, primitive_count,
                                         index_data, index_format, data, stride);
}
HRESULT myIDirect3DDevice8::ProcessVertices(UINT SrcStartIndex, UINT DestIndex, UINT VertexCount,
                                            IDirect3DVertexBuffer8* pDestBuffer, DWORD Flags) {
    return real_->ProcessVertices(SrcStartIndex, DestIndex, VertexCount, pDestBuffer, Flags);
}
HRESULT myIDirect3DDevice8::CreateVertexShader(const DWORD* declaration, const DWORD* byte_code,
                                               DWORD* shader, DWORD usage) {
    return real_->CreateVertexShader(declaration, byte_code, shader, usage);
}
// Handle is either an FVF code or a handle from CreateVertexShader, as Direct3D 8 allows; it is
// forwarded as is.
HRESULT myIDirect3DDevice8::SetVertexShader(DWORD Handle) {
    return real_->SetVertexShader(Handle);
}
HRESULT myIDirect3DDevice8::GetVertexShader(DWORD* pHandle) {
    return real_->GetVertexShader(pHandle);
}
HRESULT myIDirect3DDevice8::DeleteVertexShader(DWORD Handle) {
    return real_->DeleteVertexShader(Handle);
}
HRESULT myIDirect3DDevice8::SetVertexShaderConstant(DWORD reg_idx, const void* data, DWORD count) {
    return real_->SetVertexShaderConstant(reg_idx, data, count);
}
HRESULT myIDirect3DDevice8::GetVertexShaderConstant(DWORD Register, void* pConstantData,
                                                    DWORD ConstantCount) {
    return real_->GetVertexShaderConstant(Register, pConstantData, ConstantCount);
}
HRESULT myIDirect3DDevice8::GetVertexShaderDeclaration(DWORD Handle, void* pData, DWORD* pSizeOfData) {
    return real_->GetVertexShaderDeclaration(Handle, pData, pSizeOfData);
}
HRESULT myIDirect3DDevice8::GetVertexShaderFunction(DWORD Handle, void* pData, DWORD* pSizeOfData) {
    return real_->GetVertexShaderFunction(Handle, pData, pSizeOfData);
}
HRESULT myIDirect3DDevice8::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData,
                                            UINT Stride) {
    return real_->SetStreamSource(StreamNumber, pStreamData, Stride);
}
HRESULT myIDirect3DDevice8::GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8** ppStreamData,
                                            UINT* pStride) {
    return real_->GetStreamSource(StreamNumber, ppStreamData, pStride);
}
// In Direct3D 8 the base vertex index travels with the index buffer rather than with the draw
// call, so both are forwarded together.
HRESULT myIDirect3DDevice8::SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) {
    return real_->SetIndices(pIndexData, BaseVertexIndex);
}
HRESULT myIDirect3DDevice8::GetIndices(IDirect3DIndexBuffer8** ppIndexData, UINT* pBaseVertexIndex) {
    return real_->GetIndices(ppIndexData, pBaseVertexIndex);
}
// Pixel shader handles come from the system's device, like the vertex shader handles above.
HRESULT myIDirect3DDevice8::CreatePixelShader(const DWORD* byte_code, DWORD* shader) {
    return real_->CreatePixelShader(byte_code, shader);
}
HRESULT myIDirect3DDevice8::SetPixelShader(DWORD Handle) {
    return real_->SetPixelShader(Handle);
}
HRESULT myIDirect3DDevice8::GetPixelShader(DWORD* pHandle) {
    return real_->GetPixelShader(pHandle);
}
HRESULT myIDirect3DDevice8::DeletePixelShader(DWORD Handle) {
    return real_->DeletePixelShader(Handle);
}
HRESULT myIDirect3DDevice8::SetPixelShaderConstant(DWORD reg_idx, const void* data, DWORD count) {
    return real_->SetPixelShaderConstant(reg_idx, data, count);
}
HRESULT myIDirect3DDevice8::GetPixelShaderConstant(DWORD Register, void* pConstantData, DWORD ConstantCount) {
    return real_->GetPixelShaderConstant(Register, pConstantData, ConstantCount);
}
HRESULT myIDirect3DDevice8::GetPixelShaderFunction(DWORD Handle, void* pData, DWORD* pSizeOfData) {
    return real_->GetPixelShaderFunction(Handle, pData, pSizeOfData);
}
// Patch handles are passed through just as the shader handles are.
HRESULT myIDirect3DDevice8::DrawRectPatch(UINT handle, const float* segment_count,
                                          const D3DRECTPATCH_INFO* patch_info) {
    return real_->DrawRectPatch(handle, segment_count, patch_info);
}
HRESULT myIDirect3DDevice8::DrawTriPatch(UINT handle, const float* segment_count,
                                         const D3DTRIPATCH_INFO* patch_info) {
    return real_->DrawTriPatch(handle, segment_count, patch_info);
}
// Last forwarding method; the wrapper adds no state here.
HRESULT myIDirect3DDevice8::DeletePatch(UINT Handle) {
    return real_->DeletePatch(Handle);
}

} // namespace zeph
