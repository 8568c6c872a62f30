# Shared by the end-to-end scripts: a fresh program folder per test, Wine calls with time limits,
# and clean-up of the processes the test started (by their ids only). Sourced, not run.
set -u
. "$VP_ROOT/scripts/lib.sh"
vp_no_aslr "$@"
WINE=${WINE:-$(vp_wine_bin)}
export WINEPREFIX=${WINEPREFIX:-$VP_ROOT/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

VEXTA_TITLE="Vexta Pro 3.11.3 Beta"
E2E_PIDS=()

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}
e2e_note() { echo "-- $*"; }

# e2e_setup <name>: a fresh program folder $E2E_DIR holding vextapro.exe, the comms library it
# loads and the console background, as the release folder has them.
e2e_setup() {
    E2E_DIR="$VP_BUILD_DIR/e2e/$1"
    rm -rf "$E2E_DIR"
    mkdir -p "$E2E_DIR"
    cp "$VP_BIN_DIR/vextapro.exe" "$VP_BIN_DIR/zephcomms.dll" "$VP_ROOT/data/crest.bmp" "$E2E_DIR/"
    E2E_INI="$E2E_DIR/vextapro.ini"
    trap e2e_cleanup EXIT
}

# The Windows form of a path of this machine.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# e2e_ini <lines...>: writes the settings file (a known installation code, so that the start
# writes nothing) followed by the given lines.
e2e_ini() {
    { printf '[Setup]\r\nInstallCode=abcdefghijklmnopqrstuv\r\n'; for l in "$@"; do printf '%s\r\n' "$l"; done; } >"$E2E_INI"
}

# Starts a Windows program in the background; its process id is in E2E_LAST_PID.
e2e_start() {
    (cd "$(dirname "$1")" && exec timeout -k 2 "${WINE_TIMEOUT:-90}" "$WINE" "$@" </dev/null >/dev/null 2>&1) &
    E2E_LAST_PID=$!
    E2E_PIDS+=("$E2E_LAST_PID")
}
e2e_start_vextapro() {
    E2E_START_NS=$(date +%s%N)
    e2e_start "$E2E_DIR/vextapro.exe"
    VEXTA_PID=$E2E_LAST_PID
}

wintool() { timeout -k 2 60 "$WINE" "$VP_BIN_DIR/wintool.exe" "$@" </dev/null; }

# Milliseconds since vextapro was started.
e2e_elapsed_ms() { echo $((($(date +%s%N) - E2E_START_NS) / 1000000)); }

# e2e_wait_exit <pid> <timeout_s>: true when the process ended in time.
e2e_wait_exit() {
    local pid=$1 limit=$(($(date +%s) + $2))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.1
    done
    wait "$pid" 2>/dev/null
    return 0
}

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${E2E_PIDS[@]}"; do
        e2e_wait_exit "$pid" 10 || kill -9 "$pid" 2>/dev/null
    done
}

# e2e_wait_ini <timeout_s> <section> <key=value>: true once the settings file holds the line.
e2e_wait_ini() {
    local limit=$(($(date +%s) + $1))
    shift
    until ini_has "$@"; do
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.05
    done
}

# ini_has <section> <key=value>: the settings file holds the line in that section.
ini_has() {
    tr -d '\r' <"$E2E_INI" | awk -v s="[$1]" -v kv="$2" '/^\[/ {in_s = ($0 == s)} in_s && $0 == kv {found = 1} END {exit !found}'
}
