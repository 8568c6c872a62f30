#include "scene.h"

#include "matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The panel lit by the device's lights only: position and normal.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
};
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL;

// Layout of the one vertex buffer.
constexpr UINT kSkyFirst = 0, kSkyTriangles = 2;
constexpr UINT kCubeFirst = 6, kCubeTriangles = 12;
constexpr int kStars = 600;
constexpr UINT kStarsFirst = kCubeFirst + 36, kStarTriangles = kStars * 2;
constexpr UINT kVertexCount = kStarsFirst + kStars * 6;
constexpr float kFieldDepth = 120.0f;
// Texture coordinates inside a white cell of the checker texture.
constexpr float kWhiteU = 1.0f / 16, kWhiteV = 1.0f / 16;

using zeph::d3dx::ToD3D;

// The quad of the benchmark: where the overlay console stands at position (5, 10), its size, and
// the opacity the benchmark gives the console.
constexpr float kQuadLeft = 40, kQuadTop = 80, kQuadWidth = 512, kQuadHeight = 256;
constexpr D3DCOLOR kQuadColour = 0xE6FFFFFF;

// The radar's colours: none of them in a target class.
constexpr D3DCOLOR kRadarGround = D3DCOLOR_XRGB(0, 40, 16), kRadarLines = D3DCOLOR_XRGB(40, 90, 40);
constexpr D3DCOLOR kStationPanel = D3DCOLOR_XRGB(60, 62, 72);
constexpr int kChatFont = 14;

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

HRESULT Scene::Create(IDirect3DDevice8* device, int width, int height, SceneExtras extras) {
    Release();
    device_ = device;
    width_ = width;
    height_ = height;
    extras_ = extras;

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

    if (extras_.lit) {
        // A square facing the eye, left of the centre.
        const LitVertex panel[6] = {{-14, 4, 30, 0, 0, -1},  {-6, 4, 30, 0, 0, -1}, {-14, -4, 30, 0, 0, -1},
                                    {-14, -4, 30, 0, 0, -1}, {-6, 4, 30, 0, 0, -1}, {-6, -4, 30, 0, 0, -1}};
        if (FAILED(hr = device_->CreateVertexBuffer(sizeof panel, D3DUSAGE_WRITEONLY, kLitFvf,
                                                    D3DPOOL_MANAGED, &litPanel_)) ||
            FAILED(hr = litPanel_->Lock(0, 0, &data, 0)))
            return hr;
        std::memcpy(data, panel, sizeof panel);
        litPanel_->Unlock();
    }
    if (extras_.quad || extras_.load > 0) {
        // Red on the left, green on the right, two fully transparent squares.
        hr = device_->CreateTexture(512, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &quadTexture_);
        if (FAILED(hr) || FAILED(hr = quadTexture_->LockRect(0, &locked, nullptr, 0)))
            return hr;
        for (int y = 0; y < 256; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(locked.pBits) +
                                                         locked.Pitch * y);
            for (int x = 0; x < 512; ++x) {
                const bool hole =
                    (x >= 32 && x < 96 && y >= 32 && y < 96) || (x >= 300 && x < 360 && y >= 150 && y < 200);
                row[x] = hole ? 0 : x < 256 ? 0xFFC82828 : 0xFF28C828;
            }
        }
        quadTexture_->UnlockRect(0);
    }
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
    D3DMATERIAL8 material{};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    device_->SetMaterial(&material);
    SetDocked(docked_);
}

void Scene::Release() {
    zeph::d3dx::SafeRelease(vertices_);
    zeph::d3dx::SafeRelease(litPanel_);
    zeph::d3dx::SafeRelease(texture_);
    zeph::d3dx::SafeRelease(quadTexture_);
    chatText_.Release();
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

void Scene::Render(int frame, const Hud& hud) {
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
        // The heavier scene: more starfields, a little apart.
        for (int copy = 0; copy < extras_.load; ++copy) {
            SetWorld(1.0f, 0, 0, float(copy % 7 - 3), float(copy / 7 % 5 - 2),
                     kFieldDepth * (copy % 2) - travel);
            device_->DrawPrimitive(D3DPT_TRIANGLELIST, kStarsFirst, kStarTriangles);
        }
        SetWorld(3.0f, t * 0.02f, t * 0.013f, 9.0f, 4.0f, 40.0f);
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, kCubeFirst, kCubeTriangles);
        if (litPanel_)
            DrawLitPanel();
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
    DrawHud(hud);
    device_->EndScene();
}

// Lit by whatever lights the device has on; the game itself sets none.
void Scene::DrawLitPanel() {
    const D3DMATRIX identity = ToD3D(zeph::MatrixIdentity());
    device_->SetTransform(D3DTS_WORLD, &identity);
    device_->SetVertexShader(kLitFvf);
    device_->SetStreamSource(0, litPanel_, sizeof(LitVertex));
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The stream and vertex format are set back with the panels' (DrawHud).
}

void Scene::ScreenRect(float left, float top, float right, float bottom, D3DCOLOR colour, float u0, float v0,
                       float u1, float v1) {
    if (u1 == 0 && v1 == 0) { // one colour: a white texel of the scene's texture
        u0 = u1 = kWhiteU;
        v0 = v1 = kWhiteV;
    }
    // Pixel centres sit at half coordinates.
    left -= 0.5f;
    top -= 0.5f;
    right -= 0.5f;
    bottom -= 0.5f;
    const ScreenVertex v[4] = {{left, top, 0, 1, colour, u0, v0},
                               {right, top, 0, 1, colour, u1, v0},
                               {left, bottom, 0, 1, colour, u0, v1},
                               {right, bottom, 0, 1, colour, u1, v1}};
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex));
}

void Scene::BlendOn() {
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device_->SetRenderState(D3DRS_ALPHAREF, 0);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void Scene::BlendOff() {
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

// The panels over the scene, with screen coordinates. What they change is set back at the end.
void Scene::DrawHud(const Hud& hud) {
    device_->SetVertexShader(kScreenFvf);
    if (docked_)
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    if (!docked_) {
        DrawRadar(hud.blips);
    } else {
        // Docked, the station's own panel stands where the radar was: no colour of a target class.
        const RadarRect r = RadarRectFor(width_, height_);
        ScreenRect(float(r.left - 4), float(r.top - 4), float(r.right + 4), float(r.bottom + 4),
                   kStationPanel);
    }
    if (extras_.quad && hud.quad)
        DrawQuad();
    if (extras_.load > 0)
        DrawEmblem();
    if (hud.chatOpen)
        DrawChatLine(hud);
    device_->SetVertexShader(kFvf);
    device_->SetStreamSource(0, vertices_, sizeof(Vertex));
    device_->SetTexture(0, texture_);
    if (docked_)
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
}

void Scene::DrawRadar(const std::vector<Blip>* blips) {
    const RadarRect r = RadarRectFor(width_, height_);
    const float l = float(r.left), t = float(r.top), w = float(r.right - r.left), h = float(r.bottom - r.top);
    ScreenRect(l - 4, t - 4, l + w + 4, t + h + 4, kRadarGround);
    ScreenRect(l, t + h / 2, l + w, t + h / 2 + 1, kRadarLines);
    ScreenRect(l + w / 2, t, l + w / 2 + 1, t + h, kRadarLines);
    if (!blips)
        return;
    const float size = std::max(3.0f, std::round(w / 24));
    for (const Blip& b : *blips) {
        const float x = std::round(l + b.x * (w - size)), y = std::round(t + b.y * (h - size));
        ScreenRect(x, y, x + size, y + size,
                   D3DCOLOR_XRGB(b.colour >> 16 & 0xFF, b.colour >> 8 & 0xFF, b.colour & 0xFF));
    }
}

void Scene::DrawQuad() {
    device_->SetTexture(0, quadTexture_);
    BlendOn();
    ScreenRect(kQuadLeft, kQuadTop, kQuadLeft + kQuadWidth, kQuadTop + kQuadHeight, kQuadColour, 0, 0, 1, 1);
    BlendOff();
    device_->SetTexture(0, texture_);
}

// The heavier scene's blended emblem in the upper right corner, 16 pixels of the quad's texture.
// Besides being what a game's HUD has, it keeps the heavy scene's frame time comparable with and
// without the benchmark's quad: Wine's software renderer draws a frame of many starfields in less
// than half the time when the frame holds any alpha-tested textured primitive (18 against 8 ms
// for 16 fields), which made the quad look cheaper than nothing.
void Scene::DrawEmblem() {
    device_->SetTexture(0, quadTexture_);
    BlendOn();
    const float left = float(width_) - 24;
    ScreenRect(left, 8, left + 16, 24, kQuadColour, 0, 0, 16.0f / 512, 16.0f / 256);
    BlendOff();
    device_->SetTexture(0, texture_);
}

// Above the radar, across the screen: "[F5] text_" in white on a dark band.
void Scene::DrawChatLine(const Hud& hud) {
    const float top = float(RadarRectFor(width_, height_).top - 30);
    char line[128];
    std::snprintf(line, sizeof line, "[F%d] %s_", hud.chatChannel, hud.chatText ? hud.chatText->c_str() : "");
    BlendOn();
    ScreenRect(8, top, float(width_ - 8), top + 20, 0xA0000000);
    if (SUCCEEDED(chatText_.SetText(device_, line, kChatFont))) {
        const float w = float(chatText_.textWidth());
        device_->SetTexture(0, chatText_.texture());
        ScreenRect(12, top + 3, 12 + w, top + 3 + kChatFont, 0xFFFFFFFF, 0, 0,
                   w / zeph::d3dx::TextTexture::kWidth, float(kChatFont) / zeph::d3dx::TextTexture::kHeight);
        device_->SetTexture(0, texture_);
    }
    BlendOff();
}

} // namespace starlane
