# Shared by the tests of the release: the build's win64 installer run silently, its uninstaller,
# the registry values they write. Sourced, not run.
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

RELEASE_DIST=$VP_ROOT/dist/win64
UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VextaPro'
SETUP_KEY='HKCU\Software\VextaPro\Setup'
# Shortcuts made under Wine would otherwise also become menu entries of this machine's desktop;
# and Wine reads the version resource of a file named d3d8.dll from its own library unless told
# to take the file (the installer reads it to tell our d3d8.dll from the game's).
RELEASE_OVERRIDES="winemenubuilder.exe=d;d3d8=n,b;$WINEDLLOVERRIDES"

# release_setup <name>: a fresh folder $RELEASE_WORK (also $E2E_DIR) for the test.
release_setup() {
    [ -f "${VP_INSTALLER:-}" ] || e2e_fail "no installer ${VP_INSTALLER:-} (scripts/test builds it after the build)"
    E2E_DIR="$VP_BUILD_DIR/e2e/$1"
    RELEASE_WORK=$E2E_DIR
    chattr -R -i "$E2E_DIR" 2>/dev/null # what a failed run may have left locked
    rm -rf "$E2E_DIR"
    mkdir -p "$E2E_DIR"
    trap e2e_cleanup EXIT
}

# release_install <arguments...>: runs the installer to its end; RELEASE_RC is its exit code.
release_install() {
    WINEDLLOVERRIDES=$RELEASE_OVERRIDES timeout -k 2 120 "$WINE" "$VP_INSTALLER" "$@" </dev/null >/dev/null 2>&1
    RELEASE_RC=$?
    [ "$RELEASE_RC" -eq 0 ]
}

# release_uninstall <install folder> [arguments...]: the uninstaller, run as it runs itself: from
# a copy outside the folder it removes, told that folder with _?= (last); waits for its end.
release_uninstall() {
    local inst=$1
    shift
    cp "$inst/Uninstall.exe" "$RELEASE_WORK/Un_A.exe" || return 1
    WINEDLLOVERRIDES=$RELEASE_OVERRIDES timeout -k 2 120 "$WINE" "$RELEASE_WORK/Un_A.exe" /S "$@" \
        "_?=$(winpath "$inst")" </dev/null >/dev/null 2>&1
    RELEASE_RC=$?
    rm -f "$RELEASE_WORK/Un_A.exe"
    [ "$RELEASE_RC" -eq 0 ]
}

# The Start-menu folder of the tool set for the current user of the prefix.
start_menu_folder() {
    find "$WINEPREFIX/drive_c/users" -type d -path '*/Start Menu/Programs/Vexta Pro' 2>/dev/null | head -1
}
