#include "key_router.h"

#include <algorithm>
#include <utility>

namespace vp {

namespace {

KeyAction ActionOf(KeyStep step) {
    if (step < KeyStep::PrintScreen)
        return KeyAction::Repeat;
    return step < KeyStep::AnyKeyPressed ? KeyAction::Released : KeyAction::Pressed;
}

} // namespace

KeyMatch KeyMatch::Mapped(KeyFunction function) {
    return KeyMatch(
        [function](int vk, const KeyMap& keyMap) { return keyMap && KeyCodeMatches(keyMap(function), vk); });
}

KeyMatch KeyMatch::Key(int virtualKey) {
    return Keys(virtualKey, virtualKey);
}

KeyMatch KeyMatch::Keys(int firstVirtualKey, int lastVirtualKey) {
    return KeyMatch([=](int vk, const KeyMap&) { return vk >= firstVirtualKey && vk <= lastVirtualKey; });
}

KeyMatch KeyMatch::AnyKey() {
    return KeyMatch([](int, const KeyMap&) { return true; });
}

KeyMatch KeyMatch::Or(const KeyMatch& other) const {
    return KeyMatch([a = *this, b = other](int vk, const KeyMap& keyMap) {
        return a.Takes(vk, keyMap) || b.Takes(vk, keyMap);
    });
}

KeyMatch KeyMatch::Except(const KeyMatch& other) const {
    return KeyMatch([a = *this, b = other](int vk, const KeyMap& keyMap) {
        return a.Takes(vk, keyMap) && !b.Takes(vk, keyMap);
    });
}

bool KeyRouter::Is(KeyFunction function, int virtualKey) const {
    return keyMap_ && KeyCodeMatches(keyMap_(function), virtualKey);
}

void KeyRouter::Add(KeyStep step, KeyMatch match, Handler handler, KeyRoute route) {
    const auto after = std::upper_bound(routes_.begin(), routes_.end(), step,
                                        [](KeyStep s, const Entry& e) { return s < e.step; });
    routes_.insert(after, Entry{step, std::move(match), std::move(handler), route});
}

// A handler may type into the game, and the typed keys come back through here while it runs:
// the table is not changed meanwhile (features add their routes only when they are made).
void KeyRouter::Dispatch(const KeyEvent& event) const {
    for (const Entry& e : routes_) {
        if (ActionOf(e.step) != event.action || !e.match.Takes(event.virtualKey, keyMap_))
            continue;
        e.handler(event);
        if (e.route == KeyRoute::Ends)
            return;
    }
}

} // namespace vp
