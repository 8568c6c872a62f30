#!/usr/bin/env bash
# The pilot's loop in the game, with real X keys: vextapro with SelHook.dll and the stand-in game
# with the proxy. A waypoint file is the Roid Position List; Insert shows the console's mode page,
# Right walks down to the file's positions (the console in the game shows each page), and the
# fourth Right types the highlighted position into the game's chat line on channel 5, which
# Enter sends (the sent "/selvane" line is the distance reference from then on, and marks the
# position as used). The Next Selvane key (keypad minus), with the console hidden, types the next
# one with its distance from the first. A used position chosen again goes on channel 3.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup menu_in_game
mkdir -p "$E2E_DIR/Data"
printf 'SEND=NO\r\n12.5 3.0 -7.25\r\n\r\n13 3 -7\r\n' >"$E2E_DIR/Data/pos.sel"
e2e_ini '[Console]' BMPTransperancy=255 ConOpenSpeed=1 DebugState=0 '[DataList]' 'RoidFiles=pos.sel;'
X0=16 Y0=112 # PositionX 2 and PositionY 14, in units of 8 pixels of the 800 x 600 screen

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
e2e_start_game --still
CHAT_LOG="$GAME_DIR/chat.log"

# band_now <name>: BAND := a digest of the band of the game's next frame where the open chat line
# is drawn.
band_now() {
    game_capture "$1"
    BAND=$(python3 - "$E2E_DIR/$1.bmp" <<'PY'
import hashlib, struct, sys
data = open(sys.argv[1], "rb").read()
off, = struct.unpack_from("<I", data, 10)
w, h, _, bpp = struct.unpack_from("<iiHH", data, 18)
stride = (w * bpp + 31) // 32 * 4
print(hashlib.sha1(b"".join(data[off + (h - 1 - y) * stride:off + (h - y) * stride] for y in range(484, 514))).hexdigest())
PY
)
}
# line_band <text>: LINE := the band of the chat line on channel CHANNEL holding the text, typed
# by hand (once two frames in a row show the same open line); the line is closed again unsent.
CHANNEL=5
line_band() {
    game_keys "F$CHANNEL" $(xkeys "$1")
    local last="" n
    for n in $(seq 1 40); do
        band_now line
        [ "$BAND" != "$CLOSED" ] && [ "$BAND" = "$last" ] && break
        last=$BAND
    done
    [ "$BAND" != "$CLOSED" ] && [ "$BAND" = "$last" ] || e2e_fail "the typed line \"$1\" was not drawn steadily"
    game_keys Escape
    LINE=$BAND
}
# typed_and_sent <text> <key...>: the keys make vextapro type the text into the chat line (the
# game's frames show it as typed by hand); Enter sends it.
typed_and_sent() {
    local text=$1 limit=$(($(date +%s) + 20))
    shift
    line_band "$text"
    game_keys "$@"
    band_now typed
    until [ "$BAND" = "$LINE" ]; do
        [ "$(date +%s)" -lt "$limit" ] || e2e_fail "the chat line did not show \"$text\""
        band_now typed
    done
    game_keys Return
    chat_wait "$CHANNEL $text"
}

# page <name> <key...>: the keys pressed in the game, then the new console picture they lead to
# (the picture block changes) is in the game's frame; saved as <name>.bmp and <name>_picture.bmp.
LAST_PICTURE=
page() {
    local name=$1 match picture="$E2E_DIR/${1}_picture.bmp"
    shift
    game_keys "$@"
    console_new_picture "$picture" "$LAST_PICTURE" || e2e_fail "$name: no new console picture"
    LAST_PICTURE=$picture
    game_capture "$name"
    match=$(console_match "$E2E_DIR/$name.bmp" "$picture" $X0 $Y0)
    e2e_note "$name: $match% of the console picture in the frame"
    [ "$match" -ge 95 ] || e2e_fail "$name: the console is not in the game ($match%)"
}

page modes Insert
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "Insert did not show the console"
page groups Right
page sections Right
page items Right

band_now closed
CLOSED=$BAND
e2e_note "Right on the first position: typed into the chat line on channel 5; Enter sends it"
typed_and_sent "/selvane 12.5 3.0 -7.25 WayPoint 1" Right
[ "$(zeph_byte $ZEPH_VISIBLE)" = 0 ] || e2e_fail "choosing the position did not hide the console"

e2e_note "Next Selvane: the next position, with the distance from the one sent"
typed_and_sent "/selvane 13 3 -7 WayPoint 2  (DFLR 0.6k)" KP_Subtract

e2e_note "Insert, Up to the first position, Right: used, so it goes on channel 3"
page items_marked Insert
CHANNEL=3
typed_and_sent "/selvane 12.5 3.0 -7.25 WayPoint 1" Up Right
e2e_note "chat log: $(tr '\n' '|' <"$CHAT_LOG")"
echo "PASS"
