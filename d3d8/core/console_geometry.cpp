/*
 * Places the overlay console from the control block's position bytes and the screen size.
 * ConsoleScale gives a per-axis factor that never drops below 1. ComputeConsoleQuad combines that
 * factor with the source width and the opening factor that OpeningCounter::Advance returns each
 * frame. ComputeFailsafeCopy skips scaling entirely and only clips to the screen.
 */
#include "console_geometry.h"

#include <algorithm>

namespace zeph {

Scale ConsoleScale(ScreenSize screen) {
    Scale s;
    // 1600 x 1200 gives 2 on both axes; 640 x 480 gives 0.8, raised to 1.
    s.x = std::max(1.0, double(screen.width) / kReferenceWidth);
    s.y = std::max(1.0, double(screen.height) / kReferenceHeight);
    return s;
}

int ConsoleSourceWidth(bool wideMode) {
    return wideMode ? kConsoleTextureWidth : kConsoleTextureWidth / 2;
}

ConsoleQuad ComputeConsoleQuad(ScreenSize screen, std::uint8_t positionX, std::uint8_t positionY,
                               bool wideMode, double openingFactor) {
    const Scale s = ConsoleScale(screen);
    ConsoleQuad q;
    q.sourceWidth = ConsoleSourceWidth(wideMode);
    q.sourceHeight = kConsoleTextureHeight;
    // The position bytes count 8-pixel units and then scale: positionX 10 on a 1600-wide screen
    // lands at 10 * 8 * 2 = 160.
    q.left = double(positionX) * kPositionUnit * s.x;
    q.top = double(positionY) * kPositionUnit * s.y;
    // Only the width grows with the opening factor; the height is full from the first frame.
    q.width = q.sourceWidth * s.x * openingFactor;
    q.height = q.sourceHeight * s.y;
    return q;
}

double OpeningCounter::Advance(std::uint8_t popupSpeed, bool onStation) {
    // A speed of 0, or a docked screen, opens at once and leaves the counter where it is.
    if (popupSpeed == 0 || onStation)
        return 1.0;
    // frames_ stops at popupSpeed, so speed 4 gives 0.25, 0.5, 0.75, 1, 1, and so on.
    if (frames_ < popupSpeed)
        ++frames_;
    // The speed may have been lowered while the console was opening: never wider than full width.
    return double(std::min(frames_, int(popupSpeed))) / popupSpeed;
}

CopyPlacement ComputeFailsafeCopy(ScreenSize screen, std::uint8_t positionX, std::uint8_t positionY,
                                  bool wideMode) {
    CopyPlacement c;
    c.x = positionX * kPositionUnit;
    c.y = positionY * kPositionUnit;
    // A console near the edge is cut: an 800-wide screen with positionX 90 gives x 720 and width
    // min(512, 80) = 80. A corner past the edge makes this negative, and the check below then
    // zeroes it.
    c.width = std::min(ConsoleSourceWidth(wideMode), screen.width - c.x);
    c.height = std::min(kConsoleTextureHeight, screen.height - c.y);
    c.visible = c.width > 0 && c.height > 0;
    if (!c.visible)
        c.width = c.height = 0;
    return c;
}

} // namespace zeph
