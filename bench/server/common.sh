# Shared by the server benchmark scripts: build the optimised server and load client,
# start and stop processes, pick free ports, pin processes to cores. Sourced, not run.
# Server logs go to $BG_BENCH_LOG when set; BG_BENCH_SERVER names another server binary.
#   BG_BENCH_SERVER_CPUS  cores for the measured servers and their anchors (taskset list,
#                         default 0-1); BG_BENCH_CLIENT_CPUS  cores for the load (default 2-5);
#   BG_BENCH_THREADS      I/O threads of the server and of the anchor (default 2);
#   BG_BENCH_REALTIME     a SCHED_FIFO priority (e.g. 10) for the servers, anchors and load,
#                         so that other work on a shared machine does not preempt them on
#                         their cores (needs root or CAP_SYS_NICE; default: normal priority).
#                         For paced runs only: a run that keeps its cores busy (closed loop,
#                         wrk) is held by the kernel's realtime limit for 50 ms of every
#                         second (kernel.sched_rt_runtime_us), which its tails then show.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BG_BENCH_BUILD:-$root/build/release}
server=${BG_BENCH_SERVER:-$build/server/backgammon-server}
load=$build/bench/server/relay_load
server_cpus=${BG_BENCH_SERVER_CPUS:-0-1}
client_cpus=${BG_BENCH_CLIENT_CPUS:-2-5}
threads=${BG_BENCH_THREADS:-2}
priority=()
if [[ -n ${BG_BENCH_REALTIME:-} ]]; then
  priority=(chrt -f "$BG_BENCH_REALTIME")
fi
work=$(mktemp -d)
# Readable by every user: nginx's workers run as another one when started by root.
chmod 0755 "$work"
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

# Runs a command in the background on the server cores; its pid (the command's own,
# chrt and taskset exec it) goes into `pids` for the cleanup.
on_server_cpus_in_background() {
  "${priority[@]}" taskset -c "$server_cpus" "$@" &
  pids+=($!)
}
on_client_cpus() { "${priority[@]}" taskset -c "$client_cpus" "$@"; }

start_server() {  # port, extra flags...
  local port=$1; shift
  on_server_cpus_in_background "$server" --port "$port" --threads "$threads" --log-level warn \
    --limit-signin 1e9 --limit-create 1e9 --limit-join 1e9 --limit-query 1e9 \
    --max-connections-per-address 1000000 "$@" \
    2>>"${BG_BENCH_LOG:-$work/server.log}"
  wait_port "$port"
}

# Fails the run unless `url` answers `method` with a 2xx status: a benchmark against an
# endpoint or anchor that answers errors measures nothing.
expect_2xx() {  # method, url, extra curl arguments...
  local method=$1 url=$2; shift 2
  local status
  status=$(curl -s -o /dev/null -w '%{http_code}' -X "$method" "$@" "$url")
  if [[ $status != 2* ]]; then
    echo "$method $url answered $status, not 2xx: the figures would be meaningless" >&2
    exit 1
  fi
}
