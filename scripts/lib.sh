# Shared by the README's commands: installing what is missing, building, the Wine session.
# Sourced, not run. Everything is relative to the repository root. Sourcing it again (the
# end-to-end helpers do) keeps the state of the first: the stage clock and the Xvfb to stop.
[ -n "${VP_LIB_LOADED:-}" ] && return 0
VP_LIB_LOADED=1

VP_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export VP_ROOT
VP_JOBS=${VP_JOBS:-$(nproc 2>/dev/null || echo 2)}

vp_say() { printf '== %s\n' "$*"; }

# Wine now and then fails to start a process ("failed to map the shared user data") when address
# randomisation puts something where Wine needs its fixed mappings. The scripts re-run themselves
# without randomisation (inherited by everything they start): vp_no_aslr "$@" right after sourcing.
vp_no_aslr() {
    if [ -z "${VP_NO_ASLR:-}" ] && command -v setarch >/dev/null && setarch "$(uname -m)" -R true 2>/dev/null; then
        export VP_NO_ASLR=1
        exec setarch "$(uname -m)" -R "$0" "$@"
    fi
}

# ---- stage timing ---------------------------------------------------------------------------
VP_STAGE_NAME=""
VP_STAGE_START=0
VP_STAGE_LOG=""
vp_stage() {
    vp_stage_end
    VP_STAGE_NAME=$1
    VP_STAGE_START=$(date +%s)
    vp_say "$1"
}
vp_stage_end() {
    if [ -n "$VP_STAGE_NAME" ]; then
        local took=$(($(date +%s) - VP_STAGE_START))
        VP_STAGE_LOG+="$(printf '  %-28s %4d s' "$VP_STAGE_NAME" "$took")"$'\n'
        vp_say "$VP_STAGE_NAME took ${took} s"
        VP_STAGE_NAME=""
    fi
}
vp_stage_report() {
    vp_stage_end
    printf 'Stage times:\n%s' "$VP_STAGE_LOG"
}

# ---- installing what is missing -------------------------------------------------------------
vp_wine_bin() {
    local w
    for w in "${WINE:-}" "$(command -v wine64 2>/dev/null)" /usr/lib/wine/wine64 /usr/lib/wine64/wine64; do
        [ -n "$w" ] && [ -x "$w" ] && { echo "$w"; return 0; }
    done
    return 1
}
vp_wineserver_bin() {
    local w
    for w in "${WINESERVER:-}" "$(command -v wineserver 2>/dev/null)" /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
        [ -n "$w" ] && [ -x "$w" ] && { echo "$w"; return 0; }
    done
    return 1
}

vp_deps() {
    local need=()
    command -v cmake >/dev/null || need+=(cmake)
    command -v g++ >/dev/null || need+=(g++)
    command -v make >/dev/null || need+=(make)
    command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
    command -v i686-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-i686-posix)
    command -v x86_64-w64-mingw32-objdump >/dev/null || need+=(binutils-mingw-w64)
    vp_wine_bin >/dev/null || need+=(wine64 wine)
    command -v Xvfb >/dev/null || need+=(xvfb)
    command -v xdotool >/dev/null || need+=(xdotool)
    command -v setxkbmap >/dev/null || need+=(x11-xkb-utils)
    [ -x /usr/bin/convert ] || need+=(imagemagick)
    command -v python3 >/dev/null || need+=(python3)
    command -v fold >/dev/null || need+=(coreutils)
    [ -x /usr/bin/time ] || need+=(time)
    [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
    command -v makensis >/dev/null || need+=(nsis)
    if [ ${#need[@]} -gt 0 ]; then
        vp_say "installing: ${need[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get update -q || return 1
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}" || return 1
    fi
}

# ---- building -------------------------------------------------------------------------------
# vp_build <native|win64|win32>
vp_build() {
    local arch=$1 dir="$VP_ROOT/build/$1" args=()
    case "$arch" in
        native) ;;
        win64) args+=(-DCMAKE_TOOLCHAIN_FILE="$VP_ROOT/cmake/mingw-x86_64.cmake") ;;
        win32) args+=(-DCMAKE_TOOLCHAIN_FILE="$VP_ROOT/cmake/mingw-i686.cmake" -DVP_BUILD_TESTS=OFF) ;;
        *) echo "unknown build $arch" >&2; return 2 ;;
    esac
    # A compiler cache, when the machine has one, shares objects between rebuilds and checkouts.
    if command -v ccache >/dev/null; then
        args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        export CCACHE_BASEDIR="$VP_ROOT"
    fi
    mkdir -p "$dir"
    # Configured every time (a few seconds): a module folder that appeared is then always built.
    cmake -S "$VP_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$dir/bin" \
        -DCMAKE_LIBRARY_OUTPUT_DIRECTORY="$dir/bin" "${args[@]}" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j "$VP_JOBS" 2>&1 | grep -v -E '^\[ *[0-9]+%\]' || true
    [ "${PIPESTATUS[0]}" -eq 0 ] || return 1
    if [ "$arch" != native ]; then
        rm -rf "$VP_ROOT/dist/$arch"
        cmake --install "$dir" --prefix "$VP_ROOT/dist/$arch" >/dev/null || return 1
    fi
}

# ---- the release: installer and zip -------------------------------------------------------------
# vp_package <win64|win32>: dist/<name>-setup.exe and dist/<name>.zip from the release folder
# dist/<arch>/ (the names and the version come from the build: build/<arch>/release.env). The
# installer carries the d3d8.dll of both architectures, so both release folders must be built.
vp_package() {
    local arch=$1 env="$VP_ROOT/build/$1/release.env"
    [ -f "$env" ] || { echo "no $env: build $arch first" >&2; return 1; }
    local VP_FILE_VERSION VP_RELEASE_VERSION VP_RELEASE_NAME
    # shellcheck source=/dev/null
    . "$env"
    local d
    for d in win32 win64; do
        [ -f "$VP_ROOT/dist/$d/d3d8.dll" ] || { echo "no dist/$d/d3d8.dll: build $d first" >&2; return 1; }
    done
    rm -f "$VP_ROOT"/dist/VextaPro-*-"$arch"-setup.exe "$VP_ROOT"/dist/VextaPro-*-"$arch".zip
    makensis -V2 -WX -DARCH="$arch" -DVERSION="$VP_RELEASE_VERSION" -DFILE_VERSION="$VP_FILE_VERSION" \
        -DDIST="$VP_ROOT/dist/$arch" -DDIST32="$VP_ROOT/dist/win32" -DDIST64="$VP_ROOT/dist/win64" \
        -DSOURCE="$VP_ROOT" -DOUTFILE="$VP_ROOT/dist/$VP_RELEASE_NAME-setup.exe" \
        "$VP_ROOT/installer/vextapro.nsi" || return 1
    python3 "$VP_ROOT/scripts/make-release-zip.py" "$VP_ROOT/dist/$arch" "$VP_ROOT/installer/zip-readme.txt" \
        "$VP_ROOT/dist/$VP_RELEASE_NAME.zip" "$VP_RELEASE_NAME" || return 1
    echo "dist/$VP_RELEASE_NAME-setup.exe, dist/$VP_RELEASE_NAME.zip"
}

# ---- the Wine session: one Xvfb and one prefix per run, stopped by process id ----------------
VP_XVFB_PID=""
vp_wine_start() {
    WINE=$(vp_wine_bin) || { echo "wine64 not found" >&2; return 1; }
    WINESERVER=$(vp_wineserver_bin) || { echo "wineserver not found" >&2; return 1; }
    export WINE WINESERVER
    export WINEPREFIX=${VP_WINEPREFIX:-$VP_ROOT/build/wineprefix}
    export WINEDEBUG=${WINEDEBUG:--all}
    # No Mono or Gecko installers: the programs here need neither.
    export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
    local fifo dpy
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    VP_XVFB_PID=$!
    read -r -t 20 dpy <"$fifo" || { rm -f "$fifo"; echo "Xvfb did not start" >&2; return 1; }
    rm -f "$fifo"
    export DISPLAY=":$dpy"
    # The plain US keyboard, without the evdev set's extra "(" and ")" keys: Wine looks a
    # character's key up by its first X key, and those two have no Windows key, so a program
    # typing "(" would find none.
    setxkbmap -symbols pc+us 2>/dev/null || true
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        timeout 120 "$WINE" wineboot -i >/dev/null 2>&1 || { echo "wineboot failed" >&2; return 1; }
    fi
    # Keep one wineserver for the whole run: every program start is then fast.
    "$WINESERVER" -p >/dev/null 2>&1 || true
    # Start Wine's background processes (services, the desktop window) now, with no standard
    # streams of ours: started by a test they would inherit its pipes and keep CTest waiting.
    timeout 60 "$WINE" wineboot >/dev/null 2>&1 </dev/null
    timeout 30 "$WINE" cmd.exe /c exit >/dev/null 2>&1 </dev/null
    # There is no window manager on the private display: Wine's windows are unmanaged, so that
    # showing and closing them does not wait for a manager that never answers.
    timeout 30 "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
}
vp_wine_stop() {
    [ -n "${WINESERVER:-}" ] && [ -n "${WINEPREFIX:-}" ] && timeout 20 "$WINESERVER" -k >/dev/null 2>&1
    if [ -n "$VP_XVFB_PID" ]; then
        kill "$VP_XVFB_PID" 2>/dev/null
        wait "$VP_XVFB_PID" 2>/dev/null
        VP_XVFB_PID=""
    fi
    return 0
}
