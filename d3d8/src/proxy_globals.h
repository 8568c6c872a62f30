// The proxy's process-wide values: the wrappers handed to the game, the system library and the
// proxy's own module.
#pragma once

#include <windows.h>

namespace zeph {

class myIDirect3D8;
class myIDirect3DDevice8;

extern myIDirect3DDevice8* gl_pmyIDirect3DDevice8;
extern myIDirect3D8* gl_pmyIDirect3D8;
extern HMODULE gl_hOriginalDll;
extern HINSTANCE gl_hThisInstance;

} // namespace zeph
