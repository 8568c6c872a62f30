#include "options.h"

#include <charconv>

namespace starlane {

namespace {

bool ToInt(const std::string& s, int low, int high, int* out) {
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < low || v > high)
        return false;
    *out = v;
    return true;
}

} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : std::string();
        auto bad = [&](const char* what) {
            *error = a + ": " + what;
            return std::nullopt;
        };
        if (a == "--docked") {
            o.docked = true;
        } else if (a == "--frame-times") {
            o.frameTimes = true;
        } else if (a == "--borderless") {
            o.borderless = true;
        } else if (a == "--lit") {
            o.lit = true;
        } else if (a == "--quad") {
            o.quad = true;
        } else if (a == "--still") {
            o.still = true;
        } else if (a == "--size" || a == "--frames" || a == "--capture-at" || a == "--out" ||
                   a == "--events" || a == "--warmup" || a == "--reset-at" || a == "--pilot" ||
                   a == "--channel" || a == "--commands" || a == "--blip" || a == "--chat-log" ||
                   a == "--load") {
            if (!hasValue)
                return bad("needs a value");
            ++i;
            if (a == "--size") {
                const std::size_t x = value.find('x');
                if (x == std::string::npos || !ToInt(value.substr(0, x), 64, 4096, &o.width) ||
                    !ToInt(value.substr(x + 1), 64, 4096, &o.height))
                    return bad("expects WIDTHxHEIGHT, 64 to 4096 each");
            } else if (a == "--frames") {
                if (!ToInt(value, 0, 100000000, &o.frames))
                    return bad("expects a frame count");
            } else if (a == "--capture-at") {
                int f = 0;
                if (!ToInt(value, 1, 100000000, &f))
                    return bad("expects a frame number from 1");
                o.captureAt.push_back(f);
            } else if (a == "--reset-at") {
                if (!ToInt(value, 1, 100000000, &o.resetAt))
                    return bad("expects a frame number from 1");
            } else if (a == "--warmup") {
                if (!ToInt(value, 0, 100000000, &o.warmup))
                    return bad("expects a frame count");
            } else if (a == "--load") {
                if (!ToInt(value, 0, 1000, &o.load))
                    return bad("expects a count from 0 to 1000");
            } else if (a == "--pilot") {
                if (value.empty() || value.size() > 11)
                    return bad("expects a name of 1 to 11 characters");
                o.pilot = value;
            } else if (a == "--channel") {
                if (value.empty() || value.size() > 4)
                    return bad("expects a name of 1 to 4 characters");
                o.channel = value;
            } else if (a == "--blip") {
                std::string problem;
                const auto blip = ParseBlip(value, &problem);
                if (!blip)
                    return bad(problem.c_str());
                o.blips.push_back(*blip);
            } else if (value.empty()) {
                return bad("needs a value");
            } else if (a == "--out") {
                o.out = value;
            } else if (a == "--commands") {
                o.commands = value;
            } else if (a == "--chat-log") {
                o.chatLog = value;
            } else {
                o.events = value;
            }
        } else {
            return bad("unknown option");
        }
    }
    return o;
}

} // namespace starlane
