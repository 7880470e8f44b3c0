#!/usr/bin/env bash
# Requests per second of sign-in, lobby query and heartbeat against nginx serving a
# static JSON file of the same size, side by side with wrk on loopback.
#   bench/server/http-vs-nginx.sh [seconds=10] [connections=64] [wrk threads=4]
# Set BG_BENCH_BUILD to use another build tree than build/release.
source "$(dirname "$0")/common.sh"
seconds=${1:-10}
connections=${2:-64}
threads=${3:-4}
build_targets

port=$(free_port)
start_server "$port"
base=http://127.0.0.1:$port
token=$(curl -sf -X POST "$base/v1/auth/anonymous" | python3 -c 'import json,sys; print(json.load(sys.stdin)["token"])')
lobby=$(curl -sf -X POST -H "Authorization: Bearer $token" "$base/v1/lobbies" \
  -d '{"name":"Match","maxPlayers":2,"data":{"j":{"value":"ABCD2345","visibility":"member"},"v":{"value":"0.1.0","index":"N1"}}}')
lobby_id=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["id"])' "$lobby")
query='{"count":1,"filters":[{"field":"availableSlots","op":"eq","value":"1"},{"field":"isLocked","op":"eq","value":"0"},{"field":"N1","op":"eq","value":"0.1.0"}]}'

# wrk scripts: one per request kind.
cat >"$work/signin.lua" <<LUA
wrk.method = "POST"
wrk.body = "{}"
LUA
cat >"$work/query.lua" <<LUA
wrk.method = "POST"
wrk.body = '$query'
wrk.headers["Authorization"] = "Bearer $token"
LUA
cat >"$work/heartbeat.lua" <<LUA
wrk.method = "POST"
wrk.headers["Authorization"] = "Bearer $token"
LUA

# nginx with one static file per answer size.
nginx_port=$(free_port)
mkdir -p "$work/www" "$work/nginx"
curl -sf -X POST "$base/v1/auth/anonymous" >"$work/www/signin.json"
curl -sf -X POST -H "Authorization: Bearer $token" "$base/v1/lobbies/query" -d "$query" >"$work/www/query.json"
printf '' >"$work/www/heartbeat.json"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 4;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx;
  proxy_temp_path $work/nginx;
  fastcgi_temp_path $work/nginx;
  uwsgi_temp_path $work/nginx;
  scgi_temp_path $work/nginx;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    location / { default_type application/json; error_page 405 =200 \$uri; }
  }
}
CONF
nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" 2>/dev/null &
pids+=($!)
wait_port "$nginx_port"

rate() {  # url, lua script
  wrk -t"$threads" -c"$connections" -d"${seconds}s" -s "$2" "$1" | awk '/Requests\/sec/ {print $2}'
}
printf '%-10s %12s %12s %8s\n' request server nginx ratio
for kind in signin query heartbeat; do
  case $kind in
    signin) path=/v1/auth/anonymous ;;
    query) path=/v1/lobbies/query ;;
    heartbeat) path=/v1/lobbies/$lobby_id/heartbeat ;;
  esac
  # Keeps the lobby alive (30 s without a heartbeat deletes it).
  curl -sf -X POST -H "Authorization: Bearer $token" "$base/v1/lobbies/$lobby_id/heartbeat"
  ours=$(rate "$base$path" "$work/$kind.lua")
  theirs=$(rate "http://127.0.0.1:$nginx_port/$kind.json" "$work/$kind.lua")
  printf '%-10s %12s %12s %7.0f%%\n' "$kind" "$ours" "$theirs" "$(python3 -c "print(100*$ours/$theirs)")"
done
