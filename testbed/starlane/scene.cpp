#include "scene.h"

#include "matrix.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace starlane {

namespace {

struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Layout of the one vertex buffer.
constexpr UINT kSkyFirst = 0, kSkyTriangles = 2;
constexpr UINT kCubeFirst = 6, kCubeTriangles = 12;
constexpr int kStars = 600;
constexpr UINT kStarsFirst = kCubeFirst + 36, kStarTriangles = kStars * 2;
constexpr UINT kVertexCount = kStarsFirst + kStars * 6;
constexpr float kFieldDepth = 120.0f;
// Texture coordinates inside a white cell of the checker texture.
constexpr float kWhiteU = 1.0f / 16, kWhiteV = 1.0f / 16;

D3DMATRIX ToD3D(const zeph::Matrix4& m) {
    D3DMATRIX r;
    std::memcpy(&r, &m, sizeof r);
    return r;
}

void Quad(Vertex* v, Vertex a, Vertex b, Vertex c, Vertex d) {
    v[0] = a;
    v[1] = b;
    v[2] = c;
    v[3] = c;
    v[4] = b;
    v[5] = d;
}

void FillVertices(Vertex* v) {
    // Sky: a quad in clip space at the far plane, drawn with identity transforms.
    Quad(v + kSkyFirst, {-1, 1, 0.999f, D3DCOLOR_XRGB(60, 30, 110), kWhiteU, kWhiteV},
         {1, 1, 0.999f, D3DCOLOR_XRGB(20, 80, 140), kWhiteU, kWhiteV},
         {-1, -1, 0.999f, D3DCOLOR_XRGB(120, 40, 50), kWhiteU, kWhiteV},
         {1, -1, 0.999f, D3DCOLOR_XRGB(30, 120, 80), kWhiteU, kWhiteV});
    // Cube of edge 2 around the origin, a colour per face, the whole texture on each.
    const D3DCOLOR faceColours[6] = {D3DCOLOR_XRGB(255, 120, 120), D3DCOLOR_XRGB(120, 255, 120),
                                     D3DCOLOR_XRGB(120, 120, 255), D3DCOLOR_XRGB(255, 255, 120),
                                     D3DCOLOR_XRGB(255, 120, 255), D3DCOLOR_XRGB(120, 255, 255)};
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        const float s = f % 2 ? 1.0f : -1.0f;
        auto corner = [&](float a, float b, float u, float t) {
            float p[3];
            p[axis] = s;
            p[(axis + 1) % 3] = a;
            p[(axis + 2) % 3] = b;
            return Vertex{p[0], p[1], p[2], faceColours[f], u, t};
        };
        Quad(v + kCubeFirst + 6 * f, corner(-1, 1, 0, 0), corner(1, 1, 1, 0), corner(-1, -1, 0, 1),
             corner(1, -1, 1, 1));
    }
    // Stars: small squares spread through a box in front of the camera, from a fixed seed.
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < kStars; ++i) {
        const float x = next() * 80 - 40, y = next() * 60 - 30, z = next() * kFieldDepth;
        const float h = 0.12f + next() * 0.12f;
        const auto level = std::uint8_t(150 + next() * 105);
        const D3DCOLOR c = D3DCOLOR_XRGB(level, level, 255);
        Quad(v + kStarsFirst + 6 * i, {x - h, y + h, z, c, kWhiteU, kWhiteV},
             {x + h, y + h, z, c, kWhiteU, kWhiteV}, {x - h, y - h, z, c, kWhiteU, kWhiteV},
             {x + h, y - h, z, c, kWhiteU, kWhiteV});
    }
}

} // namespace

HRESULT Scene::Create(IDirect3DDevice8* device, int width, int height) {
    Release();
    device_ = device;
    width_ = width;
    height_ = height;

    // A 64 x 64 checker of white and pale blue cells.
    HRESULT hr = device_->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_);
    if (FAILED(hr))
        return hr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(texture_->LockRect(0, &locked, nullptr, 0))) {
        for (int y = 0; y < 64; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(locked.pBits) +
                                                         locked.Pitch * y);
            for (int x = 0; x < 64; ++x)
                row[x] = ((x / 8 + y / 8) % 2) ? 0xFF9090D0 : 0xFFFFFFFF;
        }
        texture_->UnlockRect(0);
    }

    hr = device_->CreateVertexBuffer(kVertexCount * sizeof(Vertex), D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_MANAGED,
                                     &vertices_);
    if (FAILED(hr))
        return hr;
    BYTE* data = nullptr;
    if (FAILED(hr = vertices_->Lock(0, 0, &data, 0)))
        return hr;
    FillVertices(reinterpret_cast<Vertex*>(data));
    vertices_->Unlock();
    ApplyState();
    return D3D_OK;
}

// State set once for the whole run (and after a Reset).
void Scene::ApplyState() {
    device_->SetStreamSource(0, vertices_, sizeof(Vertex));
    device_->SetVertexShader(kFvf);
    device_->SetTexture(0, texture_);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    const D3DMATRIX view = ToD3D(zeph::MatrixIdentity());
    device_->SetTransform(D3DTS_VIEW, &view);
    SetDocked(docked_);
}

void Scene::Release() {
    if (vertices_)
        vertices_->Release();
    if (texture_)
        texture_->Release();
    vertices_ = nullptr;
    texture_ = nullptr;
    device_ = nullptr;
}

void Scene::SetDocked(bool docked) {
    docked_ = docked;
    if (device_) {
        device_->SetRenderState(D3DRS_ZENABLE, docked ? D3DZB_TRUE : D3DZB_FALSE);
        device_->SetRenderState(D3DRS_ZWRITEENABLE, docked ? TRUE : FALSE);
    }
}

void Scene::SetWorld(float scale, float yaw, float pitch, float x, float y, float z) {
    zeph::Matrix4 m = zeph::MatrixRotationYawPitchRoll(yaw, pitch, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] *= scale;
    m = zeph::MatrixMultiply(m, zeph::MatrixTranslation(x, y, z));
    const D3DMATRIX world = ToD3D(m);
    device_->SetTransform(D3DTS_WORLD, &world);
}

void Scene::Render(int frame) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(8, 10, 32), 1.0f, 0);
    if (FAILED(device_->BeginScene()))
        return;
    const D3DMATRIX identity = ToD3D(zeph::MatrixIdentity());
    device_->SetTransform(D3DTS_WORLD, &identity);
    device_->SetTransform(D3DTS_PROJECTION, &identity);
    device_->DrawPrimitive(D3DPT_TRIANGLELIST, kSkyFirst, kSkyTriangles);

    const D3DMATRIX projection =
        ToD3D(zeph::MatrixPerspectiveFovLH(1.0f, float(width_) / float(height_), 1.0f, 400.0f));
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    const float t = float(frame);
    if (!docked_) {
        // The starfield flows towards the camera; two copies one field deep cover the gap.
        const float travel = std::fmod(t * 0.6f, kFieldDepth);
        for (int copy = 0; copy < 2; ++copy) {
            SetWorld(1.0f, 0, 0, 0, 0, copy * kFieldDepth - travel);
            device_->DrawPrimitive(D3DPT_TRIANGLELIST, kStarsFirst, kStarTriangles);
        }
        SetWorld(3.0f, t * 0.02f, t * 0.013f, 9.0f, 4.0f, 40.0f);
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, kCubeFirst, kCubeTriangles);
    } else {
        // Hangar: floor, back wall and crates, with the ship turning between them.
        SetWorld(30.0f, 0, 0, 0, -36.0f, 60.0f);
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, kCubeFirst, kCubeTriangles);
        SetWorld(40.0f, 0, 0, 0, 0, 125.0f);
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, kCubeFirst, kCubeTriangles);
        for (int i = 0; i < 4; ++i) {
            SetWorld(4.0f, 0.3f * i, 0, -18.0f + 12.0f * i, -2.0f, 45.0f + 5.0f * (i % 2));
            device_->DrawPrimitive(D3DPT_TRIANGLELIST, kCubeFirst, kCubeTriangles);
        }
        SetWorld(6.0f, t * 0.01f, 0.2f, 2.0f, 3.0f, 48.0f);
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, kCubeFirst, kCubeTriangles);
    }
    device_->EndScene();
}

} // namespace starlane
