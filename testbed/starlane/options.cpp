/*
 * Parses the game's argument list into an Options value, starting from the struct's defaults and
 * overwriting one field per recognised argument. Each argument is matched first against the switch
 * table, then against the text and ranged-number tables (all reached through pointers to members),
 * then against options that need their own checks. The first failure returns nothing, with the
 * argument's name and a reason in *error.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

namespace starlane {

namespace {

// Succeeds only when std::from_chars consumes the whole string as a decimal int within [low,
// high], both ends included. "12abc", " 12", "" and out-of-range values all fail, and *out is
// written only on success.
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
    // Switches, and options whose value is taken as it is (not empty).
    const std::pair<const char*, bool Options::*> switches[] = {{"--docked", &Options::docked},
                                                                {"--frame-times", &Options::frameTimes},
                                                                {"--borderless", &Options::borderless},
                                                                {"--lit", &Options::lit},
                                                                {"--quad", &Options::quad},
                                                                {"--still", &Options::still}};
    // A later occurrence of the same option overwrites the earlier value.
    const std::pair<const char*, std::string Options::*> texts[] = {{"--out", &Options::out},
                                                                    {"--events", &Options::events},
                                                                    {"--commands", &Options::commands},
                                                                    {"--chat-log", &Options::chatLog},
                                                                    {"--line-file", &Options::lineFile}};
    // Options whose value is a number in a range.
    const struct {
        const char* name;
        int Options::*field;
        int low, high;
        // Appended after the option name on failure: --load 1001 gives "--load: expects a count
        // from 0 to 1000".
        const char* expects;
    } numbers[] = {{"--frames", &Options::frames, 0, 100000000, "expects a frame count"},
                   {"--warmup", &Options::warmup, 0, 100000000, "expects a frame count"},
                   {"--reset-at", &Options::resetAt, 1, 100000000, "expects a frame number from 1"},
                   {"--load", &Options::load, 0, 1000, "expects a count from 0 to 1000"},
                   {"--quad-blocks", &Options::quadBlocks, 1, 100000, "expects a frame count from 1"}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The message names the option, not its value. std::nullopt converts to an empty
        // std::optional<Options> at each return.
        auto bad = [&](const char* what) {
            *error = a + ": " + what;
            return std::nullopt;
        };
        const auto isSwitch = std::find_if(std::begin(switches), std::end(switches),
                                           [&a](const auto& s) { return a == s.first; });
        if (isSwitch != std::end(switches)) {
            o.*isSwitch->second = true;
            continue;
        }
        // The name is checked before the value, so an unknown last argument reports "unknown
        // option", not "needs a value". This list must name every option handled below.
        const bool known =
            std::any_of(std::begin(texts), std::end(texts), [&a](const auto& t) { return a == t.first; }) ||
            std::any_of(std::begin(numbers), std::end(numbers),
                        [&a](const auto& n) { return a == n.name; }) ||
            a == "--size" || a == "--capture-at" || a == "--pilot" || a == "--channel" || a == "--blip";
        if (!known)
            return bad("unknown option");
        if (i + 1 >= args.size())
            return bad("needs a value");
        // The next argument is always consumed as the value, even if it starts with "--": "--out
        // --docked" sets out to "--docked" and leaves docked false.
        const std::string& value = args[++i];
        bool taken = false;
        for (const auto& [name, field] : texts)
            if (a == name) {
                if (value.empty())
                    return bad("needs a value");
                o.*field = value;
                taken = true;
            }
        for (const auto& n : numbers)
            if (a == n.name) {
                if (!ToInt(value, n.low, n.high, &(o.*n.field)))
                    return bad(n.expects);
                taken = true;
            }
        if (taken)
            continue;
        // Splits at the first 'x': "800x600" gives "800" and "600". "800x" and "800x600x" fail
        // because a part is empty or not wholly numeric.
        if (a == "--size") {
            const std::size_t x = value.find('x');
            if (x == std::string::npos || !ToInt(value.substr(0, x), 64, 4096, &o.width) ||
                !ToInt(value.substr(x + 1), 64, 4096, &o.height))
                return bad("expects WIDTHxHEIGHT, 64 to 4096 each");
        } else if (a == "--capture-at") {
            int f = 0;
            if (!ToInt(value, 1, 100000000, &f))
                return bad("expects a frame number from 1");
            // Repeats accumulate here, in argument order with duplicates kept, rather than
            // overwrite.
            o.captureAt.push_back(f);
        } else if (a == "--pilot") {
            if (value.empty() || value.size() > 11)
                return bad("expects a name of 1 to 11 characters");
            o.pilot = value;
        } else if (a == "--channel") {
            if (value.empty() || value.size() > 4)
                return bad("expects a name of 1 to 4 characters");
            o.channel = value;
        } else { // --blip
            std::string problem;
            // ParseBlip's reason becomes the text after the option name; blips also accumulate
            // across repeats.
            const auto blip = ParseBlip(value, &problem);
            if (!blip)
                return bad(problem.c_str());
            o.blips.push_back(*blip);
        }
    }
    return o;
}

} // namespace starlane
