# The local game server for the runner's tests (sourced): start_local_server
# SERVER_PROGRAM FOLDER starts it on a free loopback port with its database in
# FOLDER and sets server_url and server_pid; stop_local_server stops it.
start_local_server() {
  local program=$1 folder=$2
  mkdir -p "$folder"
  "$program" --db "$folder/server.db" --port 0 >"$folder/server.out" 2>&1 &
  server_pid=$!
  server_url=""
  local line=""
  for _ in $(seq 1 200); do
    line=$(head -n 1 "$folder/server.out" 2>/dev/null)
    [ -n "$line" ] && break
    sleep 0.05
  done
  if [[ $line =~ ^zintar_game_server:\ listening\ on\ (http://127\.0\.0\.1:[0-9]+)$ ]]; then
    server_url="${BASH_REMATCH[1]}/"
  else
    echo "the local game server did not start: $(cat "$folder/server.out")" >&2
    kill -KILL "$server_pid" 2>/dev/null
    return 1
  fi
}

stop_local_server() {
  [ -n "${server_pid:-}" ] || return 0
  kill -TERM "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=""
}
