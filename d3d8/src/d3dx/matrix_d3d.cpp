/*
 * Copies a Matrix4 bit for bit into a D3DMATRIX, which the static_assert requires to be the same
 * size.
 */
#include "zeph_d3dx.h"

#include <cstring>

namespace zeph::d3dx {

D3DMATRIX ToD3D(const Matrix4& m) {
    static_assert(sizeof(D3DMATRIX) == sizeof(Matrix4));
    D3DMATRIX r;
    std::memcpy(&r, &m, sizeof r);
    return r;
}

} // namespace zeph::d3dx
