# Shared by the end-to-end scripts (sourced): a scratch program folder and an
# X server of our own. The sourcing script defines fail().

# Ends a process we started, by its id: politely, then for good.
stop() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 1 30); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# A scratch folder in memory where the machine has one (the game's saves wait
# for the disk otherwise), else in the temporary folder; prints its path.
scratch_folder() {  # <name prefix>
    local base=${TMPDIR:-/tmp}
    [[ -d /dev/shm && -w /dev/shm ]] && base=/dev/shm
    mktemp -d "$base/$1-XXXXXX"
}

# Copies the executable and the data files into the scratch folder (the game
# finds its files beside its own executable and writes into init/); the large
# asset folders are linked. The data files come as the build made them
# (program-data beside the program folder), never with what a player changed
# in the program folder.
make_program_copy() {  # <program folder> <scratch folder>
    local data=${POMLETS_DATA_DIR:-$(dirname "$1")/program-data}
    [[ -d $data/init && -d $data/levels ]] || fail "no data files as the build makes them in $data"
    cp "$1/Pomlets" "$2/" || fail "cannot copy the program"
    cp -r "$data/init" "$data/levels" "$2/" || fail "cannot copy the data files"
    local linked
    for linked in images sounds music themes; do
        [[ -e $1/$linked ]] && ln -s "$1/$linked" "$2/$linked"
    done
}

# Starts Xvfb and points DISPLAY at it; sets xvfb_pid. Xvfb picks a free
# display number itself and writes it to fd 3, so that servers started side
# by side never race for the same number.
start_x_server() {  # <scratch folder> [screen, width x height x depth] [further Xvfb options...]
    local folder=$1 screen=${2:-1280x1024x24}
    shift $(( $# < 2 ? $# : 2 ))
    # -noreset: the server stays as it is when its last client goes, so that
    # the game never meets it resetting between the checks' client and its own.
    # -nolisten unix: clients reach it on its abstract socket only, which goes
    # with the server however it ends; a socket file in /tmp would stay when a
    # test kills the server.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -nolisten unix -noreset "$@" \
        3>"$folder/display.txt" >"$folder/xvfb.txt" 2>&1 &
    xvfb_pid=$!
    xvfb_log=$folder/xvfb.txt
    for _ in $(seq 1 100); do
        [[ -s $folder/display.txt ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$folder/xvfb.txt")"
        sleep 0.1
    done
    local display_number
    display_number=$(head -n 1 "$folder/display.txt")
    [[ -n $display_number ]] || fail "Xvfb gave no display number"
    export DISPLAY=":$display_number"
    # A busy machine may take long to let the first client in.
    for _ in $(seq 1 600); do
        xdotool getmouselocation >/dev/null 2>&1 && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$folder/xvfb.txt")"
        sleep 0.1
    done
    xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"
    # Qt's runtime folder, which it would otherwise make in /tmp and leave there.
    export XDG_RUNTIME_DIR=$folder/runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# Clicks entry n (from 0) of a drop-down list that has just dropped down with
# that many entries. For a moment after it opens, the list takes no release
# near the point of the click that opened it (it would be that click's own), so
# the entry is clicked a quarter of the way across, away from that point: the
# pointer's move there tells the list that this is a new click.
click_list_entry() {  # <list window> <entry> <entries>
    local list_X list_Y list_WIDTH list_HEIGHT list_SCREEN list_WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1" | sed 's/^/list_/')"
    xdotool mousemove $((list_X + list_WIDTH / 4)) $((list_Y + list_HEIGHT * (2 * $2 + 1) / (2 * $3))) click 1
}

# What the screen shows of the game, read back by the screen probe (probe, set
# by the sourcing script) from the 1280 x 1024 screen of start_x_server, which
# shows the 1024 x 768 frame scaled by 1.25 below 32 black rows.
#
# The field: black while the game is paused (the pause screen), the game's
# colours otherwise.
field_brightness() {
    local r g b
    read -r r g b < <("$probe" mean 112 140 1050 700) && [[ -n $b ]] || return 1
    echo $((r + g + b))
}
field_black() { local sum; sum=$(field_brightness) && (( sum < 30 )); }
field_shown() { local sum; sum=$(field_brightness) && (( sum >= 30 )); }

# The game takes a key at most once per 150 ms of its own clock, counted from
# the last key it took (or from the start of its loop, or from a resume), and
# drops a key that comes sooner. Once the test has seen what followed that
# moment (the key's effect on the screen, the loop's first log line, the field
# shown again), a key sent 200 ms later (the gate and a margin for the clock's
# whole milliseconds) is taken. This waits for the game's clock, not for the
# game to get on, which has been seen already.
past_key_gate() { sleep 0.2; }

# Whether the X server of start_x_server still runs; what it said if not.
x_server_state() {
    kill -0 "$xvfb_pid" 2>/dev/null && { echo "the X server runs"; return; }
    echo "the X server has ended: $(tail -n 5 "$xvfb_log" 2>/dev/null | tr '\n' ' ')"
}

# The running game's windows (game_pid), visible ones only.
game_windows() { xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null; }
# Whether that window of the game is visible.
game_shows() { game_windows | grep -q -x -e "$1"; }

# Answers a box of the game with Return and waits until it has gone (or the
# game has ended): no key goes out while it closes, for another window to take.
answer_box() {  # <box> <what, for messages>
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
    xdotool key Return
    for _ in $(seq 1 600); do
        game_shows "$1" || return 0
        kill -0 "$game_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "$2: a box did not close on Return"
}

# Waits for the started game's main window, answering every message box
# before it with Return; sets main_window and start_boxes (the boxes
# answered). The sourcing script's fail() ends the test.
wait_main_window() {  # <what, for messages>
    local id box
    main_window="" start_boxes=0
    for _ in $(seq 1 600); do
        kill -0 "$game_pid" 2>/dev/null || fail "$1: Pomlets ended during start-up ($(x_server_state))"
        box=""
        for id in $(game_windows); do
            if [[ -z $main_window && $(xdotool getwindowname "$id" 2>/dev/null) == Pomlets ]] &&
                xdotool getwindowgeometry "$id" | grep -q "Geometry: 241x"; then
                main_window=$id
            elif [[ $id != "$main_window" ]]; then
                box=$id
            fi
        done
        if [[ -n $box ]]; then
            answer_box "$box" "$1"
            start_boxes=$((start_boxes + 1))
            continue
        fi
        [[ -n $main_window ]] && return 0
        sleep 0.1
    done
    fail "$1: the main window did not appear"
}

# A visible window of the game other than the main window and the one given;
# its id. False when there is none.
other_window() {  # [window left out]
    local id
    for id in $(game_windows); do
        [[ $id == "$main_window" || $id == "${1:-}" ]] && continue
        echo "$id"
        return 0
    done
    return 1
}

# Game > Quit in the main window, then waits for the game to end, answering
# any box at exit with Return; sets quit_boxes (the boxes answered). The Game
# menu is a window of the game too, and no box: it is left out.
quit_from_menu() {  # <what, for messages>
    local height menu_bar menu="" box
    quit_boxes=0
    read -r height < <(xdotool getwindowgeometry --shell "$main_window" | awk -F= '/HEIGHT/{print $2}')
    menu_bar=$((height - 345))
    xdotool mousemove --window "$main_window" 20 $((menu_bar / 2)) click 1
    for _ in $(seq 1 600); do
        menu=$(other_window) && break
        kill -0 "$game_pid" 2>/dev/null || fail "$1: Pomlets ended before its Game menu opened"
        sleep 0.1
    done
    [[ -n $menu ]] || fail "$1: the Game menu did not open"
    xdotool key Down Down Return
    for _ in $(seq 1 600); do
        kill -0 "$game_pid" 2>/dev/null || break
        if box=$(other_window "$menu"); then
            answer_box "$box" "$1"
            quit_boxes=$((quit_boxes + 1))
            continue
        fi
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "$1: Pomlets did not end on Game > Quit"
    wait "$game_pid"
    game_pid=""
}

# Ends what the test started and removes the scratch folder (work); for
# trap ... EXIT.
cleanup_session() {
    [[ -n ${game_pid:-} ]] && stop "$game_pid"
    [[ -n ${xvfb_pid:-} ]] && stop "$xvfb_pid"
    chmod -R u+rwX "$work" 2>/dev/null
    rm -rf "$work"
}

# The scratch program copy in work, owned by the user of as_player (the
# setpriv command, when the test runs the game as another user; player_uid
# and player_gid), an X server of its own, and the environment of a real
# desktop session.
prepare_player_session() {  # <program folder>
    chmod 755 "$work"
    make_program_copy "$1" "$work"
    [[ ${#as_player[@]} -gt 0 ]] && chown -R "$player_uid:$player_gid" "$work"
    start_x_server "$work"
    unset QT_QPA_PLATFORM SDL_VIDEODRIVER
    export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
    # Qt's runtime folder (start_x_server's) is the player's.
    [[ ${#as_player[@]} -gt 0 ]] && chown "$player_uid:$player_gid" "$XDG_RUNTIME_DIR"
}
