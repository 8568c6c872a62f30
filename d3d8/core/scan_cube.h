// The scan indicators' portable part: the blink of the scan-active picture and the turning cube
// (its vertices and the three transforms that put it in the upper right of the view).
#pragma once

#include "matrix.h"

#include <array>
#include <cstdint>

namespace zeph {

// The scan-active picture blinks: shown from the first call, and switched over at the first
// call after more than 800 ms.
class Blink {
public:
    bool Visible(std::uint32_t nowMs);

private:
    bool started_ = false, visible_ = true;
    std::uint32_t changedAt_ = 0;
};

// A vertex of the cube (position, diffuse colour 0x00RRGGBB, one texture coordinate pair):
// 24 bytes, the flexible vertex format 0x142.
struct CubeVertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(CubeVertex) == 24);
inline constexpr std::uint32_t kCubeVertexFormat = 0x142;
inline constexpr int kCubeVertexCount = 36; // twelve triangles, two a face
extern const std::array<CubeVertex, kCubeVertexCount> kCubeVertices;

// The cube's turn: every frame that draws it adds 0.001, 0.002 and 0.003 radians.
struct CubeAngles {
    float yaw = 0, pitch = 0, roll = 0;
    void Advance();
};

struct CubeTransforms {
    Matrix4 world, view, projection;
};
// The cube turned by the angles and moved to (25.5, 18, 0), seen from (0, 0, -50) with a
// 45-degree field of view over a screen of the given aspect (width / height).
CubeTransforms CubeTransformsFor(CubeAngles angles, float aspect);

} // namespace zeph
