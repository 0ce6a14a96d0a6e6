#!/usr/bin/env bash
# The runner as a user meets it, on the built program: bad flags are refused
# with the usage, --help answers at once, an unusable data folder stops the
# run before its start-up, values after '=' and relative folders (taken from
# the caller's folder) work, the console is quiet by default and shows the
# stored state on a second run, the game logs in to the game server (a new
# player stored, the same one on the next run), and SIGINT / SIGTERM stop the
# game as a bound does (the stop line, the database closed).
# Every run that starts the game talks to a local game server started here,
# so the handshake succeeds and no dialog is shown.
# usage: runner_test.sh ZINTAR_GAME WORK_FOLDER ZINTAR_GAME_SERVER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=local_server.sh
. "$here/local_server.sh"
game=$(realpath "$1")
work=$(realpath -m "$2")
server=$(realpath "$3")
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
failures=0
start_local_server "$server" "$work/server" || exit 1
trap stop_local_server EXIT

failed=()
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
  failed+=("${1%%:*}")
}

# run NAME ARGS...: the game in the work folder; output in NAME.out, exit code in $rc.
run() {
  local name=$1
  shift
  timeout 120 "$game" --server "$server_url" "$@" >"$name.out" 2>&1
  rc=$?
}
has() { grep -qF -- "$2" "$1.out" || fail "$1: no line with '$2'"; }
lacks() { ! grep -qF -- "$2" "$1.out" || fail "$1: a line with '$2'"; }
exits() { [ "$rc" -eq "$2" ] || fail "$1: exit code $rc, not $2"; }

# Bad flags: exit 2, the cause and the usage, nothing started.
n=0
bad() {
  local expected=$1
  shift
  n=$((n + 1))
  run "bad$n" "$@"
  exits "bad$n ($*)" 2
  has "bad$n" "$expected"
  has "bad$n" "usage: zintar_game"
  lacks "bad$n" "start-up took"
}
bad "--seconds takes a decimal number" --seconds 0x10
bad "--seconds takes a decimal number" --seconds 1e3
bad "--seconds takes a decimal number" --seconds -1
bad "--seconds takes a decimal number" --seconds=
bad "--seconds takes a decimal number" --seconds .
bad "--seconds takes a decimal number" "--seconds= 2"
bad "--seconds needs a value" --seconds
bad "--frames takes a whole decimal number" --frames 0
bad "--frames takes a whole decimal number" --frames 1.5
bad "--frames takes a whole decimal number" --frames +3
bad "--frames takes a whole decimal number" --frames 99999999999999999999
bad "unknown argument --bogus" --bogus
bad "unknown argument extra" extra
bad "--headless takes no value" --headless=yes
bad "--verbose takes no value" --verbose=1
bad "--data-dir needs a folder" --data-dir=
bad "--content-dir needs a value" --content-dir
bad "--server takes the game server's base URL" --server ftp://x/
bad "--server takes the game server's base URL" --server=https://
bad "--server needs a value" --server
bad "--size takes the window's width and height" --size 0x720
bad "--size takes the window's width and height" --size 1280
bad "--size takes the window's width and height" --size=12x
bad "--size takes the window's width and height" --size 99999x100
bad "--size needs a value" --size

run help --help
exits help 0
has help "usage: zintar_game"
has help "--frames N"
lacks help "start-up took"

# A data folder that is a file, or lies under one: exit 1 with the cause,
# before any frame runs.
: >afile
run file --data-dir afile
exits file 1
has file "the data folder $work/afile cannot be used: it exists and is not a folder"
lacks file "start-up took"
lacks file "stopped after"
run underfile --data-dir=afile/sub
exits underfile 1
has underfile "the data folder $work/afile/sub cannot be used: it cannot be created"
lacks underfile "stopped after"

# Values after '=', a relative folder from the caller's folder, one frame
# after the opening scene; a quiet console; the launch count stored.
run first --data-dir=rel/data --frames=1
exits first 0
[ -d "$work/rel/data" ] || fail "first: the data folder was not made under the caller's folder"
has first "player data in $work/rel/data: launch count 1"
has first "start-up took"
has first "stopped after"
has first "game server $server_url"
lacks first "dialog '"
for noise in "Error" "+++ InitCommand Execute" "loading null provider" "vesion" "GameDB.Terminate()"; do
  lacks first "$noise"
done
run second --data-dir rel/data --frames 1 --seconds 30
exits second 0
has second "launch count 2"

# --verbose shows the rest.
run verbose --data-dir rel/data --frames 1 --verbose
exits verbose 0
has verbose "+++ InitCommand Execute start"
has verbose "launch count 3"

# A display opens the window at the size asked for (scripts/test provides
# Xvfb); --headless, or no display, opens none.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  run windowed --data-dir rel/data --frames 3 --size=640x480
  exits windowed 0
  has windowed "window 640x480"
  has windowed "stopped after"
fi
run headless --data-dir rel/data --frames 1 --headless
exits headless 0
lacks headless "window "
# Headless play is paced as a window's is, so a run does not spin a core: the
# 120 frames after the opening scene take at least 119/60 s beyond the
# start-up the run reports (load only makes them longer).
start=$(date +%s%N)
run paced --data-dir rel/data --frames 120 --headless
took=$((($(date +%s%N) - start) / 1000000))
exits paced 0
startup=$(sed -n 's/.*start-up took \([0-9.]*\) s.*/\1/p' paced.out)
awk -v took="$took" -v startup="${startup:-0}" 'BEGIN { exit !(took / 1000 - startup >= 119 / 60) }' ||
  fail "paced: 120 headless frames took $took ms in all, start-up $startup s: under 119/60 s of frames"
DISPLAY= WAYLAND_DISPLAY= run nodisplay --data-dir rel/data --frames 1
exits nodisplay 0
lacks nodisplay "window "

# The window's libraries are loaded with the window only: the program links no
# SDL, and a headless run has none mapped once at its opening scene, where a
# window's run has (the window opens before the first frame).
# mapped NAME ARGS...: the game's mappings at its start-up line, in NAME.maps; then SIGTERM.
mapped() {
  local name=$1
  shift
  : >"$name.maps"
  "$game" --server "$server_url" --seconds 600 "$@" >"$name.out" 2>&1 &
  local pid=$!
  for _ in $(seq 1200); do
    grep -qF "start-up took" "$name.out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if grep -qF "start-up took" "$name.out"; then
    cat "/proc/$pid/maps" >"$name.maps"
  else
    fail "$name: no start-up line"
  fi
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
}
window_libraries='libSDL2|libX11|libxcb|libfreetype|libpng|libasound|libpulse'
ldd "$game" >links.out 2>&1 || fail "links: ldd failed"
! grep -E "$window_libraries" links.out || fail "links: the program links a window library"
mapped maps_headless --data-dir rel/data --headless
has maps_headless "start-up took"
! grep -E "$window_libraries" maps_headless.maps || fail "maps_headless: a window library is mapped"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  mapped maps_windowed --data-dir rel/data --size=640x480
  has maps_windowed "window 640x480"
  grep -q libSDL2 maps_windowed.maps || fail "maps_windowed: no SDL mapped under an open window"
fi

# The start-up logs in and downloads: a new player's id is stored in the
# preferences, and a second run on the same data logs in as that player.
stored_player() { grep -o '"playerId": *"[0-9]*"' "$1/PlayerPrefs.json" 2>/dev/null | grep -o '[0-9][0-9]*' | head -1; }
run login1 --data-dir login --seconds 2 --verbose
exits login1 0
has login1 "ModelSync: TryConnectToServer - syncType=OnDemand"
has login1 "ModelSync: TryLogin"
has login1 "HandleGetdataResponse (result=Ok)"
player=$(stored_player login)
if [ -z "$player" ] || [ "$player" = 0 ]; then
  fail "login1: no new player id stored (got '${player}')"
else
  has login1 "ModelSync: Got playerId:$player"
fi
lacks login1 "Timing out"
run login2 --data-dir login --seconds 2 --verbose
exits login2 0
has login2 "ModelSync: Got playerId:$player"
has login2 "HandleGetdataResponse (result=Ok)"
[ "$(stored_player login)" = "$player" ] || fail "login2: the stored player changed from '$player' to '$(stored_player login)'"

# SIGINT and SIGTERM: once the opening scene is requested, the signal stops the
# run as a bound does; the game closes its database on the quit notice.
for sig in INT TERM; do
  name=signal$sig
  "$game" --server "$server_url" --data-dir "sig$sig" --seconds 600 --verbose >"$name.out" 2>&1 &
  pid=$!
  for _ in $(seq 1200); do
    grep -qF "start-up took" "$name.out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "-$sig" "$pid"
  ended=0
  for _ in $(seq 300); do
    if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
    sleep 0.1
  done
  if [ "$ended" -eq 0 ]; then
    kill -KILL "$pid"
    fail "$name: still running 30 s after SIG$sig"
  fi
  wait "$pid"
  rc=$?
  exits "$name" 0
  has "$name" "stopping on SIG$sig"
  has "$name" "GameDB.Terminate()"
  has "$name" "stopped after"
  # The database is closed before the stop line.
  [ "$(grep -nF -e "GameDB.Terminate()" -e "zintar_game: stopped after" "$name.out" | tail -1 | grep -c "stopped after")" -eq 1 ] ||
    fail "$name: the stop line is not the last of the two"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failures; outputs in $work"
  # The failed runs' own outputs, each to its last lines: a later run of the
  # test replaces the folder, so this is where a rare failure can be read.
  for name in $(printf '%s\n' "${failed[@]}" | sort -u); do
    [ -f "$work/$name.out" ] || continue
    echo "--- $work/$name.out"
    tail -80 "$work/$name.out"
  done
  exit 1
fi
echo "runner: every case passed"
