# Shell helpers of the fixture web server (httpfixture.py), for the end-to-end scripts and the
# with-fixtures wrapper. Sourced, not run. Every server is started on a free loopback port and
# stopped by its process id.
#
#   fixture_site DIR                 a fresh work folder: DIR/site (a copy of the sample site),
#                                    DIR/faults (an empty fault table)
#   fixture_start NAME DIR [args]    starts a server on DIR/site with the fault table DIR/faults
#                                    and the request log DIR/<name>.log (name in lower case);
#                                    sets NAME_PID, NAME_PORT, NAME_LOG. Extra args go to the
#                                    server (--proxy for a proxy).
#   fixture_fault DIR PATH MODE...   adds a fault for PATH (a later line for a path wins)
#   fixture_faults_clear DIR         every path served normally again
#   fixture_stop NAME                stops the server NAME by its process id
FIXTURE_HOME=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fixture_site() {
    rm -rf "$1"
    mkdir -p "$1"
    cp -r "$FIXTURE_HOME/site" "$1/site"
    : >"$1/faults"
}

fixture_start() {
    local name=$1 dir=$2
    shift 2
    local lower=${name,,}
    rm -f "$dir/$lower.port"
    python3 "$FIXTURE_HOME/httpfixture.py" --root "$dir/site" --faults "$dir/faults" --log "$dir/$lower.log" \
        --port-file "$dir/$lower.port" --lifetime "${FIXTURE_LIFETIME:-600}" "$@" \
        </dev/null >/dev/null 2>"$dir/$lower.err" &
    local pid=$!
    declare -g "${name}_PID=$pid" "${name}_LOG=$dir/$lower.log"
    local i
    for ((i = 0; i < 200; i++)); do
        if [ -s "$dir/$lower.port" ]; then
            declare -g "${name}_PORT=$(cat "$dir/$lower.port")"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "fixture server $name did not start:" >&2
    cat "$dir/$lower.err" >&2
    kill "$pid" 2>/dev/null
    return 1
}

fixture_fault() {
    local dir=$1
    shift
    echo "$*" >>"$dir/faults"
}

fixture_faults_clear() { : >"$1/faults"; }

fixture_stop() {
    local var="${1}_PID"
    local pid=${!var:-}
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    declare -g "$var="
}
