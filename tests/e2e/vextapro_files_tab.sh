#!/usr/bin/env bash
# The Files tab with the mouse and keys: the available-files box shows the data directory's
# *.sel and *.dat files; a file dragged from it onto a list joins that list (once, sorted);
# Delete removes the selected file; Save stores the lists in the settings file, Cancel brings
# back what is stored.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup files_tab
mkdir -p "$E2E_DIR/Data"
for f in pos.sel b.DAT notes.txt; do printf '(G)\r\n[S]\r\nitem of %s\r\n' "$f" >"$E2E_DIR/Data/$f"; done
e2e_ini '[DataList]' 'RoidFiles=pos.sel;'

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
wintool tray "$VEXTA_TITLE" dblclick
wintool visible "$VEXTA_TITLE" yes 10000 || e2e_fail "the window did not show"
wintool nexttab "$VEXTA_TITLE" # from the Console tab to Files
wintool tab "$VEXTA_TITLE" 2 5000 || e2e_fail "the Files tab is not shown"

items() { wintool items "$VEXTA_TITLE" "$1" | tr -d '\r' | paste -sd' ' -; }
expect_items() {
    local limit=$(($(date +%s) + 5)) got
    until got=$(items "$1") && [ "$got" = "$2" ]; do
        [ "$(date +%s)" -lt "$limit" ] || e2e_fail "$1 holds \"$got\", not \"$2\""
        sleep 0.1
    done
}
LAST_PRESS_MS=0
# drag <index in the box> <target list>: the mouse drags that line of the available files onto
# the list.
drag() {
    local from to
    from=$(wintool itemat "$VEXTA_TITLE" lbDataFileDir "$1" | tr -d '\r') || e2e_fail "no line $1 in the box"
    to=$(wintool itemat "$VEXTA_TITLE" "$2" 0 | tr -d '\r') || e2e_fail "no list $2"
    set -- $from $to
    # Two presses on one line within the double-click time are a double click, not a second drag.
    local since=$(($(date +%s%N) / 1000000 - LAST_PRESS_MS))
    [ "$since" -ge 600 ] || sleep "0.$(printf '%03d' $((600 - since)))"
    LAST_PRESS_MS=$(($(date +%s%N) / 1000000))
    xdotool mousemove "$1" "$2" mousedown 1 mousemove $(($1 + 10)) $(($2 + 10)) mousemove $(($3 - 10)) "$4" \
        mousemove "$3" "$4" mouseup 1
}

# (MySelvane.dat is the roid database every test's data directory starts with.)
expect_items lbDataFileDir "b.DAT MySelvane.dat pos.sel"
expect_items lbRPList "pos.sel"
drag 0 lbRPList
expect_items lbRPList "b.DAT pos.sel"
drag 2 lbRPList # there already
drag 2 lbDBList
expect_items lbDBList "pos.sel"
sleep 0.5
expect_items lbRPList "b.DAT pos.sel"

e2e_note "Delete on the selected file"
at=$(wintool itemat "$VEXTA_TITLE" lbRPList 1 | tr -d '\r')
xdotool mousemove $at click 1 key Delete
expect_items lbRPList "b.DAT"

e2e_note "Save"
wintool command "$VEXTA_TITLE" bAcceptSelvane
e2e_wait_ini 5 DataList 'RoidFiles=b.DAT;' || e2e_fail "Save did not store the Roid Position List: $(cat "$E2E_INI")"
ini_has DataList 'DBFiles=pos.sel;' || e2e_fail "Save did not store the Database List"
ini_has DataList 'ArtiFiles=' || e2e_fail "Save did not store the Search Pattern List"

e2e_note "Cancel brings back what is stored"
drag 2 lbSPList
expect_items lbSPList "pos.sel"
wintool command "$VEXTA_TITLE" bCancelSelvane
expect_items lbSPList ""
expect_items lbRPList "b.DAT"
echo "PASS"
