#!/usr/bin/env bash
# The installer's other roads, without running the programs:
# - the game's starlane.exe is a 32-bit program (as the real game is): its folder gets the 32-bit
#   d3d8.dll from the win64 installer; with no d3d8.dll there before, the uninstaller leaves none;
# - installed again with another game folder, the first one is put back as it was;
# - an uninstall asked to remove the pilot's settings and data (/PURGE) leaves no install folder;
# - a game folder the installer may not change (made immutable here, which stops even root): the
#   installer ends with exit code 2 after installing the rest, the game's folder is as it was,
#   and the uninstaller leaves it alone.
. "$(dirname "$0")/release_lib.sh"
release_setup release_install_cases

# only_game <folder>: the folder holds starlane.exe and nothing else.
only_game() { [ "$(ls -A "$1")" = starlane.exe ] || e2e_fail "$1 is not as it was: $(ls -A "$1" | tr '\n' ' ')"; }

e2e_note "a 32-bit game; another game folder; uninstall with /PURGE"
GAME=$RELEASE_WORK/game32
OTHER=$RELEASE_WORK/game64
INST=$RELEASE_WORK/inst32
mkdir -p "$GAME" "$OTHER"
cp "$VP_ROOT/dist/win32/testbed/starlane.exe" "$GAME/"
cp "$VP_BIN_DIR/starlane.exe" "$OTHER/"
release_install /S "/GAMEDIR=$(winpath "$GAME")" "/D=$(winpath "$INST")" || e2e_fail "the installer failed ($RELEASE_RC)"
cmp -s "$VP_ROOT/dist/win32/d3d8.dll" "$GAME/d3d8.dll" || e2e_fail "the 32-bit game did not get the 32-bit d3d8.dll"
release_install /S "/GAMEDIR=$(winpath "$OTHER")" "/D=$(winpath "$INST")" || e2e_fail "the installer failed ($RELEASE_RC)"
cmp -s "$RELEASE_DIST/d3d8.dll" "$OTHER/d3d8.dll" || e2e_fail "the other game folder did not get d3d8.dll"
only_game "$GAME"
printf '[Setup]\r\n' >"$INST/vextapro.ini"
mkdir -p "$INST/Log" "$INST/Photo"
printf 'x' >"$INST/Log/040315_2107.log"
printf 'x' >"$INST/Photo/040315_210733.jpg"
release_uninstall "$INST" /PURGE || e2e_fail "the uninstaller failed ($RELEASE_RC)"
[ ! -e "$INST" ] || e2e_fail "/PURGE left $(ls -A "$INST" | tr '\n' ' ')"
only_game "$OTHER"

LOCKED=$RELEASE_WORK/game_locked
mkdir -p "$LOCKED"
if ! chattr +i "$LOCKED" 2>/dev/null; then
    e2e_note "no immutable folders here (chattr): the refused game folder is not tried"
    echo "PASS"
    exit 0
fi
trap 'chattr -i "$LOCKED"; e2e_cleanup' EXIT
chattr -i "$LOCKED"
cp "$VP_BIN_DIR/starlane.exe" "$LOCKED/"
head -c 2000 /dev/urandom >"$LOCKED/d3d8.dll"
cp "$LOCKED/d3d8.dll" "$RELEASE_WORK/old_d3d8.dll"
chattr +i "$LOCKED"

e2e_note "a game folder that refuses changes"
INST=$RELEASE_WORK/inst_locked
release_install /S "/GAMEDIR=$(winpath "$LOCKED")" "/D=$(winpath "$INST")"
[ "$RELEASE_RC" -eq 2 ] || e2e_fail "the installer ended with $RELEASE_RC, not 2, though d3d8.dll could not be placed"
cmp -s "$RELEASE_DIST/vextapro.exe" "$INST/vextapro.exe" || e2e_fail "the rest was not installed"
cmp -s "$RELEASE_WORK/old_d3d8.dll" "$LOCKED/d3d8.dll" || e2e_fail "the game's d3d8.dll changed"
[ "$(ls -A "$LOCKED" | tr '\n' ' ')" = "d3d8.dll starlane.exe " ] || e2e_fail "the game's folder changed: $(ls -A "$LOCKED")"
release_uninstall "$INST" || e2e_fail "the uninstaller failed ($RELEASE_RC)"
cmp -s "$RELEASE_WORK/old_d3d8.dll" "$LOCKED/d3d8.dll" || e2e_fail "the uninstaller changed the game's d3d8.dll"
echo "PASS"
