// The three matrix helpers the overlays need, laid out like a Direct3D matrix (row vectors,
// m[row][column], translation in row 3), left-handed as Direct3D expects.
#pragma once

namespace zeph {

struct Matrix4 {
    float m[4][4];
};

struct Vector3 {
    float x, y, z;
};

Matrix4 MatrixIdentity();
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b); // a then b
Matrix4 MatrixTranslation(float x, float y, float z);
// Roll about z, then pitch about x, then yaw about y.
Matrix4 MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
// View matrix of an eye looking at a point.
Matrix4 MatrixLookAtLH(Vector3 eye, Vector3 at, Vector3 up);
// Projection with a vertical field of view (radians) and the aspect width / height.
Matrix4 MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

} // namespace zeph
