#include "capture.h"

#include "bmp_file.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace starlane {

namespace {

std::uint32_t Expand(unsigned v, int bits) {
    return bits == 5 ? (v << 3 | v >> 2) : (v << 2 | v >> 4);
}

} // namespace

bool SaveBackBuffer(IDirect3DDevice8* device, const std::string& path, std::string* error) {
    IDirect3DSurface8* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        *error = "no back buffer";
        return false;
    }
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    D3DLOCKED_RECT locked;
    if (FAILED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        back->Release();
        *error = "back buffer cannot be locked";
        return false;
    }
    const int w = int(desc.Width), h = int(desc.Height);
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    bool known = true;
    for (int y = 0; y < h && known; ++y) {
        const auto* row = static_cast<const unsigned char*>(locked.pBits) + std::size_t(locked.Pitch) * y;
        for (int x = 0; x < w; ++x) {
            std::uint32_t& out = pixels[std::size_t(y) * w + x];
            if (desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8) {
                out = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
            } else if (desc.Format == D3DFMT_R5G6B5) {
                const unsigned v = reinterpret_cast<const std::uint16_t*>(row)[x];
                out = Expand(v >> 11, 5) << 16 | Expand(v >> 5 & 63, 6) << 8 | Expand(v & 31, 5);
            } else if (desc.Format == D3DFMT_X1R5G5B5 || desc.Format == D3DFMT_A1R5G5B5) {
                const unsigned v = reinterpret_cast<const std::uint16_t*>(row)[x];
                out = Expand(v >> 10 & 31, 5) << 16 | Expand(v >> 5 & 31, 5) << 8 | Expand(v & 31, 5);
            } else {
                known = false;
                break;
            }
        }
    }
    back->UnlockRect();
    back->Release();
    if (!known) {
        *error = "back buffer format not supported";
        return false;
    }
    const std::vector<unsigned char> bmp = EncodeBmp24(w, h, pixels.data(), std::size_t(w));
    // Written aside and renamed, so a reader never sees half a file.
    const std::string partial = path + ".part";
    std::FILE* f = std::fopen(partial.c_str(), "wb");
    bool ok = f && std::fwrite(bmp.data(), 1, bmp.size(), f) == bmp.size();
    if (f)
        ok = std::fclose(f) == 0 && ok;
    if (!ok || !MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(partial.c_str());
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace starlane
