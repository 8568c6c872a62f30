/*
 * Computes where the scanner expects the radar for a screen size, and parses and animates blips.
 * Blip text from --blip or a command file is split by Words; BlipOf then checks the word count,
 * resolves the class or #rrggbb colour and reads the floats. MoveBlips keeps positions inside the
 * unit square by reflecting at the edges.
 */
#include "radar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace starlane {

namespace {

// The scanner's reference sizes: a 150 x 75 radar on a 1024 x 768 screen, 200 units of a 480-high
// screen below the centre.
constexpr double kRadarWidth = 150, kRadarHeight = 75, kRadarDown = 200;

int Nearest(double v) {
    return int(std::nearbyint(v)); // the default rounding mode: halves to even
}

bool ToFloat(std::string_view s, float* out) {
    std::string text(s);
    std::istringstream in(text);
    // The classic locale fixes '.' as the decimal point whatever the user's locale. The eof test
    // rejects trailing characters such as "0.5x".
    in.imbue(std::locale::classic());
    float v = 0;
    if (!(in >> v) || !in.eof())
        return false;
    *out = v;
    return true;
}

std::vector<std::string_view> Words(std::string_view line, std::string_view separators) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    // Runs of separators collapse and outer ones are ignored, so no word is empty: "flux,,0.5,
    // 0.5" split on ", " gives three words.
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(separators, at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = line.find_first_of(separators, start);
        words.push_back(
            line.substr(start, end == std::string_view::npos ? line.size() - start : end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

std::optional<Blip> BlipOf(const std::vector<std::string_view>& words, std::string* error) {
    if (words.size() != 3 && words.size() != 5) {
        *error = "a blip is <class> <x> <y> [<vx> <vy>]";
        return std::nullopt;
    }
    Blip b;
    if (const auto c = BlipClassNamed(words[0])) {
        b.colour = BlipColour(*c);
    } else if (words[0].size() == 7 && words[0][0] == '#') {
        unsigned v = 0;
        // The ptr check rejects any non-hex character among the six digits, e.g. "#12g456".
        const auto r = std::from_chars(words[0].data() + 1, words[0].data() + 7, v, 16);
        if (r.ec != std::errc() || r.ptr != words[0].data() + 7) {
            *error = "bad colour " + std::string(words[0]);
            return std::nullopt;
        }
        b.colour = v;
    } else {
        *error = "unknown class " + std::string(words[0]);
        return std::nullopt;
    }
    // words[i] fills fields[i-1], so three words leave vx and vy at 0. Only the place is
    // range-checked below.
    float* fields[] = {&b.x, &b.y, &b.vx, &b.vy};
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!ToFloat(words[i], fields[i - 1])) {
            *error = "not a number: " + std::string(words[i]);
            return std::nullopt;
        }
    if (b.x < 0 || b.x > 1 || b.y < 0 || b.y > 1) {
        *error = "a blip's place is 0 to 1 across the radar";
        return std::nullopt;
    }
    return b;
}

} // namespace

RadarRect RadarRectFor(int width, int height) {
    // At 800 x 600: w = 117 and h = 59. left = round(341.5) = 342 and top = round(520.5) = 520,
    // because ties go to the even neighbour.
    const int w = Nearest(width / 1024.0 * kRadarWidth), h = Nearest(height / 768.0 * kRadarHeight);
    RadarRect r;
    r.left = Nearest(width / 2.0 - w / 2.0);
    r.top = Nearest(height / 2.0 - h / 2.0 + height / 480.0 * kRadarDown);
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

std::uint32_t BlipColour(BlipClass c) {
    switch (c) {
    case BlipClass::Flux:
        return 0xFF00FF;
    case BlipClass::Object:
        return 0xFFFF00;
    case BlipClass::Sol:
        return 0x0000FF;
    case BlipClass::Oct:
        return 0xFF0000;
    case BlipClass::Quan:
        return 0x00FF00;
    }
    return 0;
}

std::optional<BlipClass> BlipClassNamed(std::string_view name) {
    static const struct {
        const char* name;
        BlipClass c;
    } kNames[] = {{"flux", BlipClass::Flux},
                  {"object", BlipClass::Object},
                  {"sol", BlipClass::Sol},
                  {"oct", BlipClass::Oct},
                  {"quan", BlipClass::Quan}};
    for (const auto& n : kNames)
        if (name == n.name)
            return n.c;
    return std::nullopt;
}

std::optional<Blip> ParseBlip(std::string_view text, std::string* error) {
    return BlipOf(Words(text, ", "), error);
}

void MoveBlips(std::vector<Blip>& blips, float seconds) {
    const auto step = [seconds](float& p, float& v) {
        p += v * seconds;
        // With one reflection per edge, 1.2 becomes 0.8 and the speed reverses. A step longer than
        // the radar can overshoot both edges: 3.5 reflects to -1.5, so the clamp pins it to 0.
        if (p < 0) {
            p = -p;
            v = -v;
        }
        if (p > 1) {
            p = 2 - p;
            v = -v;
        }
        p = std::fmin(1.0f, std::fmax(0.0f, p));
    };
    for (Blip& b : blips) {
        step(b.x, b.vx);
        step(b.y, b.vy);
    }
}

Commands ParseCommands(std::string_view text, std::string* error) {
    Commands c;
    error->clear();
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        // For a last line without '\n', find gives npos and min turns it into the text's end. A
        // trailing '\n' adds no empty line.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Every line is counted, blank and comment lines included, so reported numbers match the
        // file's lines.
        ++number;
        const auto words = Words(line, " \t\r");
        // words[0][0] is safe because Words never yields an empty word. '\r' among the separators
        // lets CRLF files parse.
        if (words.empty() || words[0][0] == '#')
            continue;
        std::string problem;
        if (words[0] == "blip") {
            if (auto b = BlipOf({words.begin() + 1, words.end()}, &problem))
                c.blips.push_back(*b);
        } else if (words[0] == "docked" && words.size() == 1) {
            c.docked = true;
        } else if (words[0] == "flight" && words.size() == 1) {
            c.docked = false;
        } else if (words[0] == "channel" && words.size() == 2) {
            c.channel = std::string(words[1]);
        } else {
            problem = "unknown command";
        }
        // Only the first bad line's message is kept; later lines are still parsed and their valid
        // commands taken.
        if (!problem.empty() && error->empty())
            *error = "line " + std::to_string(number) + ": " + problem;
    }
    return c;
}

} // namespace starlane
