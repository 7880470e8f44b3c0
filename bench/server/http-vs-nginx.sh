#!/usr/bin/env bash
# Requests per second and latency of sign-in, lobby query and heartbeat against nginx
# serving a static JSON file of the same size, side by side with wrk on loopback; the
# server and nginx share the server cores, wrk runs on the client cores (see common.sh).
#   bench/server/http-vs-nginx.sh [seconds=10] [connections=64] [wrk threads=4] [tokens=0]
# With `tokens` the server first stores that many sign-ins (e.g. 1000000), then measures.
# Set BG_BENCH_BUILD to use another build tree than build/release.
source "$(dirname "$0")/common.sh"
seconds=${1:-10}
connections=${2:-64}
wrk_threads=${3:-4}
tokens=${4:-0}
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
chmod 0755 "$work/www"
curl -sf -X POST "$base/v1/auth/anonymous" >"$work/www/signin.json"
curl -sf -X POST -H "Authorization: Bearer $token" "$base/v1/lobbies/query" -d "$query" >"$work/www/query.json"
printf '' >"$work/www/heartbeat.json"
chmod 0644 "$work/www"/*.json
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes $threads;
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
on_server_cpus_in_background nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" 2>/dev/null
wait_port "$nginx_port"

path_of() {
  case $1 in
    signin) echo /v1/auth/anonymous ;;
    query) echo /v1/lobbies/query ;;
    heartbeat) echo "/v1/lobbies/$lobby_id/heartbeat" ;;
  esac
}
auth=(-H "Authorization: Bearer $token")
for kind in signin query heartbeat; do
  expect_2xx POST "$base$(path_of $kind)" "${auth[@]}" -d '{}'
  expect_2xx POST "http://127.0.0.1:$nginx_port/$kind.json" -d '{}'
done

if ((tokens > 0)); then
  stored() {
    curl -sf "$base/metrics" | awk -F' ' '/^bg_http_requests_total\{route="\/v1\/auth\/anonymous",status="201"\}/ {print $2}'
  }
  while (($(stored) < tokens)); do
    on_client_cpus wrk -t"$wrk_threads" -c"$connections" -d5s -s "$work/signin.lua" "$base/v1/auth/anonymous" >/dev/null
    curl -sf -X POST "${auth[@]}" "$base/v1/lobbies/$lobby_id/heartbeat"
  done
  echo "tokens stored: $(stored)"
fi

# Requests per second and p99 in ms of one run; fails on any non-2xx answer.
measure() {  # url, lua script
  local out
  out=$(on_client_cpus wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --latency -s "$2" "$1")
  if grep -q "Non-2xx" <<<"$out"; then
    echo "$1: $(grep Non-2xx <<<"$out")" >&2
    exit 1
  fi
  local rps p99
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms/,"",v)} else if (v ~ /s$/) {sub(/s/,"",v); v*=1000} print v}' <<<"$out")
  echo "$rps $p99"
}
printf '%-10s %12s %9s %12s %9s %8s\n' request server p99ms nginx p99ms ratio
for kind in signin query heartbeat; do
  # Keeps the lobby alive (30 s without a heartbeat deletes it).
  curl -sf -X POST "${auth[@]}" "$base/v1/lobbies/$lobby_id/heartbeat"
  result=$(measure "$base$(path_of "$kind")" "$work/$kind.lua")
  read -r ours ours_p99 <<<"$result"
  result=$(measure "http://127.0.0.1:$nginx_port/$kind.json" "$work/$kind.lua")
  read -r theirs theirs_p99 <<<"$result"
  printf '%-10s %12s %9s %12s %9s %7.0f%%\n' "$kind" "$ours" "$ours_p99" "$theirs" "$theirs_p99" \
    "$(python3 -c "print(100*$ours/$theirs)")"
done
