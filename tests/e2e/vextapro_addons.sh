#!/usr/bin/env bash
# The add-on host end to end, with the station inventory add-on depot_stock and its inventory on
# the fixture web server:
#  - Shift held while vextapro starts: the add-on marked for auto start is not started;
#  - without Shift it is started, registers, appears marked in the Setup tab's add-on list, and
#    downloads from the region vextapro publishes; the list's check box rewrites AddOnStartup;
#  - an add-on's pop-up request opens the console in the stand-in game on that add-on's page,
#    whose title the add-on gave; its pop-off hides the console again;
#  - depot_stock ends when vextapro closes.
. "$(dirname "$0")/e2e_lib.sh"
. "$VP_ROOT/testbed/httpfixture/fixture_lib.sh"
e2e_setup addons
INTERFACE='HKCU\Software\VextaPro\Interface'
DEPOT='HKCU\Software\VextaPro\Depot_Stock'
ADDON_DIR="$E2E_DIR/AddOns"
mkdir -p "$ADDON_DIR"
cp "$VP_BIN_DIR/depot_stock.exe" "$ADDON_DIR/"
fixture_site "$E2E_DIR/web"
fixture_start WEB "$E2E_DIR/web" || e2e_fail "the fixture web server did not start"
trap 'release_shift; e2e_cleanup; fixture_stop WEB' EXIT

reg_run() { timeout -k 2 30 "$WINE" reg "$@" </dev/null >/dev/null 2>&1; }
interface() { reg_value "$INTERFACE" "$1"; }
interface_is() { [ "$(interface "$1")" = "$2" ]; }
# wait_interface <name> <value> <timeout_s>: the interface value comes to read so.
wait_interface() { e2e_until "$3" interface_is "$1" "$2"; }
# probe_listed yes|no: the add-on "Probe" registers or unregisters as an add-on does, writing its
# request again until AddOnRegList holds its name, or no longer does (10 s at most).
probe_listed() {
    local limit=$(($(date +%s) + 10)) listed
    while :; do
        if [ "$1" = yes ]; then publish probe_reg AppExe= AppReg=Probe; else publish probe_unreg AppUnReg=Probe; fi
        listed=no
        [[ ",$(interface AddOnRegList)" == *",Probe,"* ]] && listed=yes
        [ "$listed" = "$1" ] && return 0
        [ "$(date +%s)" -lt "$limit" ] || return 1
    done
}
# publish <file> <name=value>...: what an add-on writes, in this order, in one import.
publish() {
    local file="$E2E_DIR/$1.reg" pair
    shift
    {
        printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VextaPro\\Interface]\r\n'
        for pair in "$@"; do printf '"%s"="%s"\r\n' "${pair%%=*}" "${pair#*=}"; done
    } >"$file"
    reg_run import "$(winpath "$file")" || e2e_fail "could not import $file"
}

# A clean interface; depot_stock's US server is the fixture. The market is on, so vextapro
# publishes its region and depot_stock downloads from it; every address points at the fixture.
reg_run delete "$INTERFACE" /f
reg_run delete "$DEPOT" /f
reg_run add "$DEPOT" /v PrimaryServer /d "http://127.0.0.1:$WEB_PORT" /f || e2e_fail "cannot set the server"
web="http://127.0.0.1:$WEB_PORT"
e2e_ini LogEnabled=1 MarketEnable=1 "USKLEMURL=$web/database/inventory/inventory.txt" \
    "DatabaseURL=$web/html/rawdata2.php" "DBDateURL=$web/dblastchange.txt" \
    "VextaVersionURL=$web/vextabeta/_tracking.php?id=" \
    '[Console]' BMPTransperancy=255 ConOpenSpeed=1 DebugState=0 \
    '[AddOnStartup]' "Depot_Stock=$(winpath "$ADDON_DIR/depot_stock.exe")"

e2e_note "Shift held: no add-on is started"
hold_shift
e2e_start_vextapro
wait_interface VextaProStartUp 1 20 || e2e_fail "vextapro did not announce itself to the add-ons"
# An add-on of our own registers and unregisters: two polls have passed, so has the start pass.
probe_listed yes || e2e_fail "a registration was not taken"
probe_listed no || e2e_fail "an unregistration was not taken"
release_shift
! cat "$E2E_DIR"/Log/*.log 2>/dev/null | grep -q 'Starting Addon' || e2e_fail "add-ons were started while Shift was held"
wintool close "$VEXTA_TITLE"
e2e_wait_exit "$VEXTA_PID" 20 || e2e_fail "the first run did not end"
kill "$KEYHOLDER_PID"
[ "$(interface VextaProStartUp)" = 0 ] || e2e_fail "the close did not tell the add-ons"
wintool gone Depot_Stock 0 || e2e_fail "depot_stock was started while Shift was held"

e2e_note "without Shift: depot_stock starts, registers and is listed"
e2e_start_vextapro
wintool wait Depot_Stock 20000 || e2e_fail "depot_stock was not started"
e2e_note "depot_stock's window $(e2e_elapsed_ms) ms after vextapro's start"
wait_interface AddOnRegList "Depot_Stock," 10 || e2e_fail "depot_stock did not register"
e2e_note "registered $(e2e_elapsed_ms) ms after vextapro's start"
wintool item "$VEXTA_TITLE" clbAddOns "[x] Depot_Stock" 5000 ||
    e2e_fail "the Setup tab does not list depot_stock marked: $(wintool items "$VEXTA_TITLE" clbAddOns)"
cat "$E2E_DIR"/Log/*.log | tr -d '\r' | grep -q '; Starting Addon Depot_Stock$' || e2e_fail "the start is not logged"
[ "$(interface Server)" = US ] || e2e_fail "the market region was not published"
for _ in $(seq 100); do grep -qF 'GET /database/inventory/depot_stk.txt HTTP/1.1' "$WEB_LOG" && break; sleep 0.1; done
grep -qF $'GET /database/inventory/depot_stk.txt HTTP/1.1\tVextaPro' "$WEB_LOG" ||
    e2e_fail "depot_stock did not download from the published region's server"

e2e_note "the check box rewrites AddOnStartup"
startup_key="Depot_Stock=$(winpath "$ADDON_DIR/depot_stock.exe")"
wintool checkitem "$VEXTA_TITLE" clbAddOns 0 || e2e_fail "cannot reach the add-on list"
wintool item "$VEXTA_TITLE" clbAddOns "[ ] Depot_Stock" 5000 || e2e_fail "the mark did not go"
! ini_has AddOnStartup "$startup_key" || e2e_fail "the key was not deleted with the mark"
wintool checkitem "$VEXTA_TITLE" clbAddOns 0
wintool item "$VEXTA_TITLE" clbAddOns "[x] Depot_Stock" 5000 || e2e_fail "the mark did not come back"
ini_has AddOnStartup "$startup_key" || e2e_fail "the mark did not write the key again"

e2e_note "a pop-up opens the console in the game on the add-on's page"
e2e_start_game
probe_listed yes || e2e_fail "the probe add-on did not register"
publish popup RequestPopUp=Probe
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "the pop-up did not show the console"
wait_interface ActiveAddOn Probe 5 || e2e_fail "the pop-up did not make the add-on active"
zeph_peer picture "$(winpath "$E2E_DIR/shown.bmp")" || e2e_fail "no picture with the pop-up"
# new_picture <after.bmp> <name>: the picture block holds a picture other than <after.bmp>, kept
# as <name>.bmp (the game's proxy takes the hand-over flag at its next frame: the picture is
# what shows that a new one came).
new_picture() {
    local limit=$(($(date +%s) + 10))
    while zeph_peer picture "$(winpath "$E2E_DIR/$2.bmp")" && cmp -s "$1" "$E2E_DIR/$2.bmp"; do
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.1
    done
    [ -s "$E2E_DIR/$2.bmp" ]
}
lines=(Line1="Hold: 4 crates" Line2="&/selvane 1 2 3" Line3= Line4= Line5= Line6= Line7= Line8= Line9= Line10=
    Line11= Line12= Line13= Line14= Line15=)
publish page_one Title="Probe Manifest One" "${lines[@]}" ListHighLight=1 DataReady=Probe
new_picture "$E2E_DIR/shown.bmp" one || e2e_fail "the add-on's page was not handed to the overlay"
[ "$(interface DataReady)" = "" ] || e2e_fail "the page was not taken"
publish page_two Title="Probe Manifest Two" "${lines[@]}" ListHighLight=1 DataReady=Probe
new_picture "$E2E_DIR/one.bmp" two || e2e_fail "the second page was not handed to the overlay"
# The pages differ in their titles only: what changed lies in the title row.
rows=$(python3 - "$E2E_DIR/one.bmp" "$E2E_DIR/two.bmp" <<'PY'
import struct, sys
def rows(path):
    data = open(path, "rb").read()
    off, = struct.unpack_from("<I", data, 10)
    w, h, _, bpp = struct.unpack_from("<iiHH", data, 18)
    stride = (w * bpp + 31) // 32 * 4
    out = [data[off + r * stride: off + (r + 1) * stride] for r in range(abs(h))]
    return out if h < 0 else out[::-1]
a, b = rows(sys.argv[1]), rows(sys.argv[2])
changed = [y for y in range(len(a)) if a[y] != b[y]]
print(f"{min(changed)} {max(changed)}" if changed else "none")
PY
)
e2e_note "rows that differ between the two titles: $rows"
read -r first last <<<"$rows"
[ "$first" != none ] || e2e_fail "the add-on's title is not in the console picture"
[ "$first" -ge 14 ] && [ "$last" -lt 40 ] || e2e_fail "the change is not in the title row: rows $rows"
game_capture popped
match=$(console_match "$E2E_DIR/popped.bmp" "$E2E_DIR/two.bmp" 16 112)
e2e_note "$match% of the add-on's page in the game's frame"
[ "$match" -ge 95 ] || e2e_fail "the game does not show the add-on's page ($match%)"
publish popoff RequestPopOff=Probe
zeph_wait_byte $ZEPH_VISIBLE 0 10 || e2e_fail "the pop-off did not hide the console"
wait_interface ActiveAddOn "" 5 || e2e_fail "the pop-off left the add-on active"

e2e_note "vextapro closes: depot_stock ends"
wintool close "$VEXTA_TITLE"
e2e_wait_exit "$VEXTA_PID" 20 || e2e_fail "vextapro did not end"
[ "$(interface VextaProStartUp)" = 0 ] || e2e_fail "the close did not tell the add-ons"
wintool gone Depot_Stock 10000 || e2e_fail "depot_stock did not end with vextapro"
echo "PASS"
