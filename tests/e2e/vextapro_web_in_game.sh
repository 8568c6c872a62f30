#!/usr/bin/env bash
# Web pages in the game: "//url <address>" typed into the stand-in game's chat line with real X
# keys shows the fixture server's page as the console over the game's frame. The picture the
# program hands over is, pixel for pixel, the page as the program's own renderer draws it from
# the same file (console_picture --web), and the game's frame shows it: the page's text pixels
# (where it differs from an empty page) are there, its heading in the heading colour at the top.
# Down List scrolls it by 100 pixels; "//url" to a missing page shows the line that says so.
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/downloads_lib.sh"
e2e_setup web_in_game
downloads_site
e2e_ini LogEnabled=1 SelDate=08-17-02 '[Console]' WideConsole=1 BMPTransperancy=255 ConOpenSpeed=1 DebugState=0
web_page "$E2E_DIR/web/site/page.html"
printf '<html><body></body></html>' >"$E2E_DIR/empty.html"
PAGE="$E2E_SITE/page.html" GONE="$E2E_SITE/gone.html"

# expect <name> <console_picture --web arguments...>: the page as the own renderer draws it, as
# $E2E_DIR/<name>_expected.bmp (drawn in the background; shows waits for it).
declare -A DRAWING
expect() {
    local name=$1
    shift
    timeout -k 2 60 "$WINE" "$VP_BIN_DIR/console_picture.exe" --web "$@" </dev/null &
    DRAWING[$name]=$!
}
expect page --scroll 0 "$(winpath "$E2E_DIR/page_expected.bmp")" "$PAGE" "$(winpath "$E2E_DIR/web/site/page.html")"
expect scrolled --scroll 100 "$(winpath "$E2E_DIR/scrolled_expected.bmp")" "$PAGE" \
    "$(winpath "$E2E_DIR/web/site/page.html")"
expect missing --status 404 "$(winpath "$E2E_DIR/missing_expected.bmp")" "$GONE"
expect empty "$(winpath "$E2E_DIR/empty_expected.bmp")" "$PAGE" "$(winpath "$E2E_DIR/empty.html")"

# picture_diff <a.bmp> <b.bmp>: how many pixels of the visible wide console (512 x 256) differ.
picture_diff() {
    e2e_python - "$@" <<'PY'
import sys
from bmp_image import load
a, b = load(sys.argv[1])[2], load(sys.argv[2])[2]
print(sum(a(x, y) != b(x, y) for y in range(256) for x in range(512)))
PY
}
# frame_shows <frame.bmp> <expected.bmp>: of the expected page's pixels at the console's place
# in the frame, the percentage there (each channel within 3), the percentage of its text pixels
# (those that differ from the empty page) there, their number, and the number of pixels of the
# heading's band (rows 4 to 14) in the heading colour.
frame_shows() {
    e2e_python - "$1" "$2" "$E2E_DIR/empty_expected.bmp" $X0 $Y0 <<'PY'
import sys
from bmp_image import load
frame, want, empty = (load(f)[2] for f in sys.argv[1:4])
x0, y0 = int(sys.argv[4]), int(sys.argv[5])
total = matched = text = text_matched = heading = 0
for y in range(256):
    for x in range(512):
        w = want(x, y)
        if w == (1, 1, 1):
            continue
        got = frame(x0 + x, y0 + y)
        ok = all(abs(a - b) <= 3 for a, b in zip(w, got))
        total += 1
        matched += ok
        if w != empty(x, y):
            text += 1
            text_matched += ok
        if 4 <= y <= 14 and all(abs(a - b) <= 3 for a, b in zip(got, (0x10, 0x10, 0x60))):
            heading += 1
print(100 * matched // max(total, 1), 100 * text_matched // max(text, 1), text, heading)
PY
}
# shows <name> <previous name>: the console picture becomes the expected page <name> (within
# 20 s), other than the picture of <previous name>, and the game's next frame shows it.
shows() {
    local name=$1 picture="$E2E_DIR/${1}_picture.bmp" want="$E2E_DIR/${1}_expected.bmp" previous=${2:-}
    wait "${DRAWING[$name]}" || e2e_fail "$name: cannot draw the expected page"
    local limit=$(($(date +%s) + 20)) differ=none
    until zeph_peer picture "$(winpath "$picture")" >/dev/null 2>&1 &&
        { [ -z "$previous" ] || ! cmp -s "$picture" "$E2E_DIR/${previous}_picture.bmp"; } &&
        differ=$(picture_diff "$picture" "$want") && [ "$differ" = 0 ]; do
        [ "$(date +%s)" -lt "$limit" ] || e2e_fail "$name: the console is not the expected page ($differ pixels differ)"
        sleep 0.1
    done
    # A frame already on its way when the picture arrived still shows the one before: the next
    # frames are taken until one shows the page (at most ten).
    local all text count heading n
    for n in $(seq 1 10); do
        game_capture "$name"
        read -r all text count heading < <(frame_shows "$E2E_DIR/$name.bmp" "$want")
        [ "$all" -ge 95 ] && [ "$text" -ge 95 ] && break
    done
    e2e_note "$name: $all% of the page in the game's frame $n, $text% of its $count text pixels, $heading heading pixels"
    [ "$count" -ge 500 ] || e2e_fail "$name: the page has too little text to tell it from an empty one ($count)"
    [ "$all" -ge 95 ] && [ "$text" -ge 95 ] || e2e_fail "$name: the game's frame does not show the page"
}

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
status_is "Database is current" 15000 # the start's check is done
e2e_start_game --still

e2e_note "//url to the fixture page"
game_keys F5 $(xkeys "//url $PAGE") Return
chat_wait "5 //url $PAGE"
shows page
read -r _ _ _ heading < <(frame_shows "$E2E_DIR/page.bmp" "$E2E_DIR/page_expected.bmp")
[ "$heading" -ge 40 ] || e2e_fail "the page's heading is not at the top of the console ($heading pixels)"
grep -qF $'GET /page.html HTTP/1.1\tMozilla/4.0 (compatible; Vexta)' "$WEB_LOG" || e2e_fail "the page was not asked for"

e2e_note "Down List scrolls it"
game_keys Down
shows scrolled page
read -r _ _ _ heading < <(frame_shows "$E2E_DIR/scrolled.bmp" "$E2E_DIR/scrolled_expected.bmp")
[ "$heading" -lt 10 ] || e2e_fail "the heading is still at the top after the scroll ($heading pixels)"

e2e_note "//url to a missing page"
game_keys F5 $(xkeys "//url $GONE") Return
chat_wait "5 //url $GONE"
shows missing scrolled
e2e_until 5 logged "Web page $GONE: Page not found (HTTP 404)" || e2e_fail "the missing page was not logged"
echo "PASS"
