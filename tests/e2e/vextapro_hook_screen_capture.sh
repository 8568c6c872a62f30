#!/usr/bin/env bash
# Print Screen in the game with the screen capture enabled: without a bitmap in the clipboard
# nothing is written; with one, the screen is saved as Photo\yymmdd_hhmmss.jpg, a JPEG image of
# the whole screen that decodes.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup hook_screen_capture
e2e_ini PhotoEnabled=1 '[Console]' DebugState=0

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
e2e_start_focus_window
[ -d "$E2E_DIR/Photo" ] || e2e_fail "no Photo folder"

wintool clipboard empty || e2e_fail "cannot empty the clipboard"
game_keys Print
sleep 1.5
[ -z "$(ls -A "$E2E_DIR/Photo")" ] || e2e_fail "a capture was written without a bitmap in the clipboard"

wintool clipboard bitmap || e2e_fail "cannot put a bitmap into the clipboard"
game_keys Print
limit=$(($(date +%s) + 15))
until [ -n "$(ls -A "$E2E_DIR/Photo")" ]; do
    [ "$(date +%s)" -lt "$limit" ] || e2e_fail "no capture was written"
    sleep 0.1
done
sleep 0.5 # the file is complete when the encoder has committed it
photo=$(ls "$E2E_DIR/Photo")
[[ "$photo" =~ ^[0-9]{6}_[0-9]{6}\.jpg$ ]] || e2e_fail "capture name: $photo"
read -r format size < <(identify -format '%m %wx%h\n' "$E2E_DIR/Photo/$photo" 2>/dev/null)
[ "$format $size" = "JPEG 1280x1024" ] || e2e_fail "the capture is not a JPEG of the screen: $format $size"
convert "$E2E_DIR/Photo/$photo" -format '%[fx:mean]' info: >/dev/null 2>&1 || e2e_fail "the capture does not decode"
echo "PASS"
