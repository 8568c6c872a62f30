// What the game draws: a moving scene that depends only on the frame number, so two runs give
// the same picture frame by frame. In flight: a sky gradient, a starfield flowing past, a turning
// cube and the radar near the bottom centre, without depth buffering. Docked: a hangar of boxes
// around the turning ship, with depth buffering, and a station panel where the radar was. Over either, the
// chat line while it is open. The game sets most device state once and relies on it staying set, as real
// games do: what its own panels and lines change is set back before the frame is presented, so an overlay
// that leaves state behind shows up in the next frame.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include "d3dx/zeph_d3dx.h"
#include "radar.h"

#include <string>
#include <vector>

namespace starlane {

// What the scene draws besides its own world.
struct SceneExtras {
    bool lit = false;  // a panel lit only by the device's lights
    bool quad = false; // the 512 x 256 alpha-blended textured quad
    int load = 0;      // more copies of the starfield
};

// The panels over the scene in this frame.
struct Hud {
    const std::vector<Blip>* blips = nullptr;
    bool chatOpen = false;
    int chatChannel = 0;
    const std::string* chatText = nullptr;
    bool quad = true; // with the quad among the extras: drawn in this frame
};

class Scene {
public:
    Scene() = default;
    ~Scene() { Release(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    HRESULT Create(IDirect3DDevice8* device, int width, int height, SceneExtras extras);
    // Sets the state the scene relies on; again after a device Reset, which clears all state.
    void ApplyState();
    void Release();
    // Switches depth buffering on (docked) or off (flight).
    void SetDocked(bool docked);
    bool docked() const { return docked_; }
    void Render(int frame, const Hud& hud);

private:
    struct ScreenVertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };

    void SetWorld(float scale, float yaw, float pitch, float x, float y, float z);
    void DrawLitPanel();
    void DrawHud(const Hud& hud);
    void DrawRadar(const std::vector<Blip>* blips);
    void DrawChatLine(const Hud& hud);
    void DrawQuad();
    void DrawEmblem();
    // A screen rectangle in one colour, or textured from (u0, v0) to (u1, v1).
    void ScreenRect(float left, float top, float right, float bottom, D3DCOLOR colour, float u0 = 0,
                    float v0 = 0, float u1 = 0, float v1 = 0);
    void BlendOn();
    void BlendOff();

    IDirect3DDevice8* device_ = nullptr;
    IDirect3DTexture8* texture_ = nullptr;
    IDirect3DTexture8* quadTexture_ = nullptr;
    IDirect3DVertexBuffer8* vertices_ = nullptr;
    IDirect3DVertexBuffer8* litPanel_ = nullptr;
    zeph::d3dx::TextTexture chatText_;
    int width_ = 0, height_ = 0;
    SceneExtras extras_;
    bool docked_ = false;
};

} // namespace starlane
