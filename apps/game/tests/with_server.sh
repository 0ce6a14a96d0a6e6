#!/usr/bin/env bash
# Runs the game against a local game server started for the run: the game's
# output as it is, its exit code.
# usage: with_server.sh ZINTAR_GAME_SERVER ZINTAR_GAME FOLDER [GAME FLAGS...]
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=local_server.sh
. "$here/local_server.sh"
server=$1 game=$2 folder=$3
shift 3
rm -rf "$folder"
start_local_server "$server" "$folder" || exit 1
trap stop_local_server EXIT
"$game" --server "$server_url" "$@"
