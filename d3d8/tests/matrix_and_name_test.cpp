/*
 * Checks the small matrix helpers against points worked out by hand, and the executable-name test
 * against a table of paths. Transform multiplies a row vector with w = 1 by the matrix and can
 * hand back w, so perspective results can be divided through.
 */
#include "matrix.h"
#include "process_name.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zeph {
namespace {

// Row vector times matrix: out[j] sums in[k] * m[k][j]. Because the input w is 1, the translation
// row m[3] is added in whole.
Vector3 Transform(const Matrix4& m, Vector3 v, float* wOut = nullptr) {
    const float in[4] = {v.x, v.y, v.z, 1.0f};
    float out[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            out[j] += in[k] * m.m[k][j];
    if (wOut)
        *wOut = out[3];
    return {out[0], out[1], out[2]};
}

TEST(Matrix, LookAtPutsTheEyeAtTheOriginLookingAlongZ) {
    const Matrix4 view = MatrixLookAtLH({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
    const Vector3 eye = Transform(view, {0, 0, -50});
    EXPECT_NEAR(eye.x, 0, 1e-5);
    EXPECT_NEAR(eye.z, 0, 1e-5);
    const Vector3 target = Transform(view, {0, 0, 0});
    EXPECT_NEAR(target.z, 50, 1e-4);
    const Vector3 right = Transform(view, {1, 2, 0});
    EXPECT_NEAR(right.x, 1, 1e-5);
    EXPECT_NEAR(right.y, 2, 1e-5);
}

TEST(Matrix, PerspectiveMapsNearAndFarToZeroAndOne) {
    // With the near plane at 1 and the far plane at 50, the depth after dividing by w should be 0
    // at z = 1 and 1 at z = 50.
    const Matrix4 p = MatrixPerspectiveFovLH(3.14159265f / 4, 4.0f / 3, 1, 50);
    float w = 0;
    Vector3 v = Transform(p, {0, 0, 1}, &w);
    EXPECT_NEAR(v.z / w, 0, 1e-5);
    v = Transform(p, {0, 0, 50}, &w);
    EXPECT_NEAR(v.z / w, 1, 1e-5);
    // A point on the upper edge of the 45-degree view lands on y = 1.
    v = Transform(p, {0, std::tan(3.14159265f / 8) * 10, 10}, &w);
    EXPECT_NEAR(v.y / w, 1, 1e-4);
}

TEST(Matrix, YawPitchRollRollsThenPitchesThenYaws) {
    const float yaw = 0.3f, pitch = -0.7f, roll = 1.1f;
    const Matrix4 combined = MatrixRotationYawPitchRoll(yaw, pitch, roll);
    // With row vectors the left factor acts first, so this product applies roll, then pitch, then
    // yaw.
    const Matrix4 stepwise = MatrixMultiply(
        MatrixMultiply(MatrixRotationYawPitchRoll(0, 0, roll), MatrixRotationYawPitchRoll(0, pitch, 0)),
        MatrixRotationYawPitchRoll(yaw, 0, 0));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(combined.m[i][j], stepwise.m[i][j], 1e-6);
    // Yaw turns +x towards -z (left-handed, about +y).
    const Vector3 v = Transform(MatrixRotationYawPitchRoll(3.14159265f / 2, 0, 0), {1, 0, 0});
    EXPECT_NEAR(v.z, -1, 1e-6);
    const Vector3 t = Transform(MatrixTranslation(25.5f, 18, 0), {1, 1, 1});
    EXPECT_FLOAT_EQ(t.x, 26.5f);
}

TEST(ProcessName, OnlyTheGameInAnyLetterCase) {
    struct Case {
        const char* path;
        bool game;
    } cases[] = {
        {"C:\\Games\\Starlane\\starlane.exe", true},
        {"C:\\Games\\Starlane\\StarLane.EXE", true},
        {"starlane.exe", true},
        {"/opt/game/STARLANE.exe", true},
        {"C:\\Games\\Starlane\\starlane2.exe", false},
        {"C:\\starlane.exe\\other.exe", false},
        {"C:\\Games\\xstarlane.exe", false},
        {"", false},
    };
    // Only the file name counts, and letter case is ignored. A folder with the game's name, a
    // longer file name or an empty path is not the game.
    for (const Case& c : cases)
        EXPECT_EQ(IsGameExecutable(c.path), c.game) << c.path;
}

} // namespace
} // namespace zeph
