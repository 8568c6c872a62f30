#!/usr/bin/env bash
# The release as a pilot gets it: the win64 installer, run silently into a folder of this test
# with a stand-in game folder that already holds a d3d8.dll of someone else's.
# - it installs the tool set, registers its uninstaller with version, publisher and size, makes
#   the Start-menu entries, puts our d3d8.dll into the game's folder and keeps the old one;
# - a second run (an upgrade, the game's folder remembered) keeps the saved file as it was;
# - the installed vextapro.exe starts for the first time with no settings file: with no roid
#   database yet it opens the download window first (the database site, left at its default,
#   is not reached from here), which the pilot closes; then the hook library is loaded (its
#   window handle in "SelHookMMF"), and Insert pressed in the stand-in game started from its
#   folder shows the console that the installed proxy draws;
# - the uninstaller removes what was installed, leaves vextapro.ini and Data\ where they are and
#   puts the game's old d3d8.dll back byte for byte.
. "$(dirname "$0")/release_lib.sh"
release_setup release_install

GAME="$E2E_DIR/Star lane" # (passed as "/GAMEDIR=...", as programs quote an argument)
INST=$E2E_DIR/VextaPro
mkdir -p "$GAME"
cp "$VP_BIN_DIR/starlane.exe" "$GAME/"
head -c 3000 /dev/urandom >"$GAME/d3d8.dll"
cp "$GAME/d3d8.dll" "$RELEASE_WORK/old_d3d8.dll"

e2e_note "silent install"
release_install /S "/GAMEDIR=$(winpath "$GAME")" "/D=$(winpath "$INST")" || e2e_fail "the installer failed ($RELEASE_RC)"
for f in vextapro.exe zephcomms.dll SelHook.dll depot_stock.exe linefold.exe crest.bmp Data/Info_Starlane.dat; do
    cmp -s "$RELEASE_DIST/$f" "$INST/$f" || e2e_fail "$f was not installed"
done
[ -f "$INST/Uninstall.exe" ] || e2e_fail "no uninstaller"
cmp -s "$RELEASE_DIST/d3d8.dll" "$GAME/d3d8.dll" || e2e_fail "the game's folder did not get our d3d8.dll"
cmp -s "$RELEASE_WORK/old_d3d8.dll" "$GAME/d3d8.dll.before-vextapro" || e2e_fail "the game's own d3d8.dll was not kept"
[ "$(reg_value "$UNINSTALL_KEY" DisplayVersion)" = "$VP_RELEASE_VERSION" ] || e2e_fail "no version in Add/Remove Programs"
[ "$(reg_value "$UNINSTALL_KEY" Publisher)" = "Vexta Pro developers" ] || e2e_fail "no publisher in Add/Remove Programs"
size=$(reg_value "$UNINSTALL_KEY" EstimatedSize)
[ $((size)) -gt 1000 ] || e2e_fail "no size in Add/Remove Programs ($size)"
[ "$(reg_value "$UNINSTALL_KEY" UninstallString)" = "\"$(winpath "$INST")\\Uninstall.exe\"" ] ||
    e2e_fail "the uninstaller is not registered"
MENU=$(start_menu_folder)
[ -f "$MENU/Vexta Pro.lnk" ] && [ -f "$MENU/Uninstall Vexta Pro.lnk" ] || e2e_fail "no Start-menu entries"

e2e_note "silent install again: an upgrade with the game's folder remembered"
release_install /S "/D=$(winpath "$INST")" || e2e_fail "the second install failed ($RELEASE_RC)"
cmp -s "$RELEASE_DIST/d3d8.dll" "$GAME/d3d8.dll" || e2e_fail "the upgrade did not keep our d3d8.dll in the game"
cmp -s "$RELEASE_WORK/old_d3d8.dll" "$GAME/d3d8.dll.before-vextapro" || e2e_fail "the upgrade replaced the saved d3d8.dll"

e2e_note "the installed copy's first start"
E2E_DIR=$INST # the program the helper starts
e2e_start_vextapro
E2E_DIR=$RELEASE_WORK
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the installed vextapro.exe showed no window"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the installed vextapro.exe did not load zephcomms.dll"
DOWNLOAD="Downloading Selvane Database from www.vextapro.example.net"
wintool wait "$DOWNLOAD" 20000 || e2e_fail "the first start opened no download window"
wintool close "$DOWNLOAD"
wintool gone "$DOWNLOAD" 5000 || e2e_fail "the download window did not close"
[ -e "$INST/Data/MySelvane.dat" ] && e2e_fail "a failed download left a MySelvane.dat"
hex=$(zeph_peer named SelHookMMF 4 | tr -d '\r') || e2e_fail "the hook library was not loaded: no SelHookMMF"
[ "$hex" != 00000000 ] || e2e_fail "SelHookMMF holds no window handle"

e2e_note "Insert in the game, which runs with the installed proxy"
E2E_GAME_FOLDER=$GAME e2e_start_game
GAME_PID=$E2E_LAST_PID
game_capture before
game_keys Insert
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "Insert in the game did not show the console"
zeph_peer picture "$(winpath "$E2E_DIR/picture.bmp")" || e2e_fail "no picture handed over"
# The console opens over some frames and blends with the scene at the default opacity.
shown=0
for _ in $(seq 20); do
    game_capture after
    shown=$(console_match "$E2E_DIR/after.bmp" "$E2E_DIR/picture.bmp" 16 112 "$E2E_DIR/before.bmp" 170)
    [ "$shown" -ge 90 ] && break
done
e2e_note "$shown% of the console in the frame"
[ "$shown" -ge 90 ] || e2e_fail "the installed proxy did not draw the console ($shown%)"

wintool close Starlane
e2e_wait_exit "$GAME_PID" 20 || e2e_fail "the game did not end"
wintool close "$VEXTA_TITLE"
e2e_wait_exit "$VEXTA_PID" 30 || e2e_fail "vextapro.exe did not end"
[ -f "$INST/vextapro.ini" ] || e2e_fail "vextapro.exe wrote no settings file"
printf 'my roids\r\n' >"$INST/Data/MyRoids.sel"
cp "$INST/vextapro.ini" "$RELEASE_WORK/vextapro.ini.before"

e2e_note "silent uninstall"
release_uninstall "$INST" || e2e_fail "the uninstaller failed ($RELEASE_RC)"
for f in vextapro.exe zephcomms.dll SelHook.dll linefold.exe depot_stock.exe crest.bmp Uninstall.exe Proxy; do
    [ ! -e "$INST/$f" ] || e2e_fail "the uninstaller left $f"
done
cmp -s "$RELEASE_WORK/vextapro.ini.before" "$INST/vextapro.ini" || e2e_fail "the uninstaller touched vextapro.ini"
[ -f "$INST/Data/MyRoids.sel" ] && [ -f "$INST/Data/Info_Starlane.dat" ] || e2e_fail "the uninstaller touched Data"
cmp -s "$RELEASE_WORK/old_d3d8.dll" "$GAME/d3d8.dll" || e2e_fail "the game's own d3d8.dll was not put back"
[ ! -e "$GAME/d3d8.dll.before-vextapro" ] || e2e_fail "the saved d3d8.dll is still there"
[ ! -e "$MENU" ] || e2e_fail "the Start-menu entries are still there"
reg_value "$UNINSTALL_KEY" DisplayName >/dev/null && e2e_fail "the uninstaller is still registered"
echo "PASS"
