// The Direct3D 8 device handed to the game. Methods in the interface's order; every one forwards
// to the system's device except QueryInterface (answers with the wrapper), AddRef and Release
// (also count the game's references to the wrapper; the last release tears the overlays down
// first), Reset (drops the overlays' recorded state first) and Present (draws the overlays first).
#pragma once

#include <windows.h>

#include <d3d8.h>

#include <memory>

namespace zeph {

// A forward declaration is enough for the unique_ptr member. The complete type is only needed
// where the destructor is defined, and the .cpp provides it by including CGraphics.h.
class CGraphics;

// Derives from the interface itself, so the game's calls through the device vtable land on these
// overrides. Every pure method of IDirect3DDevice8 must be overridden for the class to be
// constructible.
class myIDirect3DDevice8 : public IDirect3DDevice8 {
public:
    // explicit stops a raw device pointer from turning into a wrapper by accident. The wrapper
    // does not AddRef real; it adopts the reference it is given.
    explicit myIDirect3DDevice8(IDirect3DDevice8* real);
    // Defined out of line because destroying graphics_ needs the complete CGraphics type.
    virtual ~myIDirect3DDevice8();

    // Hands back this wrapper, not the system's device, for any interface the system's device
    // accepts.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
    STDMETHOD_(ULONG, AddRef)() override;
    // The only shown path that destroys the wrapper. It deletes the wrapper once the game's count
    // reaches zero.
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(TestCooperativeLevel)() override;
    STDMETHOD_(UINT, GetAvailableTextureMem)() override;
    STDMETHOD(ResourceManagerDiscardBytes)(DWORD Bytes) override;
    STDMETHOD(GetDirect3D)(IDirect3D8** ppD3D8) override;
    STDMETHOD(GetDeviceCaps)(D3DCAPS8* pCaps) override;
    STDMETHOD(GetDisplayMode)(D3DDISPLAYMODE* pMode) override;
    STDMETHOD(GetCreationParameters)(D3DDEVICE_CREATION_PARAMETERS* pParameters) override;
    STDMETHOD(SetCursorProperties)(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface8* pCursorBitmap) override;
    STDMETHOD_(void, SetCursorPosition)(UINT XScreenSpace, UINT YScreenSpace, DWORD Flags) override;
    STDMETHOD_(BOOL, ShowCursor)(BOOL bShow) override;
    STDMETHOD(CreateAdditionalSwapChain)
    (D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DSwapChain8** pSwapChain) override;
    // The overlay layer is notified before the system's device is reset.
    STDMETHOD(Reset)(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    // Draws the overlays and counts the frame before the system's Present.
    STDMETHOD(Present)
    (const RECT* src_rect, const RECT* dst_rect, HWND dst_window_override,
     const RGNDATA* dirty_region) override;
    STDMETHOD(GetBackBuffer)
    (UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface8** ppBackBuffer) override;
    STDMETHOD(GetRasterStatus)(D3DRASTER_STATUS* pRasterStatus) override;
    STDMETHOD_(void, SetGammaRamp)(DWORD flags, const D3DGAMMARAMP* ramp) override;
    STDMETHOD_(void, GetGammaRamp)(D3DGAMMARAMP* pRamp) override;
    STDMETHOD(CreateTexture)
    (UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
     IDirect3DTexture8** ppTexture) override;
    STDMETHOD(CreateVolumeTexture)
    (UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
     IDirect3DVolumeTexture8** ppVolumeTexture) override;
    STDMETHOD(CreateCubeTexture)
    (UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
     IDirect3DCubeTexture8** ppCubeTexture) override;
    STDMETHOD(CreateVertexBuffer)
    (UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer8** ppVertexBuffer) override;
    STDMETHOD(CreateIndexBuffer)
    (UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
     IDirect3DIndexBuffer8** ppIndexBuffer) override;
    STDMETHOD(CreateRenderTarget)
    (UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, BOOL Lockable,
     IDirect3DSurface8** ppSurface) override;
    STDMETHOD(CreateDepthStencilSurface)
    (UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
     IDirect3DSurface8** ppSurface) override;
    STDMETHOD(CreateImageSurface)
    (UINT Width, UINT Height, D3DFORMAT Format, IDirect3DSurface8** ppSurface) override;
    STDMETHOD(CopyRects)
    (IDirect3DSurface8* src_surface, const RECT* src_rects, UINT rect_count, IDirect3DSurface8* dst_surface,
     const POINT* dst_points) override;
    STDMETHOD(UpdateTexture)
    (IDirect3DBaseTexture8* pSourceTexture, IDirect3DBaseTexture8* pDestinationTexture) override;
    STDMETHOD(GetFrontBuffer)(IDirect3DSurface8* pDestSurface) override;
    STDMETHOD(SetRenderTarget)(IDirect3DSurface8* pRenderTarget, IDirect3DSurface8* pNewZStencil) override;
    STDMETHOD(GetRenderTarget)(IDirect3DSurface8** ppRenderTarget) override;
    STDMETHOD(GetDepthStencilSurface)(IDirect3DSurface8** ppZStencilSurface) override;
    STDMETHOD(BeginScene)() override;
    STDMETHOD(EndScene)() override;
    STDMETHOD(Clear)
    (DWORD rect_count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
    STDMETHOD(MultiplyTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    STDMETHOD(SetViewport)(const D3DVIEWPORT8* viewport) override;
    STDMETHOD(GetViewport)(D3DVIEWPORT8* pViewport) override;
    STDMETHOD(SetMaterial)(const D3DMATERIAL8* material) override;
    STDMETHOD(GetMaterial)(D3DMATERIAL8* pMaterial) override;
    STDMETHOD(SetLight)(DWORD index, const D3DLIGHT8* light) override;
    STDMETHOD(GetLight)(DWORD Index, D3DLIGHT8* pLight) override;
    STDMETHOD(LightEnable)(DWORD Index, BOOL Enable) override;
    STDMETHOD(GetLightEnable)(DWORD Index, BOOL* pEnable) override;
    STDMETHOD(SetClipPlane)(DWORD index, const float* plane) override;
    STDMETHOD(GetClipPlane)(DWORD Index, float* pPlane) override;
    STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE State, DWORD Value) override;
    STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    STDMETHOD(BeginStateBlock)() override;
    STDMETHOD(EndStateBlock)(DWORD* pToken) override;
    STDMETHOD(ApplyStateBlock)(DWORD Token) override;
    STDMETHOD(CaptureStateBlock)(DWORD Token) override;
    STDMETHOD(DeleteStateBlock)(DWORD Token) override;
    STDMETHOD(CreateStateBlock)(D3DSTATEBLOCKTYPE Type, DWORD* pToken) override;
    STDMETHOD(SetClipStatus)(const D3DCLIPSTATUS8* clip_status) override;
    STDMETHOD(GetClipStatus)(D3DCLIPSTATUS8* pClipStatus) override;
    STDMETHOD(GetTexture)(DWORD Stage, IDirect3DBaseTexture8** ppTexture) override;
    STDMETHOD(SetTexture)(DWORD Stage, IDirect3DBaseTexture8* pTexture) override;
    STDMETHOD(GetTextureStageState)(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
    STDMETHOD(SetTextureStageState)(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    STDMETHOD(ValidateDevice)(DWORD* pNumPasses) override;
    STDMETHOD(GetInfo)(DWORD DevInfoID, void* pDevInfoStruct, DWORD DevInfoStructSize) override;
    STDMETHOD(SetPaletteEntries)(UINT palette_idx, const PALETTEENTRY* entries) override;
    STDMETHOD(GetPaletteEntries)(UINT PaletteNumber, PALETTEENTRY* pEntries) override;
    STDMETHOD(SetCurrentTexturePalette)(UINT PaletteNumber) override;
    STDMETHOD(GetCurrentTexturePalette)(UINT* PaletteNumber) override;
    STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override;
    STDMETHOD(DrawIndexedPrimitive)
    (D3DPRIMITIVETYPE PrimitiveType, UINT minIndex, UINT NumVertices, UINT startIndex,
     UINT primCount) override;
    STDMETHOD(DrawPrimitiveUP)
    (D3DPRIMITIVETYPE primitive_type, UINT primitive_count, const void* data, UINT stride) override;
    STDMETHOD(DrawIndexedPrimitiveUP)
    (D3DPRIMITIVETYPE primitive_type, UINT min_vertex_idx, UINT vertex_count, UINT primitive_count,
     const void* index_data, D3DFORMAT index_format, const void* data, UINT stride) override;
    STDMETHOD(ProcessVertices)
    (UINT SrcStartIndex, UINT DestIndex, UINT VertexCount, IDirect3DVertexBuffer8* pDestBuffer,
     DWORD Flags) override;
    STDMETHOD(CreateVertexShader)
    (const DWORD* declaration, const DWORD* byte_code, DWORD* shader, DWORD usage) override;
    STDMETHOD(SetVertexShader)(DWORD Handle) override;
    STDMETHOD(GetVertexShader)(DWORD* pHandle) override;
    STDMETHOD(DeleteVertexShader)(DWORD Handle) override;
    STDMETHOD(SetVertexShaderConstant)(DWORD reg_idx, const void* data, DWORD count) override;
    STDMETHOD(GetVertexShaderConstant)(DWORD Register, void* pConstantData, DWORD ConstantCount) override;
    STDMETHOD(GetVertexShaderDeclaration)(DWORD Handle, void* pData, DWORD* pSizeOfData) override;
    STDMETHOD(GetVertexShaderFunction)(DWORD Handle, void* pData, DWORD* pSizeOfData) override;
    STDMETHOD(SetStreamSource)(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) override;
    STDMETHOD(GetStreamSource)
    (UINT StreamNumber, IDirect3DVertexBuffer8** ppStreamData, UINT* pStride) override;
    STDMETHOD(SetIndices)(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) override;
    STDMETHOD(GetIndices)(IDirect3DIndexBuffer8** ppIndexData, UINT* pBaseVertexIndex) override;
    STDMETHOD(CreatePixelShader)(const DWORD* byte_code, DWORD* shader) override;
    STDMETHOD(SetPixelShader)(DWORD Handle) override;
    STDMETHOD(GetPixelShader)(DWORD* pHandle) override;
    STDMETHOD(DeletePixelShader)(DWORD Handle) override;
    STDMETHOD(SetPixelShaderConstant)(DWORD reg_idx, const void* data, DWORD count) override;
    STDMETHOD(GetPixelShaderConstant)(DWORD Register, void* pConstantData, DWORD ConstantCount) override;
    STDMETHOD(GetPixelShaderFunction)(DWORD Handle, void* pData, DWORD* pSizeOfData) override;
    STDMETHOD(DrawRectPatch)
    (UINT handle, const float* segment_count, const D3DRECTPATCH_INFO* patch_info) override;
    STDMETHOD(DrawTriPatch)
    (UINT handle, const float* segment_count, const D3DTRIPATCH_INFO* patch_info) override;
    STDMETHOD(DeletePatch)(UINT Handle) override;

private:
    // A raw pointer, released once for each game Release in the .cpp rather than by a smart
    // pointer. The wrapper never calls AddRef on it except when forwarding the game's AddRef.
    IDirect3DDevice8* real_;
    std::unique_ptr<CGraphics> graphics_; // destroyed with the wrapper
    ULONG references_ = 1;                // held by the game on this wrapper
};

} // namespace zeph
