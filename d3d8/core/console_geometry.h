// Where and how large the overlay console is drawn, from the control block's values and the size
// of the surface the game presents. Positions are kept for an 800 x 600 reference screen in units
// of 8 pixels and scaled to the real screen.
#pragma once

#include <cstdint>

namespace zeph {

inline constexpr int kReferenceWidth = 800;
inline constexpr int kReferenceHeight = 600;
inline constexpr int kPositionUnit = 8;
inline constexpr int kConsoleTextureWidth = 512;
inline constexpr int kConsoleTextureHeight = 256;

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct Scale {
    double x = 1.0;
    double y = 1.0;
};

// Scale of the blended console: real size over the reference size, each at least 1 (a screen
// below 800 x 600 draws the console at reference size).
Scale ConsoleScale(ScreenSize screen);

// Width of the picture's source area: 512 in the wide console mode, else 256.
int ConsoleSourceWidth(bool wideMode);

// The screen rectangle of the blended console and the part of the texture it shows.
struct ConsoleQuad {
    double left = 0, top = 0;     // translation in screen pixels
    double width = 0, height = 0; // after scaling and the opening factor
    int sourceWidth = 0;          // texels of the 512 x 256 texture shown across
    int sourceHeight = 0;
};

ConsoleQuad ComputeConsoleQuad(ScreenSize screen, std::uint8_t positionX, std::uint8_t positionY,
                               bool wideMode, double openingFactor);

// Opening of the console over PopupSpeed frames: the console widens from nothing to full width.
// One counter is shared by every console of the process; hiding the console restarts it.
class OpeningCounter {
public:
    // The factor for this frame; counts one frame while the console is still opening.
    double Advance(std::uint8_t popupSpeed, bool onStation);
    void Restart() { frames_ = 0; }
    int frames() const { return frames_; }

private:
    int frames_ = 0;
};

// The plain rectangle copy of the fail-safe path: unscaled, clipped to the screen. A console whose
// corner lies outside the screen copies nothing.
struct CopyPlacement {
    bool visible = false;
    int x = 0, y = 0;          // destination point on the back buffer
    int width = 0, height = 0; // copied from the top-left of the picture surface
};

CopyPlacement ComputeFailsafeCopy(ScreenSize screen, std::uint8_t positionX, std::uint8_t positionY,
                                  bool wideMode);

} // namespace zeph
