# Shared by the end-to-end scripts: a fresh program folder per test, Wine calls with time limits,
# and clean-up of the processes the test started (by their ids only). Sourced, not run.
set -u
. "$VP_ROOT/scripts/lib.sh"
vp_no_aslr "$@"
WINE=${WINE:-$(vp_wine_bin)}
export WINEPREFIX=${WINEPREFIX:-$VP_ROOT/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

VEXTA_TITLE="Vexta Pro 3.11.3 Beta"
E2E_PIDS=()

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}
e2e_note() { echo "-- $*"; }

# e2e_setup <name>: a fresh program folder $E2E_DIR holding vextapro.exe, the comms library it
# loads and the console background, as the release folder has them, the stand-in hook library
# SelHook.dll beside them, as a pilot's installation has it, and a roid database in Data\ (so
# that the start checks it in the background rather than opening the download window; a test of
# the first start removes it).
e2e_setup() {
    E2E_DIR="$VP_BUILD_DIR/e2e/$1"
    rm -rf "$E2E_DIR"
    mkdir -p "$E2E_DIR/Data"
    cp "$VP_BIN_DIR/vextapro.exe" "$VP_BIN_DIR/zephcomms.dll" "$VP_BIN_DIR/SelHook.dll" "$VP_ROOT/data/crest.bmp" \
        "$E2E_DIR/"
    printf '(Old Sector)\r\n[Old Nav]\r\n1.0 2.0 3.0 ice chip  <1>\r\n' >"$E2E_DIR/Data/MySelvane.dat"
    E2E_INI="$E2E_DIR/vextapro.ini"
    trap e2e_cleanup EXIT
}

# The web site the program's downloads ask (scheme, host and port): by default a loopback port
# where nothing listens, so that no test waits on a name lookup or reaches out; the tests of the
# downloads point it at the fixture server (testbed/httpfixture) before e2e_ini.
E2E_SITE=${E2E_SITE:-http://127.0.0.1:1}

# The Windows form of a path of this machine.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# e2e_ini <lines...>: writes the settings file (a known installation code, so that the start
# writes nothing, and the download addresses on $E2E_SITE) followed by the given lines.
e2e_ini() {
    {
        printf '[Setup]\r\nInstallCode=abcdefghijklmnopqrstuv\r\n'
        printf 'DatabaseURL=%s/html/rawdata2.php\r\nDBDateURL=%s/dblastchange.txt\r\n' "$E2E_SITE" "$E2E_SITE"
        printf 'VextaVersionURL=%s/vextabeta/_tracking.php?id=\r\n' "$E2E_SITE"
        printf 'USKLEMURL=%s/database/inventory/inventory.txt\r\n' "$E2E_SITE"
        for l in "$@"; do printf '%s\r\n' "$l"; done
    } >"$E2E_INI"
}

# Starts a Windows program in the background; its process id is in E2E_LAST_PID. Wine's own
# messages (and, with WINEDEBUG=+debugstr, the program's debugger output) go to the file
# E2E_STDERR names, else nowhere.
e2e_start() {
    (cd "$(dirname "$1")" && exec timeout -k 2 "${WINE_TIMEOUT:-90}" "$WINE" "$@" </dev/null >/dev/null 2>"${E2E_STDERR:-/dev/null}") &
    E2E_LAST_PID=$!
    E2E_PIDS+=("$E2E_LAST_PID")
}
e2e_start_vextapro() {
    E2E_START_NS=$(date +%s%N)
    e2e_start "$E2E_DIR/vextapro.exe"
    VEXTA_PID=$E2E_LAST_PID
}

wintool() { timeout -k 2 60 "$WINE" "$VP_BIN_DIR/wintool.exe" "$@" </dev/null; }
# vexta_dialog <command> <dialog title> <button> <what>: the main window's command opens the
# dialog, the button closes it again; fails naming <what>.
vexta_dialog() {
    vexta_dialog_open "$1" "$2" "$4"
    dialog_close "$2" "$3" "$4"
}
# vexta_dialog_open <command> <dialog title> <what>: the command opens the dialog, which is shown
# (the system's file dialogs fill themselves in before they show).
vexta_dialog_open() {
    wintool command "$VEXTA_TITLE" "$1"
    wintool visible "$2" yes 10000 || e2e_fail "$3 did not open"
}
# dialog_close <dialog title> <button> <what>: the button closes the dialog.
dialog_close() {
    wintool answer "$1" "$2"
    wintool gone "$1" 5000 || e2e_fail "$3 did not close on $2"
}

# Milliseconds since vextapro was started.
e2e_elapsed_ms() { echo $((($(date +%s%N) - E2E_START_NS) / 1000000)); }

# e2e_wait_exit <pid> <timeout_s>: true when the process ended in time.
e2e_wait_exit() {
    local pid=$1 limit=$(($(date +%s) + $2))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.1
    done
    wait "$pid" 2>/dev/null
    return 0
}

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${E2E_PIDS[@]}"; do
        e2e_wait_exit "$pid" 10 || kill -9 "$pid" 2>/dev/null
    done
}

# e2e_until <timeout_s> <command...>: true once the command succeeds (tried every 0.1 s).
e2e_until() {
    local limit=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.1
    done
}

# hold_shift: Shift held down on the display, a window of our own having the focus so that Wine
# sees the key; release_shift lets it go (a test that holds it releases it in its exit trap too).
hold_shift() {
    cp "$VP_BIN_DIR/titled_window.exe" "$E2E_DIR/keyholder.exe"
    e2e_start "$E2E_DIR/keyholder.exe" Keyholder 30000
    KEYHOLDER_PID=$E2E_LAST_PID
    wintool wait Keyholder 20000 || e2e_fail "the key holder window did not appear"
    local wid
    wid=$(xdotool search --sync --name '^Keyholder$' | head -1)
    xdotool windowfocus --sync "$wid" && xdotool keydown shift || e2e_fail "could not hold Shift"
}
release_shift() { xdotool keyup shift 2>/dev/null; }

# e2e_wait_ini <timeout_s> <section> <key=value>: true once the settings file holds the line.
e2e_wait_ini() {
    local limit=$(($(date +%s) + $1))
    shift
    until ini_has "$@"; do
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.05
    done
}

# ini_has <section> <key=value>: the settings file holds the line in that section (the line is
# handed to awk through the environment, which keeps the backslashes of a Windows path).
ini_has() {
    tr -d '\r' <"$E2E_INI" | INI_SECTION="[$1]" INI_LINE="$2" awk '
        /^\[/ {in_s = ($0 == ENVIRON["INI_SECTION"])}
        in_s && $0 == ENVIRON["INI_LINE"] {found = 1}
        END {exit !found}'
}

# reg_value <key> <name>: prints the value's data; false when there is no such value.
reg_value() {
    timeout -k 2 30 "$WINE" reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name && $2 ~ /^REG_/ {sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; found = 1}
                          END {exit !found}'
}

zeph_peer() { timeout -k 2 30 "$WINE" "$VP_BIN_DIR/zeph_peer.exe" "$@" </dev/null; }
# zeph_byte <offset>: one byte of the control block "zeph1mmf", in decimal (empty when it is not there).
zeph_byte() {
    local hex
    hex=$(zeph_peer dump | tr -d '\r') || return 1
    echo $((16#${hex:$((2 * $1)):2}))
}
# zeph_wait_byte <offset> <value> <timeout_s>
zeph_wait_byte() {
    local limit=$(($(date +%s) + $3))
    until [ "$(zeph_byte "$1")" = "$2" ]; do
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.1
    done
}
# Offsets in the control block.
ZEPH_VISIBLE=0 ZEPH_NEW=1 ZEPH_ACTIVE=29

# e2e_python <args>: python3 with this folder's modules (bmp_image) at hand.
e2e_python() { PYTHONPATH="$VP_ROOT/tests/e2e${PYTHONPATH:+:$PYTHONPATH}" python3 "$@"; }
# console_new_picture <file> [<previous file>]: waits (at most 10 s) until the picture block holds
# a console picture (other than the previous one, when given), and saves it as <file>.
console_new_picture() {
    local limit=$(($(date +%s) + 10))
    until zeph_peer picture "$(winpath "$1")" >/dev/null 2>&1 && { [ -z "${2:-}" ] || ! cmp -s "$1" "$2"; }; do
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.1
    done
}

# bmp_pixels <file.bmp> <x,y> ...: the width, the height and the RGB of each pixel (x from the
# left, y from the top) as rrggbb.
bmp_pixels() {
    e2e_python - "$@" <<'PY'
import sys
from bmp_image import load
w, h, at = load(sys.argv[1])
out = []
for arg in sys.argv[2:]:
    x, y = map(int, arg.split(","))
    out.append("%02x%02x%02x" % at(x, y))
print(w, h, *out)
PY
}

# console_match <frame.bmp> <picture.bmp> <x> <y> [<scene.bmp> <opacity>]: the percentage of the
# console picture's visible pixels (the left 256 x 256, the key colour RGB(1,1,1) left out; every
# 8th pixel each way) that the game's frame shows at (x + px, y + py), each channel within 3; or,
# with a scene and an opacity (0-255), blended over the scene's pixel with that opacity, each
# channel within 6.
console_match() {
    e2e_python - "$@" <<'PY'
import sys
from bmp_image import load

frame, picture = load(sys.argv[1])[2], load(sys.argv[2])[2]
x0, y0 = int(sys.argv[3]), int(sys.argv[4])
scene, alpha = (load(sys.argv[5])[2], int(sys.argv[6])) if len(sys.argv) > 6 else (None, 255)
total = matched = 0
for py in range(0, 256, 8):
    for px in range(0, 256, 8):
        want = picture(px, py)
        if want == (1, 1, 1):
            continue
        total += 1
        got = frame(x0 + px, y0 + py)
        if scene:
            under = scene(x0 + px, y0 + py)
            want = [(alpha * a + (255 - alpha) * b) / 255 for a, b in zip(want, under)]
        matched += all(abs(a - b) <= (6 if scene else 3) for a, b in zip(want, got))
print(100 * matched // max(total, 1))
PY
}

# title_diff <a.bmp> <b.bmp>: the number of pixels of two console pictures that differ below the
# status line (rows 16 to 255 of the visible 256 x 256): the title and the page's lines.
title_diff() {
    e2e_python - "$@" <<'PY'
import sys
from bmp_image import channels

a, b = channels(sys.argv[1]), channels(sys.argv[2])
differ = 0
for y in range(16, 256):
    ra, rb = [c[:256] for c in a[y]], [c[:256] for c in b[y]]
    if ra != rb:
        differ += sum(pa != pb for pa, pb in zip(zip(*ra), zip(*rb)))
print(differ)
PY
}

# x_window <name regex> <timeout_s>: the X id of the first window of that name, once there is one.
# xdotool's own waiting search gives up when a window goes away while it looks (BadWindow, as
# when a program is starting): it is asked again.
x_window() {
    local limit=$(($(date +%s) + $2)) id
    while :; do
        id=$(xdotool search --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.1
    done
}

# ---- the stand-in game -----------------------------------------------------------------------
# e2e_start_game [args...]: the stand-in game with the d3d8 proxy beside it, in $E2E_DIR/game (or,
# as it is, in the folder E2E_GAME_FOLDER names: a game folder set up by the installer), with
# named events of its own; waits for its window ($GAME_WID).
e2e_start_game() {
    if [ -n "${E2E_GAME_FOLDER:-}" ]; then
        GAME_DIR=$E2E_GAME_FOLDER
    else
        GAME_DIR="$E2E_DIR/game"
        mkdir -p "$GAME_DIR"
        cp "$VP_BIN_DIR/starlane.exe" "$VP_BIN_DIR/d3d8.dll" "$GAME_DIR/"
    fi
    GAME_EVENTS="Starlane.$(basename "$E2E_DIR")"
    GAME_SHOTS=0
    local overrides=$WINEDLLOVERRIDES
    export WINEDLLOVERRIDES="d3d8=n,b;$overrides"
    e2e_start "$GAME_DIR/starlane.exe" --events "$GAME_EVENTS" --out shot "$@"
    export WINEDLLOVERRIDES=$overrides
    GAME_WID=$(x_window '^Starlane$' 30)
    [ -n "$GAME_WID" ] || e2e_fail "the game showed no window"
}
# game_capture <name>: the game's next frame as $E2E_DIR/<name>.bmp.
game_capture() {
    wintool capture "$GAME_EVENTS" 15000 || e2e_fail "the game did not save a frame"
    GAME_SHOTS=$((GAME_SHOTS + 1))
    cp "$GAME_DIR/shot_event$GAME_SHOTS.bmp" "$E2E_DIR/$1.bmp"
}
# e2e_start_focus_window: a plain window titled "Starlane" in place of the game, for the tests
# that need the game only to have the focus ($GAME_WID).
e2e_start_focus_window() {
    mkdir -p "$E2E_DIR/game"
    cp "$VP_BIN_DIR/titled_window.exe" "$E2E_DIR/game/"
    e2e_start "$E2E_DIR/game/titled_window.exe" Starlane $((${WINE_TIMEOUT:-90} * 1000))
    GAME_WID=$(x_window '^Starlane$' 30)
    [ -n "$GAME_WID" ] || e2e_fail "the window titled Starlane did not show"
}
# game_focus: the game's window raised and clicked into, which makes it the active window: with
# no window manager on the display, the X focus alone leaves the desktop active once another
# window has had it, and the hook library reports keys only while the game is active.
game_focus() {
    xdotool windowraise "$GAME_WID" && xdotool mousemove --window "$GAME_WID" 60 100 click 1 ||
        e2e_fail "cannot click into the game"
    xdotool windowfocus --sync "$GAME_WID" || e2e_fail "the game window cannot take the focus"
}
# game_keys <key...>: real X keystrokes (xdotool names) into the game, made active first.
game_keys() {
    game_focus
    xdotool key --window "$GAME_WID" "$@"
}
# xkeys <text>: the xdotool key names that type the text (letters, digits, space and . / - : , ( )),
# capitals with Shift.
xkeys() {
    local text=$1 i c
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        case "$c" in
            [a-z0-9]) printf '%s ' "$c" ;;
            [A-Z]) printf 'shift+%s ' "${c,}" ;;
            ' ') printf 'space ' ;;
            .) printf 'period ' ;;
            /) printf 'slash ' ;;
            -) printf 'minus ' ;;
            :) printf 'shift+semicolon ' ;;
            ,) printf 'comma ' ;;
            '(') printf 'parenleft ' ;;
            ')') printf 'parenright ' ;;
            *) e2e_fail "xkeys: no key for \"$c\"" ;;
        esac
    done
}
# line_wait <line>: the game's open chat line is the line ("<channel> <text>") (within 10 s).
line_wait() {
    local file="$GAME_DIR/chatline.txt" limit=$(($(date +%s) + 10))
    until [ -f "$file" ] && [ "$(tr -d '\r\n' <"$file")" = "$1" ]; do
        [ "$(date +%s)" -lt "$limit" ] || e2e_fail "the chat line is not \"$1\": \"$(cat "$file" 2>/dev/null)\""
        sleep 0.1
    done
}
# The stand-in game's log of the chat lines it sent ("<channel> <text>" each).
CHAT_LOG_NAME=chat.log
# chat_wait <line>: the game's chat log holds the line (within 10 s).
chat_wait() {
    local log="$GAME_DIR/$CHAT_LOG_NAME" limit=$(($(date +%s) + 10))
    until [ -f "$log" ] && tr -d '\r' <"$log" | grep -qxF -- "$1"; do
        [ "$(date +%s)" -lt "$limit" ] || e2e_fail "the chat log has no line \"$1\": $(cat "$log" 2>/dev/null)"
        sleep 0.1
    done
}

# ---- the console and the chat line in the game ------------------------------------------------
# The console's place in the game's frame (X0, Y0: PositionX 2 and PositionY 14 by default, in
# units of 8 pixels of the 800 x 600 screen) and the channel line_band types on.
X0=16 Y0=112 CHANNEL=5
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
# by hand (once two frames in a row show the same open line, other than CLOSED, the band the
# caller took with the line closed); the line is closed again unsent.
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
