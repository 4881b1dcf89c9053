# Shared by the desktop, Wayland and package tests and scripts/screenshots: a home of our own,
# an X server and a D-Bus session of our own, waits that end, and the processes started ended
# again when the shell exits.

work=$(mktemp -d)
# Everything the row starts keeps its sockets, caches and settings in its own folder, from the
# first process on: a D-Bus session started with the home it found gives that home to all it
# starts, so an accessibility bus would open its socket in the user's ~/.cache, where a row that
# ends removes it under another that still uses it. Nothing here reaches the desktop that runs
# the tests, nor the user's settings.
export HOME="$work" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
mkdir "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
# Nor its session bus: a row that needs one starts its own.
unset DBUS_SESSION_BUS_ADDRESS
started=()
# The processes that the process $1 started, and theirs, one a line.
descendants() {
    local child
    for child in $(pgrep -P "$1"); do
        echo "$child"
        descendants "$child"
    done
}
stop_all() {
    # What the started processes started in turn ends with them: the services that the row's
    # D-Bus session started on demand would outlive it, and xfconfd, which saves its settings
    # as its bus goes, wrote into the work folder while it was being removed.
    local everyone=() pid
    for pid in "${started[@]}"; do
        everyone+=("$pid")
        mapfile -t -O "${#everyone[@]}" everyone < <(descendants "$pid")
    done
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null || true; done
    for pid in "${everyone[@]}"; do kill "$pid" 2>/dev/null || true; done
    # Nothing of ours outlives the script, nor holds a display number after it: what has not
    # ended 5 s after being asked to, on a busy machine say, is killed.
    holds_within 5 '! any_running "${everyone[@]}"' || true
    for pid in "${everyone[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    wait
    rm -rf "$work"
}
trap stop_all EXIT

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# Whether any of the processes given still runs.
any_running() {
    local pid
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && return 0; done
    return 1
}

# Whether the shell condition $2 comes to hold within $1 seconds, looked at five times a second.
# Where the condition $3 is given, the wait ends as soon as that one holds, and the answer is
# whether $2 does then: say when the process that was to bring it about has ended. The conditions
# run here, so they name the caller's variables, not its positional parameters.
holds_within() {
    local tries=$(($1 * 5)) try
    for ((try = 1; try < tries; try++)); do
        eval "$2" && return 0
        [ -z "${3:-}" ] || ! eval "$3" || break
        sleep 0.2
    done
    eval "$2"
}

# Waits at most $3 seconds (20 unless given) for the shell condition $2 to hold, or fails naming
# $1; the condition $4, where given, ends the wait early, as in holds_within.
wait_for() {
    holds_within "${3:-20}" "$2" "${4:-}" || fail "no $1 within ${3:-20} s"
}

# Starts Xvfb on a free display, with a screen of $1 pixels (1280x1024 if not given), and points
# DISPLAY at it. Without -noreset the server resets whenever its last client leaves, and turns
# away whoever connects meanwhile, and forgets the resources set with xrdb.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    started+=($!)
    wait_for "X server" '[ -s "$work/display" ]'
    export DISPLAY=":$(cat "$work/display")"
}

# Starts a D-Bus session with its socket in the work folder and points DBUS_SESSION_BUS_ADDRESS
# at it. What the bus starts on demand, the accessibility bus and dconf say, takes the
# environment exported before this.
start_dbus_session() {
    dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=3 3>"$work/bus.address" &
    started+=($!)
    wait_for "D-Bus session" '[ -s "$work/bus.address" ]'
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}

# The mapped windows titled exactly $1, case included, one id a line; Qt keeps an unmapped
# helper window named like the program, which this leaves out.
viewable() {
    for window in $(xwininfo -root -tree | awk -v name="\"$1\":" '$2 == name { print $1 }'); do
        xwininfo -id "$window" | grep -q 'Map State: IsViewable' && echo "$window"
    done
    return 0
}
