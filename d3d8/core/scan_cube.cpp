/*
 * Builds the scan cube's 36 vertices once and turns its angles into world, view and projection
 * matrices. CubeAngles::Advance adds a fixed step per drawn frame. Blink keeps its own clock
 * between calls to time the scan picture.
 */
#include "scan_cube.h"

namespace zeph {

namespace {

constexpr std::uint32_t kBlinkMs = 800;
constexpr float kPi = 3.14159265358979f;
constexpr float kEyeZ = -50, kFarPlane = 50, kNearPlane = 0;
constexpr float kCubeX = 25.5f, kCubeY = 18;

struct Face {
    std::uint32_t colour;
    Vector3 a, b, c, d; // corners with texture (0,1), (0,0), (1,0), (1,1)
};

// Two triangles a face: a b c, c d a.
constexpr std::array<CubeVertex, kCubeVertexCount> BuildCube() {
    constexpr Face kFaces[6] = {
        {0x0000FF, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
        {0x00FF00, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},
        {0xFF0000, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
        {0xFFFF00, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}},
        {0xFF00FF, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
        {0x00FFFF, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}},
    };
    std::array<CubeVertex, kCubeVertexCount> v{};
    int i = 0;
    for (const Face& f : kFaces) {
        // Each face yields the triangles a b c and c d a. The texture corners stay tied to the
        // corners, and i ends at 36.
        const auto put = [&](Vector3 p, float u, float t) { v[i++] = {p.x, p.y, p.z, f.colour, u, t}; };
        put(f.a, 0, 1);
        put(f.b, 0, 0);
        put(f.c, 1, 0);
        put(f.c, 1, 0);
        put(f.d, 1, 1);
        put(f.a, 0, 1);
    }
    return v;
}

} // namespace

const std::array<CubeVertex, kCubeVertexCount> kCubeVertices = BuildCube();

bool Blink::Visible(std::uint32_t nowMs) {
    if (!started_) {
        started_ = true;
        changedAt_ = nowMs;
    }
    // The unsigned difference survives a wrapping millisecond clock: changedAt_ 0xFFFFFF00 and now
    // 0x100 give 512. Exactly 800 ms does not switch.
    if (nowMs - changedAt_ > kBlinkMs) {
        visible_ = !visible_;
        changedAt_ = nowMs;
    }
    return visible_;
}

void CubeAngles::Advance() {
    yaw += 0.001f;
    pitch += 0.002f;
    roll += 0.003f;
}

CubeTransforms CubeTransformsFor(CubeAngles angles, float aspect) {
    CubeTransforms t;
    // Rotation comes before translation, so the cube turns about its own centre and is then moved
    // to (25.5, 18, 0).
    t.world = MatrixMultiply(MatrixRotationYawPitchRoll(angles.yaw, angles.pitch, angles.roll),
                             MatrixTranslation(kCubeX, kCubeY, 0));
    t.view = MatrixLookAtLH({0, 0, kEyeZ}, {0, 0, 0}, {0, 1, 0});
    // pi / 4 is the 45-degree field of view.
    t.projection = MatrixPerspectiveFovLH(kPi / 4, aspect, kNearPlane, kFarPlane);
    return t;
}

} // namespace zeph
