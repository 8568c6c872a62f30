// What the game draws: a moving scene that depends only on the frame number, so two runs give
// the same picture frame by frame. In flight: a sky gradient, a starfield flowing past and a
// turning cube, without depth buffering. Docked: a hangar of boxes around the turning ship, with
// depth buffering. The game sets most device state once and relies on it staying set, as real
// games do; an overlay that leaves state behind shows up in the next frame.
#pragma once

#include <windows.h>

#include <d3d8.h>

namespace starlane {

class Scene {
public:
    Scene() = default;
    ~Scene() { Release(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    HRESULT Create(IDirect3DDevice8* device, int width, int height);
    // Sets the state the scene relies on; again after a device Reset, which clears all state.
    void ApplyState();
    void Release();
    // Switches depth buffering on (docked) or off (flight).
    void SetDocked(bool docked);
    bool docked() const { return docked_; }
    void Render(int frame);

private:
    void SetWorld(float scale, float yaw, float pitch, float x, float y, float z);

    IDirect3DDevice8* device_ = nullptr;
    IDirect3DTexture8* texture_ = nullptr;
    IDirect3DVertexBuffer8* vertices_ = nullptr;
    int width_ = 0, height_ = 0;
    bool docked_ = false;
};

} // namespace starlane
