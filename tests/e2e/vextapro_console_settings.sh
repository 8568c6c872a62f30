#!/usr/bin/env bash
# The Console tab's Windows side: numbers typed into the four spin edits, a colour picked in the
# colour dialog (and one cancelled), a font size picked in the font dialog and a background
# typed into the open dialog reach the overlay's blocks at the next redraw and are written to
# the settings file when the tab is left; the shown console has the new background.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup console_settings
e2e_ini
# Controls of the system dialogs: the colour dialog's Red, Green and Blue edits, the font
# dialog's face and size boxes, the open dialog's folder, file name and file type boxes.
COLOR_RED=706 COLOR_GREEN=707 COLOR_BLUE=708 FONT_FACE=1136 FONT_SIZE=1138
LOOK_IN=1137 FILE_NAME=1148 FILE_TYPE=1136
INSERT=45
ALPHA=3 SPEED=8 POSX=9 POSY=10

# A second background: 256 x 256, 256 colours, all of RGB(30,160,90).
python3 - "$E2E_DIR/green.bmp" <<'PY'
import struct, sys
w = h = 256
palette = bytes([90, 160, 30, 0]) + bytes(4 * 255)
pixels = bytes(w * h)
off = 14 + 40 + len(palette)
header = struct.pack("<2sIHHI", b"BM", off + len(pixels), 0, 0, off)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
open(sys.argv[1], "wb").write(header + info + palette + pixels)
PY
GREEN_BMP=$(winpath "$E2E_DIR/green.bmp")

# spin_wait <name> <text>: the spin edit shows the text.
spin_wait() {
    local limit=$(($(date +%s) + 5))
    until [ "$(wintool gettext "$VEXTA_TITLE" "$1" | tr -d '\r')" = "$2" ]; do
        [ "$(date +%s)" -lt "$limit" ] || e2e_fail "$1 does not show $2"
        sleep 0.05
    done
}
# The colour the colour dialog shows, as r,g,b.
shown_rgb() { for id in $COLOR_RED $COLOR_GREEN $COLOR_BLUE; do wintool gettext Color $id | tr -d '\r'; done | paste -sd,; }

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
wintool tab "$VEXTA_TITLE" 1 5000 || e2e_fail "the window did not open on the Console tab"

e2e_note "typing into the spin edits"
# Too large a number stands at the top of the range; the edits take digits only.
wintool type "$VEXTA_TITLE" spedtT 999
spin_wait spedtT 255
wintool type "$VEXTA_TITLE" spedtT 150
wintool type "$VEXTA_TITLE" spedtConOpenSpeed 40
wintool type "$VEXTA_TITLE" seConsPosX 7
wintool type "$VEXTA_TITLE" seConsPosY 11x
spin_wait spedtT 150
spin_wait spedtConOpenSpeed 40
spin_wait seConsPosX 7
spin_wait seConsPosY 11

e2e_note "colour dialog: Cancel keeps the highlight colour, OK takes the text colour"
vexta_dialog_open btnHighLightColor Color "HighLight Color's colour dialog"
[ "$(shown_rgb)" = 255,255,0 ] || e2e_fail "the colour dialog does not start at the highlight colour: $(shown_rgb)"
wintool settext Color $COLOR_RED 1
dialog_close Color cancel "the colour dialog"
vexta_dialog_open btnTextColor Color "Text Color's colour dialog"
wintool settext Color $COLOR_RED 18
wintool settext Color $COLOR_GREEN 52
wintool settext Color $COLOR_BLUE 86
dialog_close Color ok "the colour dialog"
# The redraw after the dialog hands opacity and position over.
zeph_wait_byte $ALPHA 150 10 || e2e_fail "the typed opacity did not reach the overlay: $(zeph_byte $ALPHA)"
[ "$(zeph_byte $POSX),$(zeph_byte $POSY)" = "7,11" ] || e2e_fail "the typed position did not reach the overlay"

e2e_note "font dialog: size 12"
vexta_dialog_open btnFont Font "the font dialog"
wintool choose Font $FONT_SIZE 12 || e2e_fail "the font dialog offers no size 12"
face=$(wintool gettext Font $FONT_FACE | tr -d '\r')
[ -n "$face" ] || e2e_fail "the font dialog shows no face"
dialog_close Font ok "the font dialog"

e2e_note "open dialog: the second background"
vexta_dialog_open btnConsoleBMP Open "Console BMP's open dialog"
[ "$(wintool gettext Open $FILE_TYPE | tr -d '\r')" = "BMP (256colors @ 256x256 pixels)" ] ||
    e2e_fail "the open dialog does not offer the bitmap filter"
[ "$(wintool gettext Open $LOOK_IN | tr -d '\r')" = console_settings ] ||
    e2e_fail "the open dialog does not start in the program folder"
wintool settext Open $FILE_NAME "$GREEN_BMP" || e2e_fail "the open dialog has no file name box"
dialog_close Open ok "the open dialog"

e2e_note "leaving the tab writes the settings"
ini_has Console BMPTransperancy=150 && e2e_fail "the console settings were written before the tab was left"
wintool nexttab "$VEXTA_TITLE"
wintool tab "$VEXTA_TITLE" 2 5000 || e2e_fail "the next tab was not selected"
e2e_wait_ini 5 Console BMPTransperancy=150 || e2e_fail "the opacity was not written"
for kv in ConOpenSpeed=40 PositionX=7 PositionY=11 TextColor=$((86 << 16 | 52 << 8 | 18)) HighLightColor=65535 \
    FontSize=12 "Font=$face" "ConsoleBMP=$GREEN_BMP"; do
    ini_has Console "$kv" || e2e_fail "not written: $kv ($(tr -d '\r' <"$E2E_INI" | grep "^${kv%%=*}="))"
done

e2e_note "the shown console has the new background and opening speed"
wintool hookkey "$VEXTA_TITLE" $INSERT down ext
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "the Toggle Display key did not show the console"
[ "$(zeph_byte $SPEED)" = 40 ] || e2e_fail "the typed opening speed was not handed over: $(zeph_byte $SPEED)"
zeph_peer picture "$(winpath "$E2E_DIR/shown.bmp")" || e2e_fail "the picture block holds no picture"
read -r _ _ background < <(bmp_pixels "$E2E_DIR/shown.bmp" 20,200)
[ "$background" = 1ea05a ] || e2e_fail "the console does not show the new background: $background"
echo "PASS"
