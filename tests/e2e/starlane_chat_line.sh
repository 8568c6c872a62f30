#!/usr/bin/env bash
# The stand-in game's chat line under real keys (X keystrokes from xdotool, and SendInput from
# wintool): F1 to F5 open it on that channel, characters are typed, Backspace deletes, Enter
# sends it to the chat log with its channel, Esc closes it unsent; the open line is drawn.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup starlane_chat_line
e2e_start_game --still
CHAT_LOG="$GAME_DIR/chat.log"

game_capture closed
game_keys F3 h e l l o BackSpace BackSpace p
game_capture open
# The open line: a dark band above the radar (at 490 to 510 on the 800 x 600 screen) with white
# text from its left end; the rest of the frame as it was (but for the proxy's time string at
# the top, which shows the seconds).
python3 - "$E2E_DIR/closed.bmp" "$E2E_DIR/open.bmp" <<'PY' || e2e_fail "the open chat line is not drawn"
import struct, sys
def load(path):
    data = open(path, "rb").read()
    off, = struct.unpack_from("<I", data, 10)
    w, h, _, bpp = struct.unpack_from("<iiHH", data, 18)
    stride = (w * bpp + 31) // 32 * 4
    return w, h, lambda x, y: tuple(data[off + (h - 1 - y) * stride + x * bpp // 8 + i] for i in (2, 1, 0))
w, h, closed = load(sys.argv[1])
_, _, opened = load(sys.argv[2])
band = [(x, y) for y in range(490, 510) for x in range(8, w - 8)]
darker = sum(sum(opened(x, y)) < sum(closed(x, y)) for x, y in band)
white = sum(min(opened(x, y)) > 200 for x, y in band if x < 120)
outside = sum(opened(x, y) != closed(x, y) for y in range(0, h, 3) for x in range(0, w, 3) if not 488 <= y <= 511 and y > 24)
print(f"band pixels darker {darker} of {len(band)}, white text pixels {white}, changed elsewhere {outside}")
sys.exit(0 if darker > len(band) * 0.8 and white > 20 and outside == 0 else 1)
PY
game_keys Return
chat_wait "3 help"

# A position as the tray program types it: the channel key twice, then the line.
game_keys F5 F5 slash s e l v a n e space 1 2 period 5 space 3 period 0 space minus 7 period 2 5 \
    space W a y P o i n t space 1 Return
chat_wait "5 /selvane 12.5 3.0 -7.25 WayPoint 1"

# Esc closes the line unsent; Enter on a closed line sends nothing; Shift gives capitals.
game_keys F1 a b c Escape Return F2 shift+x y Return
chat_wait "2 Xy"

# Keys through SendInput, as the tray program sends them.
game_focus
wintool sendinput Starlane F4 "Sent by SendInput!" Return || e2e_fail "wintool could not send the keys"
chat_wait "4 Sent by SendInput!"

lines=$(tr -d '\r' <"$CHAT_LOG")
[ "$(wc -l <<<"$lines")" -eq 4 ] || e2e_fail "the chat log holds other lines: $lines"
e2e_note "chat log: $(tr '\n' '|' <<<"$lines")"
