// Saving what the game presented: its back buffer (lockable, copy swap) as a 24-bit BMP.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include <string>

namespace starlane {

bool SaveBackBuffer(IDirect3DDevice8* device, const std::string& path, std::string* error);

} // namespace starlane
