/*
 * Row-vector 4 x 4 matrix math for the overlays. Small vector helpers serve MatrixLookAtLH.
 * MatrixRotationYawPitchRoll builds three single-axis rotations and chains them with
 * MatrixMultiply, so v * a * b applies a first.
 */
#include "matrix.h"

#include <cmath>

namespace zeph {

namespace {

Vector3 Sub(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Normalize(Vector3 v) {
    const float len = std::sqrt(Dot(v, v));
    // A zero-length vector is returned unchanged instead of being divided by zero, for example
    // when eye equals at.
    return len > 0 ? Vector3{v.x / len, v.y / len, v.z / len} : v;
}

} // namespace

Matrix4 MatrixIdentity() {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1.0f;
    return r;
}

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

Matrix4 MatrixTranslation(float x, float y, float z) {
    Matrix4 r = MatrixIdentity();
    // A point is the row (x, y, z, 1), so row 3 is added to every point.
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix4 MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    const float cr = std::cos(roll), sr = std::sin(roll);
    Matrix4 rz = MatrixIdentity(), rx = MatrixIdentity(), ry = MatrixIdentity();
    rz.m[0][0] = cr;
    rz.m[0][1] = sr;
    rz.m[1][0] = -sr;
    rz.m[1][1] = cr;
    rx.m[1][1] = cp;
    rx.m[1][2] = sp;
    rx.m[2][1] = -sp;
    rx.m[2][2] = cp;
    ry.m[0][0] = cy;
    ry.m[0][2] = -sy;
    ry.m[2][0] = sy;
    ry.m[2][2] = cy;
    // With row vectors, rz * rx * ry applies roll first, then pitch, then yaw.
    return MatrixMultiply(MatrixMultiply(rz, rx), ry);
}

Matrix4 MatrixLookAtLH(Vector3 eye, Vector3 at, Vector3 up) {
    const Vector3 z = Normalize(Sub(at, eye));
    // z points from eye to target and x is perpendicular to both up and z. y = z cross x is
    // already unit length because z and x are unit and perpendicular; this fails only when up is
    // parallel to z.
    const Vector3 x = Normalize(Cross(up, z));
    const Vector3 y = Cross(z, x);
    Matrix4 r = MatrixIdentity();
    r.m[0][0] = x.x;
    r.m[1][0] = x.y;
    r.m[2][0] = x.z;
    r.m[0][1] = y.x;
    r.m[1][1] = y.y;
    r.m[2][1] = y.z;
    r.m[0][2] = z.x;
    r.m[1][2] = z.y;
    r.m[2][2] = z.z;
    // The translation row holds minus the eye's coordinates in the new basis, so the eye maps to
    // the origin.
    r.m[3][0] = -Dot(x, eye);
    r.m[3][1] = -Dot(y, eye);
    r.m[3][2] = -Dot(z, eye);
    return r;
}

Matrix4 MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    // The cotangent of half the field of view: pi / 4 gives about 2.414.
    const float yScale = 1.0f / std::tan(fovY / 2);
    Matrix4 r{};
    r.m[0][0] = yScale / aspect;
    r.m[1][1] = yScale;
    // Together with m[2][3] = 1, which copies z into w, this gives depth zFar(z - zNear) / (z(zFar
    // - zNear)) after the divide: 0 at zNear and 1 at zFar.
    r.m[2][2] = zFar / (zFar - zNear);
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    return r;
}

} // namespace zeph
