// The two start-up splashes, drawn straight onto the screen for three seconds.
#pragma once

namespace zeph {

// Bitmap resource 109 with the proxy's version: the proxy has been loaded by the game.
void ShowDllInitScreen();
// Bitmap resource 128: the system's Direct3D 8 library could not be loaded.
void ShowDllNotFoundScreen();

} // namespace zeph
