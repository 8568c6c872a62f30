// The proxy's small overlays end to end: the sign (sprite and fail-safe copy), the time string
// with the pilot's F5 channel from the game's own files, the blinking scan picture, the turning
// cube and the headlight, each seen in the game's saved back buffer against the same game without
// the proxy. The stand-in game draws the same frame every time (--still), so a capture taken at
// any moment compares with one reference, and what the game draws after the overlays shows
// whether they left the device as they found it.
#include "proxy_e2e.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace e2e {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Each channel of `texel` times that channel of `colour` / 255.
std::uint32_t Modulate(std::uint32_t texel, std::uint32_t colour) {
    std::uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
        out |= std::uint32_t(std::lround((texel >> shift & 0xFF) * (colour >> shift & 0xFF) / 255.0))
               << shift;
    return out;
}

// `over` with opacity alpha / 255 over `under`.
std::uint32_t Blend(std::uint32_t over, std::uint32_t under, int alpha) {
    std::uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double v =
            (over >> shift & 0xFF) * alpha / 255.0 + (under >> shift & 0xFF) * (255 - alpha) / 255.0;
        out |= std::uint32_t(std::lround(v)) << shift;
    }
    return out;
}

// Compares a picture drawn 1:1 at (x0, y0) with what the frame shows, texel by texel: where
// `expected` gives a colour the frame must show it (within the tolerance), where it gives nothing
// the reference frame must show through unchanged. Reports the first mismatch; returns the
// number of texels drawn.
template <typename Expected>
int ComparePicture(const Image& shot, const Image& ref, const Image& picture, Box source, int x0, int y0,
                   int tolerance, Expected expected) {
    int drawn = 0, wrong = 0;
    std::string first;
    for (int ty = source.top; ty < source.bottom; ++ty)
        for (int tx = source.left; tx < source.right; ++tx) {
            const int x = x0 + tx - source.left, y = y0 + ty - source.top;
            const std::optional<std::uint32_t> want = expected(picture.At(tx, ty), ref.At(x, y));
            const std::uint32_t got = shot.At(x, y);
            const bool ok = want ? ChannelDistance(got, *want) <= tolerance : got == ref.At(x, y);
            drawn += want ? 1 : 0;
            if (!ok && wrong++ == 0)
                first = "at " + std::to_string(x) + "," + std::to_string(y) + ": got " + std::to_string(got) +
                        ", expected " + std::to_string(want ? *want : ref.At(x, y));
        }
    EXPECT_EQ(wrong, 0) << first;
    return drawn;
}

// The pixels that differ from the reference inside a box: their count and bounding box.
struct Changes {
    int count = 0;
    Box bounds{1 << 20, 1 << 20, -1, -1};
};
Changes ChangesIn(const Image& shot, const Image& ref, Box box) {
    Changes c;
    for (int y = std::max(0, box.top); y < std::min(box.bottom, shot.height()); ++y)
        for (int x = std::max(0, box.left); x < std::min(box.right, shot.width()); ++x)
            if (shot.At(x, y) != ref.At(x, y)) {
                ++c.count;
                c.bounds = {std::min(c.bounds.left, x), std::min(c.bounds.top, y),
                            std::max(c.bounds.right, x + 1), std::max(c.bounds.bottom, y + 1)};
            }
    return c;
}

std::string SizeArgs(int w, int h) {
    return "--still --size " + std::to_string(w) + "x" + std::to_string(h);
}

// The bounding box of a picture's texels other than the transparent colour.
Box OpaqueBox(const Image& picture, std::uint32_t transparent) {
    Box b{picture.width(), picture.height(), 0, 0};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.At(x, y) != transparent)
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
                     std::max(b.bottom, y + 1)};
    return b;
}

class ProxyOverlays : public ProxyTest {
protected:
    void TearDown() override { StopGame(); }

    Image Resource(const std::string& name) {
        auto image = Image::Load(Join(g_paths.resources, name));
        EXPECT_TRUE(image.has_value()) << "no " << name << " in " << g_paths.resources;
        return image ? *image : Image();
    }

    // The game with the proxy, running until StopGame or the end of the test; frames are taken
    // on demand.
    void StartGame(const std::string& args) {
        game_ = std::make_unique<Game>();
        captures_ = 0;
        ASSERT_TRUE(game_->Start(Join(gameDir_, "starlane.exe"),
                                 "--out \"" + Join(gameDir_, "shot") + "\" " + args, events_));
    }
    Image Capture() {
        EXPECT_TRUE(game_->Capture(20000)) << game_->Log();
        auto image = Image::Load(Join(gameDir_, "shot_event" + std::to_string(++captures_) + ".bmp"));
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image();
    }
    // Switches the running game (started with --commands commands.txt) to the docked screen and
    // waits until the proxy reports it.
    void DockTheGame() {
        const std::string file = Join(gameDir_, "commands.txt"), part = file + ".part";
        std::FILE* f = std::fopen(part.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("docked\n", f);
        std::fclose(f);
        ASSERT_TRUE(MoveFileExA(part.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING));
        for (const DWORD start = GetTickCount(); !comms_.OnStation() && GetTickCount() - start < 10000;)
            Sleep(20);
        ASSERT_TRUE(comms_.OnStation()) << "the game did not dock";
    }
    void StopGame() {
        if (!game_)
            return;
        game_->Quit();
        DWORD code = 1;
        EXPECT_TRUE(game_->Wait(10000, &code));
        EXPECT_EQ(code, 0u) << game_->Log();
        game_.reset();
    }

    std::unique_ptr<Game> game_;
    int captures_ = 0;
};

TEST_F(ProxyOverlays, TheSignIsChosenByTheScreenWidthAndDrawnAtItsPlace) {
    const Image strip = Resource("sign_strip.bmp");
    StartCommsQuiet();
    const struct {
        int w, h;
        Box source;
        int x, y;
    } cases[] = {{800, 600, {0, 9, 128, 25}, 580, 0}, {1024, 768, {0, 26, 128, 42}, 760, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const Image shot = Shot(true, SizeArgs(c.w, c.h)), ref = Shot(false, SizeArgs(c.w, c.h));
        ASSERT_EQ(shot.width(), c.w);
        // White is the sign's transparent colour; the rest is tinted by 0xB2FFFF.
        const int drawn =
            ComparePicture(shot, ref, strip, c.source, c.x, c.y, 2,
                           [](std::uint32_t texel, std::uint32_t) -> std::optional<std::uint32_t> {
                               if (texel == kWhite)
                                   return std::nullopt;
                               return Modulate(texel, 0xB2FFFF);
                           });
        EXPECT_GT(drawn, 1500);
        EXPECT_EQ(ChangedOutside(shot, ref, {SignBox(c.w)}), 0);
    }
}

TEST_F(ProxyOverlays, InTheFailsafeModeTheSignIsCopiedToTheLeftEdge) {
    const Image copy = Resource("sign_copy.bmp");
    StartCommsQuiet();
    ASSERT_TRUE(comms_.SetFailsafeMode(true));
    // Copied as it is, opaque: the key colour white comes out black.
    const auto check = [&copy](const Image& shot, const Image& ref, int width) {
        const bool wide = width == 1024;
        ComparePicture(shot, ref, copy, wide ? Box{16, 83, 27, 255} : Box{7, 102, 17, 255}, 0,
                       wide ? 192 : 150, 0,
                       [](std::uint32_t texel, std::uint32_t) -> std::optional<std::uint32_t> {
                           return texel == kWhite ? 0 : texel;
                       });
        EXPECT_EQ(ChangedOutside(shot, ref, {FailsafeSignBox(width)}), 0);
    };
    {
        SCOPED_TRACE("1024");
        check(Shot(true, SizeArgs(1024, 768)), Shot(false, SizeArgs(1024, 768)), 1024);
    }
    // In flight and docked alike.
    const Image ref = Shot(false, SizeArgs(800, 600)),
                dockedRef = Shot(false, SizeArgs(800, 600) + " --docked");
    StartGame(SizeArgs(800, 600) + " --commands commands.txt");
    {
        SCOPED_TRACE("800");
        check(Capture(), ref, 800);
    }
    DockTheGame();
    SCOPED_TRACE("800 docked");
    check(Capture(), dockedRef, 800);
}

// What the time string changed: its ink (pixels of the text colour, 80 % opaque) and where.
struct Ink {
    Changes changes;
    int textColoured = 0; // pixels showing the text colour fully over the scene
};
Ink InkOf(const Image& shot, const Image& ref, Box band) {
    Ink ink;
    ink.changes = ChangesIn(shot, ref, band);
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x)
            ink.textColoured += ChannelDistance(shot.At(x, y), Blend(0xB24C33, ref.At(x, y), 0xCC)) <= 3;
    return ink;
}

TEST_F(ProxyOverlays, TheTimeStringShowsThePilotsChannelFromTheGamesFiles) {
    StartCommsQuiet();
    ASSERT_TRUE(comms_.SetVextaVersion("3.11") && comms_.SetShowTimeString(true));
    DebugOutputListener debug;
    ASSERT_TRUE(debug.Start());
    const Image ref = Shot(false, SizeArgs(800, 600)),
                dockedRef = Shot(false, SizeArgs(800, 600) + " --docked");
    const Image wideRef = Shot(false, SizeArgs(1024, 768));
    ASSERT_TRUE(comms_.ChannelF5Active());
    const Image wide = Shot(true, SizeArgs(1024, 768));
    // Unasked, the channel is read only 30 s after the start: "... F5:" and nothing after it.
    const std::size_t tracedBefore = debug.Text().size();
    StartGame(SizeArgs(800, 600) + " --commands commands.txt");
    const Image without = Capture();
    const std::string unasked = debug.Text().substr(tracedBefore);
    ASSERT_TRUE(comms_.ChannelF5Active());
    for (const DWORD start = GetTickCount();
         debug.Text().find("ZEPH:CZEPHSign::F5 channel: TRAD", tracedBefore) == std::string::npos &&
         GetTickCount() - start < 10000;)
        Sleep(20);
    const Image shot = Capture();
    DockTheGame();
    const Image docked = Capture();
    debug.Stop();

    EXPECT_EQ(unasked.find("ZEPH:CZEPHSign::F5 channel"), std::string::npos) << unasked;
    const std::string trace = debug.Text();
    EXPECT_NE(trace.find("ZEPH:CZEPHSign::GetBoothChannel pilotname: Kestrel.chn,7"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("ZEPH:CZEPHSign::F5 channel: TRAD"), std::string::npos) << trace;

    // 800 wide: a 12-pixel font centred on the box from 546 to 744, nothing else drawn.
    const Ink ink = InkOf(shot, ref, {0, 0, 800, 12});
    EXPECT_GT(ink.changes.count, 150);
    EXPECT_GT(ink.textColoured, 20);
    EXPECT_NEAR((ink.changes.bounds.left + ink.changes.bounds.right) / 2.0, 645, 4);
    EXPECT_EQ(ChangedOutside(shot, ref, {{0, 0, 800, 12}}), 0);
    // The channel's four letters make the text wider than without them.
    const Ink inkWithout = InkOf(without, ref, {0, 0, 800, 12});
    EXPECT_GT(ink.changes.bounds.right - ink.changes.bounds.left,
              inkWithout.changes.bounds.right - inkWithout.changes.bounds.left + 15);

    // 1024 wide: a 15-pixel font centred on the box from 699 to 952.
    const Ink wideInk = InkOf(wide, wideRef, {0, 0, 1024, 15});
    EXPECT_GT(wideInk.changes.count, 200);
    EXPECT_GT(wideInk.textColoured, 20);
    EXPECT_NEAR((wideInk.changes.bounds.left + wideInk.changes.bounds.right) / 2.0, 825.5, 4);
    EXPECT_GT(wideInk.changes.bounds.right - wideInk.changes.bounds.left,
              (ink.changes.bounds.right - ink.changes.bounds.left) * 5 / 4 - 4);
    EXPECT_EQ(ChangedOutside(wide, wideRef, {{0, 0, 1024, 15}}), 0);

    // Docked, the game's own pixels under the time string are cleared first: black or text.
    int black = 0, sceneBlack = 0, other = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 546; x < 744; ++x) {
            const Rgb p = ToRgb(docked.At(x, y));
            black += docked.At(x, y) == 0;
            sceneBlack += dockedRef.At(x, y) == 0;
            other += docked.At(x, y) != 0 && !(p.r >= p.g && p.g >= p.b);
        }
    EXPECT_EQ(sceneBlack, 0) << "the docked scene must show under the time string for this test";
    EXPECT_GT(black, 500);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(ChangedOutside(docked, dockedRef, {{546, 0, 744, 12}, {0, 0, 800, 12}}), 0);
}

// Safe form: a pilot name that names another folder is not followed; no channel is shown.
TEST_F(ProxyOverlays, APilotNameThatLeavesTheGameFolderIsRefused) {
    StartCommsQuiet();
    ASSERT_TRUE(comms_.SetShowTimeString(true) && comms_.ChannelF5Active());
    DebugOutputListener debug;
    ASSERT_TRUE(debug.Start());
    // The game writes user.bin naming "..\Kestrel" and the channel file one folder up.
    Shot(true, "--still --pilot ..\\Kestrel --channel EVIL");
    debug.Stop();
    ASSERT_TRUE(FileExists(Join(dir_, "Kestrel.chn")));
    const std::string trace = debug.Text();
    EXPECT_NE(trace.find("ZEPH:CZEPHSign::GetBoothChannel pilot name refused"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("ZEPH:CZEPHSign::F5 channel"), std::string::npos) << trace;
}

TEST_F(ProxyOverlays, TheScanPictureBlinksAtTheTopCentre) {
    const Image scan = Resource("scan_active.bmp");
    const Box ink = OpaqueBox(scan, 0); // black is transparent
    StartCommsQuiet();
    ASSERT_TRUE(comms_.SetScanMode(1));
    const struct {
        int w, h;
        double x, y, scale; // the picture's corner and scale
    } cases[] = {{800, 600, 336, 136, 1.0}, {1024, 768, 430.08, 174.08, 1.28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const Box place = {int(c.x), int(c.y), int(std::ceil(c.x + 128 * c.scale)),
                           int(std::ceil(c.y + 64 * c.scale))};
        const Box inkPlace = {
            int(std::lround(c.x + ink.left * c.scale)), int(std::lround(c.y + ink.top * c.scale)),
            int(std::lround(c.x + ink.right * c.scale)), int(std::lround(c.y + ink.bottom * c.scale))};
        const Image ref = Shot(false, SizeArgs(c.w, c.h));
        StartGame(SizeArgs(c.w, c.h));
        // The picture is shown for 800 ms, hidden for 800 ms: frames are taken until both are seen
        // (for at most 10 s).
        bool shown = false, hidden = false;
        for (const DWORD start = GetTickCount(); !(shown && hidden) && GetTickCount() - start < 10000;) {
            const Image shot = Capture();
            const Changes changes = ChangesIn(shot, ref, place);
            if (changes.count == 0) {
                hidden = true;
                EXPECT_EQ(ChangedOutside(shot, ref, {SignBox(c.w)}), 0);
                continue;
            }
            shown = true;
            EXPECT_EQ(ChangedOutside(shot, ref, {SignBox(c.w), place}), 0);
            EXPECT_LE(std::abs(changes.bounds.left - inkPlace.left), 2);
            EXPECT_LE(std::abs(changes.bounds.top - inkPlace.top), 2);
            EXPECT_LE(std::abs(changes.bounds.right - inkPlace.right), 2);
            EXPECT_LE(std::abs(changes.bounds.bottom - inkPlace.bottom), 2);
            if (c.w == 800) // 1:1: every texel at 40 % over the scene, black transparent
                ComparePicture(shot, ref, scan, {0, 0, 128, 64}, 336, 136, 2,
                               [](std::uint32_t texel, std::uint32_t scene) -> std::optional<std::uint32_t> {
                                   if (texel == 0)
                                       return std::nullopt;
                                   return Blend(texel, scene, 0x66);
                               });
        }
        EXPECT_TRUE(shown && hidden) << "shown " << shown << ", hidden " << hidden;
        StopGame();
    }
}

TEST_F(ProxyOverlays, TheCubeTurnsInTheUpperRightAndTheGameDrawsOnUndisturbed) {
    StartCommsQuiet();
    ASSERT_TRUE(comms_.SetScanMode(2));
    const Image ref = Shot(false, "--still");
    StartGame("--still");
    const Box corner = {710, 0, 800, 90}; // right of the sign
    const Image first = Capture();
    const Changes cube = ChangesIn(first, ref, corner);
    EXPECT_GT(cube.count, 300);
    EXPECT_GT(cube.bounds.left, 730);
    EXPECT_LT(cube.bounds.bottom, 75);
    // The game's next frames (drawn with the state it set once) are as without the proxy.
    EXPECT_EQ(ChangedOutside(first, ref, {SignBox(800), corner}), 0);
    int turned = 0;
    for (int i = 0; i < 40 && turned < 50; ++i) {
        const Image later = Capture();
        turned = ChangesIn(later, first, corner).count;
        EXPECT_EQ(ChangedOutside(later, ref, {SignBox(800), corner}), 0);
    }
    EXPECT_GE(turned, 50) << "the cube did not turn";
}

TEST_F(ProxyOverlays, TheHeadlightLightsTheSceneAndShowsTheBulb) {
    const Image bulb = Resource("bulb.bmp");
    StartCommsQuiet();
    ASSERT_TRUE(comms_.SetHeadlightMode(true));
    const Image ref = Shot(false, "--still --lit");
    StartGame("--still --lit");
    // The light is switched on at the end of a frame: the game draws with it from the next one.
    const auto brightness = [](const Image& image) {
        const Rgb p = ToRgb(image.At(218, 300));
        return std::min({p.r, p.g, p.b});
    };
    Image lit = Capture();
    for (int i = 0; i < 40 && brightness(lit) < 180; ++i)
        lit = Capture();
    const Box panel = {140, 222, 296, 378};
    // The game's panel has no light but the device's: dark without the headlight.
    const Rgb unlit = ToRgb(ref.At(218, 300));
    EXPECT_LT(std::max({unlit.r, unlit.g, unlit.b}), 40);
    EXPECT_GT(brightness(lit), 180);
    // The bulb: 64 x 64 at the centre, 40 % over the scene, black transparent.
    ComparePicture(lit, ref, bulb, {0, 0, 64, 64}, 368, 268, 2,
                   [](std::uint32_t texel, std::uint32_t scene) -> std::optional<std::uint32_t> {
                       if (texel == 0)
                           return std::nullopt;
                       return Blend(texel, scene, 0x66);
                   });
    EXPECT_EQ(ChangedOutside(lit, ref, {SignBox(800), panel, {368, 268, 432, 332}}), 0);

    // Switched off: light 10 is disabled in the next flight frame and no bulb is drawn.
    ASSERT_TRUE(comms_.SetHeadlightMode(false));
    bool dark = false;
    for (int i = 0; i < 40 && !dark; ++i) {
        const Image off = Capture();
        dark = ChangedOutside(off, ref, {SignBox(800)}) == 0;
    }
    EXPECT_TRUE(dark) << "the panel stayed lit or the bulb stayed";
}

// Every overlay at once, in flight and docked: outside their places the frame is the game's own,
// pixel for pixel, so whatever the game draws after them (with the state it set once) is drawn
// as without the proxy.
TEST_F(ProxyOverlays, WithEveryOverlayOnTheGamesOwnDrawingIsUnchanged) {
    StartComms(5, 10, 230, 255, 255, 255, true, 0);
    ASSERT_TRUE(comms_.SetShowTimeString(true) && comms_.SetScanMode(2) && comms_.SetHeadlightMode(true));
    const Box console = {40, 80, 552, 336}, time = {0, 0, 800, 12}, cube = {710, 0, 800, 90};
    for (const char* extra : {"", " --docked"}) {
        SCOPED_TRACE(extra);
        const Image shot = Shot(true, std::string("--still") + extra, 40, 40);
        const Image ref = Shot(false, std::string("--still") + extra, 40, 40);
        EXPECT_EQ(ChangedOutside(shot, ref, {console, time, cube}), 0);
        EXPECT_GT(ChangesIn(shot, ref, console).count, 10000);
    }
}

} // namespace
} // namespace e2e
