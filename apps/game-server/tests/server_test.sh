#!/usr/bin/env bash
# zintar_game_server as scripts/play meets it: its flags, its first line, a
# request on the port it names, and a clean stop on SIGTERM and on SIGINT;
# the config upload only with --dev; its database the owner's only.
# Usage: server_test.sh ZINTAR_GAME_SERVER WORK_FOLDER
set -uo pipefail
server=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$server" --help >"$work/help" 2>&1 || fail "--help exits $?"
grep -q '^usage: zintar_game_server --db FILE' "$work/help" || fail "--help prints the usage"
grep -q -- '--dev ' "$work/help" || fail "--help names --dev"

"$server" >"$work/out" 2>&1
[ $? -eq 2 ] || fail "no --db exits 2"
grep -q -- '--db FILE is required' "$work/out" || fail "no --db says so"
"$server" --db "$work/x.db" --port 70000 >"$work/out" 2>&1
[ $? -eq 2 ] || fail "a bad port exits 2"
"$server" --db "$work/x.db" --bogus 1 >"$work/out" 2>&1
[ $? -eq 2 ] || fail "an unknown flag exits 2"
"$server" --db "$work/x.db" --content-dir "$work/none" >"$work/out" 2>&1
[ $? -eq 1 ] || fail "a missing content folder exits 1"
grep -q 'cannot start: .*none' "$work/out" || fail "a missing content folder names it"

# The first line of the file $1 once it is there (5 s at most).
first_line() {
  local line=""
  for _ in $(seq 1 100); do
    line=$(head -n 1 "$1" 2>/dev/null)
    [ -n "$line" ] && break
    sleep 0.05
  done
  echo "$line"
}

# Runs the server, asks for "version" on the port it printed, stops it with $1.
run_and_stop() {
  local signal=$1 out="$work/run-$1"
  "$server" --db "$work/server.db" --port 0 >"$out" 2>&1 &
  local pid=$!
  local line port=""
  line=$(first_line "$out")
  if [[ $line =~ ^zintar_game_server:\ listening\ on\ http://127\.0\.0\.1:([0-9]+)$ ]]; then
    port=${BASH_REMATCH[1]}
  else
    fail "$signal: first line is '$line'"
    kill -KILL "$pid" 2>/dev/null
    return
  fi
  local reply
  reply=$(exec 3<>"/dev/tcp/127.0.0.1/$port" &&
    printf 'GET /version HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3 && cat <&3)
  [[ $reply == "HTTP/1.1 200 OK"* ]] || fail "$signal: version reply '$reply'"
  [[ $reply == *$'ZRSTATUS: 200\r'* ]] || fail "$signal: no ZRSTATUS in '$reply'"
  kill "-${signal#SIG}" "$pid"
  local code=0
  wait "$pid" || code=$?
  [ "$code" -eq 0 ] || fail "$signal: exit code $code"
  grep -q "stopped ($signal)" "$out" || fail "$signal: no stop line in $(cat "$out")"
}
run_and_stop SIGTERM
run_and_stop SIGINT
[ -f "$work/server.db" ] || fail "no database file"
[ "$(stat -c %a "$work/server.db")" = 600 ] || fail "the database is not the owner's only"

# The status of a config upload by a new player, the server started with the flags given.
config_upload_status() {
  local out="$work/run-config"
  "$server" --db "$work/config.db" --port 0 "$@" >"$out" 2>&1 &
  local pid=$!
  local port=""
  [[ $(first_line "$out") =~ :([0-9]+)$ ]] && port=${BASH_REMATCH[1]}
  local login token reply
  login=$(exec 3<>"/dev/tcp/127.0.0.1/$port" &&
    printf 'POST /players/login?playerId=0 HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 1\r\n\r\n ' >&3 &&
    cat <&3)
  token=$(sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p' <<<"$login")
  reply=$(exec 3<>"/dev/tcp/127.0.0.1/$port" &&
    printf 'POST /admin/gamedata/Level HTTP/1.1\r\nHost: x\r\nConnection: close\r\ntoken: %s\r\nContent-Length: 12\r\n\r\n[{"id":"1"}]' "$token" >&3 &&
    cat <&3)
  kill -TERM "$pid"
  wait "$pid"
  sed -n 's/^HTTP\/1.1 \([0-9]*\).*/\1/p' <<<"$reply"
}
[ "$(config_upload_status)" = 403 ] || fail "a config upload without --dev is not refused"
[ "$(config_upload_status --dev)" = 200 ] || fail "a config upload with --dev is not served"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "zintar_game_server: flags, first line, requests and stops all as expected"
