#!/usr/bin/env bash
# An add-on's pages in the game, with real X keys: vextapro with SelHook.dll, the stand-in game
# with the proxy, and depot_stock with its inventory on the fixture web server.
#  - Insert, Down four times to "Software Addon Modules", Right: the add-on list; Right on
#    depot_stock makes its page the active one (ActiveAddOn);
#  - the game's level and list keys walk sector -> station -> information: the add-on's pages
#    (Title) show in the game;
#  - the down-level key on the "&/selvane" line types the station's position into the game's chat
#    line, which Enter sends (the game's chat log);
#  - depot_stock killed while its page is shown: the keys still go to the gone add-on (Cursor),
#    until Shift+Insert rebuilds the menu and gives the console back to it.
. "$(dirname "$0")/e2e_lib.sh"
. "$VP_ROOT/testbed/httpfixture/fixture_lib.sh"
e2e_setup addon_pages
INTERFACE='HKCU\Software\VextaPro\Interface'
DEPOT='HKCU\Software\VextaPro\Depot_Stock'
mkdir -p "$E2E_DIR/AddOns"
cp "$VP_BIN_DIR/depot_stock.exe" "$E2E_DIR/AddOns/"
fixture_site "$E2E_DIR/web"
fixture_start WEB "$E2E_DIR/web" || e2e_fail "the fixture web server did not start"
trap 'e2e_cleanup; fixture_stop WEB' EXIT

reg_run() { timeout -k 2 30 "$WINE" reg "$@" </dev/null >/dev/null 2>&1; }
interface() { reg_value "$INTERFACE" "$1"; }
interface_is() { [ "$(interface "$1")" = "$2" ]; }
# wait_interface <name> <value>: the interface value comes to read so (within 10 s).
wait_interface() { e2e_until 10 interface_is "$1" "$2" || e2e_fail "$1 is \"$(interface "$1")\", not \"$2\""; }
# step <name> <key...>: the keys lead to a new console picture (not looked for in the game's frame).
step() {
    game_keys "${@:2}"
    console_new_picture "$E2E_DIR/$1_picture.bmp" "$LAST_PICTURE" || e2e_fail "$1: no new console picture"
    LAST_PICTURE="$E2E_DIR/$1_picture.bmp"
}
# walk <name> <title> <key...>: the keys in the game lead to the add-on's next page, titled so, and
# the game shows it.
walk() {
    page "$1" "${@:3}"
    wait_interface Title "$2"
}

reg_run delete "$INTERFACE" /f
reg_run delete "$DEPOT" /f
reg_run add "$DEPOT" /v PrimaryServer /d "http://127.0.0.1:$WEB_PORT" /f || e2e_fail "cannot set the server"
# The market is on, so vextapro publishes its region, from which depot_stock downloads.
e2e_ini MarketEnable=1 "USKLEMURL=http://127.0.0.1:$WEB_PORT/database/inventory/inventory.txt" \
    '[Console]' BMPTransperancy=255 ConOpenSpeed=1 DebugState=0

e2e_start_vextapro
wait_interface VextaProStartUp 1
e2e_start "$E2E_DIR/AddOns/depot_stock.exe"
DEPOT_PID=$E2E_LAST_PID
wait_interface AddOnRegList "Depot_Stock,"
e2e_until 20 reg_value "$DEPOT\\US" UpdateTimeStamp || e2e_fail "depot_stock did not download its inventory"
e2e_start_game --still

page modes Insert
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "Insert did not show the console"
for n in 1 2 3; do step "mode_$n" Down; done
page addon_entry Down
page addon_list Right
band_now closed
CLOSED=$BAND

e2e_note "Right on depot_stock: its page is the active one"
page depot_top Right
wait_interface ActiveAddOn Depot_Stock
wait_interface Title "(Setup: Cntrl ->)"
wait_interface Line2 "Alpha Core"
step sector_highlighted Down
wait_interface ListHighLight 2
walk sector Depot_Stock/Alpha\ Core Right
walk station "Rust Bucket" Right
wait_interface Line1 "Station Information ->"
walk information "Rust Bucket" Right
wait_interface Line1 "&/selvane  1200 -300 4500"
[ "$(interface ListHighLight)" = 1 ] || e2e_fail "the position's line is not the highlighted one"

e2e_note "Right on the position's line: typed into the game's chat line; Enter sends it"
typed_and_sent "/selvane  1200 -300 4500" Right
wait_interface ActiveAddOn Depot_Stock

e2e_note "depot_stock killed while its page is shown"
kill "$DEPOT_PID"
e2e_wait_exit "$DEPOT_PID" 10 || e2e_fail "depot_stock did not end"
wintool gone Depot_Stock 10000 || e2e_fail "depot_stock's window stayed"
reg_run add "$INTERFACE" /v Cursor /d "" /f
game_keys Down
wait_interface Cursor DownList
e2e_note "Shift+Insert: the menu is built again and has the keys"
page rebuilt shift+Insert
wait_interface ActiveAddOn ""
[ "$(zeph_byte $ZEPH_VISIBLE)" = 1 ] || e2e_fail "Shift+Insert hid the console"
reg_run add "$INTERFACE" /v Cursor /d "" /f
page menu_again Down
[ "$(interface Cursor)" = "" ] || e2e_fail "a key went to the gone add-on after the rebuild"
echo "PASS"
