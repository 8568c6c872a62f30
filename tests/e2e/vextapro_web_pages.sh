#!/usr/bin/env bash
# Web pages in the console against the fixture web server, with the game's keys as the hook
# library reports them: the URL list file beside the program is the list page of the mode
# "Subspace Network Interface"; choosing a page draws it into the console picture (white page,
# its heading in the heading colour at the top left, the key colour outside the page); Down List
# scrolls it; a missing page draws the line that says so and logs it. The test prefix has no HTML
# engine: the debugger output says the browser control cannot show the page and the own renderer
# drew it.
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/downloads_lib.sh"
e2e_setup web_pages
downloads_site
e2e_ini LogEnabled=1 SelDate=08-17-02 '[Console]' WideConsole=1 DebugState=1
web_page "$E2E_DIR/web/site/page.html"
printf 'Fixture page\r\n%s/page.html\r\nGone\r\n%s/gone.html\r\n' "$E2E_SITE" "$E2E_SITE" >"$E2E_DIR/VXTP_URL.dat"

INSERT=45 RIGHT=39 LEFT=37 DOWN=40
key() {
    wintool hookkey "$VEXTA_TITLE" "$1" down ext
    wintool hookkey "$VEXTA_TITLE" "$1" up ext
}
# page_picture <name> [<previous>]: waits (at most 20 s) until the console picture is a web page
# (white where no text falls, the key colour right of it) other than <previous>; saved as
# $E2E_DIR/<name>.bmp.
page_picture() {
    local file="$E2E_DIR/$1.bmp" limit=$(($(date +%s) + 20)) px
    while :; do
        if zeph_peer picture "$(winpath "$file")" >/dev/null 2>&1 && { [ -z "${2:-}" ] || ! cmp -s "$file" "$E2E_DIR/$2.bmp"; }; then
            px=$(bmp_pixels "$file" 508,252 300,2 512,100)
            [ "$px" = "513 257 ffffff ffffff 010101" ] && return 0
        fi
        [ "$(date +%s)" -lt "$limit" ] || e2e_fail "$1: no web page in the console picture (${px:-none})"
        sleep 0.2
    done
}
# debug_says <text>: the program's debugger output (Wine's debugstr channel) holds the line
# "VextaPro: <text>" (within 5 s).
debug_says() {
    e2e_until 5 grep -aqF "\"VextaPro: $1\"" "$E2E_DIR/wine.err"
}
# heading_pixels <name>: how many pixels of the top text row (y 4 to 14) have the heading colour.
heading_pixels() {
    e2e_python - "$E2E_DIR/$1.bmp" <<'PY'
import sys
from bmp_image import load
w, h, at = load(sys.argv[1])
print(sum(at(x, y) == (0x10, 0x10, 0x60) for y in range(4, 15) for x in range(0, 200)))
PY
}

E2E_STDERR="$E2E_DIR/wine.err" WINEDEBUG=-all,+debugstr e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
status_is "Database is current" 15000 # the start's check is done

e2e_note "Insert, the mode \"Subspace Network Interface\", its list, the first page"
key $INSERT
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "Insert did not show the console"
for _ in 1 2 3 4 5; do key $DOWN; done
key $RIGHT
console_new_picture "$E2E_DIR/list.bmp" || e2e_fail "no list page"
key $RIGHT
page_picture page
n=$(heading_pixels page)
e2e_note "heading: $n pixels in the heading colour"
[ "$n" -ge 40 ] || e2e_fail "the page's heading is not drawn at its top ($n pixels)"
grep -qF $'GET /page.html HTTP/1.1\tMozilla/4.0 (compatible; Vexta)' "$WEB_LOG" || e2e_fail "the page was not asked for"
debug_says "the browser control does not show the web page (no browser control)" ||
    e2e_fail "the debug output does not say why the browser control did not draw the page"
debug_says "the web page was drawn by the own renderer (81 lines, at 0,0)" ||
    e2e_fail "the debug output does not name the own renderer"

e2e_note "Down List scrolls the page"
key $DOWN
page_picture scrolled page
[ "$(heading_pixels scrolled)" -lt 10 ] || e2e_fail "the heading is still at the top after the scroll"
debug_says "the web page was drawn by the own renderer (81 lines, at 0,100)" ||
    e2e_fail "the debug output does not name the scrolled drawing"

e2e_note "a missing page"
key $LEFT
console_new_picture "$E2E_DIR/list2.bmp" "$E2E_DIR/scrolled.bmp" || e2e_fail "no list page after Up Level"
key $DOWN
key $RIGHT
page_picture missing scrolled
for _ in $(seq 50); do logged "Page not found (HTTP 404)" && break; sleep 0.1; done
logged "Web page $E2E_SITE/gone.html: Page not found (HTTP 404)" || e2e_fail "the missing page was not logged"
[ "$(heading_pixels missing)" -ge 40 ] || e2e_fail "the missing page's line is not drawn"
cmp -s "$E2E_DIR/missing.bmp" "$E2E_DIR/page.bmp" && e2e_fail "the missing page drew the first page"
echo "PASS"
