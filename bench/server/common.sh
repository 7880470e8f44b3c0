# Shared by the server benchmark scripts: build the optimised server and load client,
# start and stop processes, pick free ports. Sourced, not run. Server logs go to
# $BG_BENCH_LOG when set.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BG_BENCH_BUILD:-$root/build/release}
server=$build/server/backgammon-server
load=$build/bench/server/relay_load
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

build_targets() {
  if [[ ! -x $server || ! -x $load ]]; then
    cmake --preset release >/dev/null
    cmake --build "$build" --target backgammon-server relay_load >/dev/null
  fi
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

wait_port() {
  for _ in $(seq 100); do
    (echo >/dev/tcp/127.0.0.1/"$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "nothing listens on $1" >&2
  return 1
}

start_server() {  # port, extra flags...
  local port=$1; shift
  "$server" --port "$port" --log-level warn --limit-signin 1e9 --limit-create 1e9 \
    --limit-join 1e9 --limit-query 1e9 "$@" 2>>"${BG_BENCH_LOG:-$work/server.log}" &
  pids+=($!)
  wait_port "$port"
}
