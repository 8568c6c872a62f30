#!/usr/bin/env bash
# The downloaded data in the game's console, with real X keys, in one session of vextapro with
# SelHook.dll, the stand-in game with the proxy and the fixture web server:
# - a first start with no MySelvane.dat downloads the roid database, and the Mining Database
#   shows its sectors, then the navigation points of the first one;
# - with the market updates enabled, the Market Database browses the item types, the items of the
#   first type and the three sectors' prices of its second item.
# Each page is the picture the program hands over, drawn again the program's way from the lines
# it must show (title and lines alike, the highlight on the pilot's position), and the game's
# frame shows it.
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/downloads_lib.sh"
e2e_setup pages_in_game
downloads_site
rm -rf "$E2E_DIR/Data"
e2e_ini '[Console]' BMPTransperancy=255 ConOpenSpeed=1 DebugState=0
X0=16 Y0=112 # PositionX 2 and PositionY 14, in units of 8 pixels of the 800 x 600 screen
WINDOW="Downloading Selvane Database from 127.0.0.1"

# expect <name> <highlighted line> <title> [line...]: the page drawn the program's way from these,
# as $E2E_DIR/<name>_expected.bmp (drawn in the background; shows waits for it).
declare -A DRAWING
expect() {
    local name=$1 selected=$2
    shift 2
    timeout -k 2 60 "$WINE" "$VP_BIN_DIR/console_picture.exe" --selected "$selected" \
        "$(winpath "$E2E_DIR/${name}_expected.bmp")" "$(winpath "$E2E_DIR/crest.bmp")" "$@" </dev/null &
    DRAWING[$name]=$!
}
# shows <name> [frame]: the console picture becomes the expected page <name> (within 10 s, as
# the keys pressed before reach the program); with "frame", the game's next frame
# ($E2E_DIR/<name>.bmp) shows it.
shows() {
    local name=$1 picture="$E2E_DIR/${1}_picture.bmp" want="$E2E_DIR/${1}_expected.bmp"
    wait "${DRAWING[$name]}" || e2e_fail "$name: cannot draw the expected page"
    local limit=$(($(date +%s) + 10)) differ=none
    until zeph_peer picture "$(winpath "$picture")" >/dev/null 2>&1 && differ=$(title_diff "$picture" "$want") &&
        [ "$differ" = 0 ]; do
        [ "$(date +%s)" -lt "$limit" ] || e2e_fail "$name: the console is not the expected page ($differ pixels differ)"
        sleep 0.1
    done
    e2e_note "$name: the expected page"
    [ "${2:-}" = frame ] || return 0
    game_capture "$name"
    local match
    match=$(console_match "$E2E_DIR/$name.bmp" "$picture" $X0 $Y0)
    e2e_note "$name: $match% of its picture in the game's frame"
    [ "$match" -ge 95 ] || e2e_fail "$name: the console is not in the game ($match%)"
}
MODES=("Mining Database" "Pattern Database" "Information Database" "Market Database" "Software Addon Modules"
    "Subspace Network Interface" "Pilot Log Viewer" "Advanced Radar Options")
price() { printf '%-16sQ%-8sc%s' "$1" "$2" "$3"; }
expect modes 0 "** Select Mode **" "${MODES[@]}"
expect sectors 0 "[Mining Database]" "Alpha Core" "Beta Reach" "Coral Deep"
expect navs 0 "[Alpha Core]" "Nav 1" "Nav 2"
expect market_types 0 "[Market Database]" Ore Fuel
expect market_items 1 "[Market Database/Ore]" Iron Nickel Cobalt
expect market_sectors 0 "[Market Database/Ore/Nickel]" "$(price "Alph Core " 120 1205)" \
    "$(price "Beta Reac " 120 1205)" "$(price "Cora Deep " 120 1205)"

e2e_note "the first start downloads the roid database"
e2e_start_vextapro
wintool wait "$WINDOW" 20000 || e2e_fail "the first start opened no download window"
wintool gone "$WINDOW" 20000 || e2e_fail "the download window stayed: $(wintool status "$WINDOW" 1)"
[ -s "$E2E_DIR/Data/MySelvane.dat" ] || e2e_fail "no MySelvane.dat after the download"
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
e2e_note "Enable Updates loads the market"
wintool command "$VEXTA_TITLE" cbMarketEnable
status_is "Finished Market Load" 10000
e2e_start_game --still

game_keys Insert
shows modes
game_keys Right
shows sectors
game_keys Right
shows navs frame
e2e_note "up to the modes, down to the Market Database"
game_keys Left Left Down Down Down Right
shows market_types
game_keys Right Down
shows market_items
game_keys Right
shows market_sectors frame
echo "PASS"
