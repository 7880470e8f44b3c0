#!/usr/bin/env bash
# What one forward costs the relay server, the plain TCP echo server and the plain TCP relay
# (relay-vs-echo.sh), closed loop, side by side in one run (cores as in common.sh). Per forward: the server's CPU in user space and in
# the kernel (µs), its system calls and context switches (with perf), the TCP segments and
# the delayed ACKs (a pure ACK sent by the timer) on the loopback, and the load client's CPU
# (µs). Then how busy the server was: cores it ran on, cores' worth it waited to run (other
# work on its cores) and, for the load, cores it ran on. Run as root it runs in a network
# namespace of its own, so that the TCP counters are the benchmark's alone.
#   bench/server/relay-cost.sh [pairs=1000,5000] [seconds=10]
# The samples are taken over the measured seconds less two, while the load runs.
if [[ -z ${BG_COST_NETNS:-} ]] && unshare -n true 2>/dev/null; then
  BG_COST_NETNS=1 exec unshare -n "$0" "$@"
fi
[[ -n ${BG_COST_NETNS:-} ]] && ip link set lo up
source "$(dirname "$0")/common.sh"
pair_counts=${1:-1000,5000}
seconds=${2:-10}
window=$((seconds - 2))
build_targets
ulimit -n "$(ulimit -Hn)"
export NSTAT_HISTORY=$work/nstat.history  # nstat's own file, not the user's shared one

port=$(free_port)
start_server "$port" --max-relay-connections 100000 --max-allocations 1000000
relay_pid=${pids[-1]}
echo_port=$(free_port)
on_server_cpus_in_background "$load" echo-server --port "$echo_port" --threads "$threads" 2>/dev/null
echo_pid=${pids[-1]}
wait_port "$echo_port"
tcp_port=$(free_port)
on_server_cpus_in_background "$load" tcp-relay-server --port "$tcp_port" --threads "$threads" \
  2>/dev/null
tcp_pid=${pids[-1]}
wait_port "$tcp_port"

# A process's user and system clock ticks and its threads' run and run-queue wait (ns).
times_of() {
  python3 - "$1" <<'EOF'
import glob, sys
stat = open(f"/proc/{sys.argv[1]}/stat").read().rsplit(")", 1)[1].split()
run = wait = 0
for path in glob.glob(f"/proc/{sys.argv[1]}/task/*/schedstat"):
    fields = open(path).read().split()
    run += int(fields[0])
    wait += int(fields[1])
print(stat[11], stat[12], run, wait)
EOF
}

# Runs the load `mode` at `pairs` against `port`, sampling the server `pid` over the
# window; prints one row.
measure() {  # mode, pairs, port, pid
  local mode=$1 n=$2 port=$3 pid=$4 log=$work/load.log
  : >"$log"
  # Not through on_client_cpus, so that $! is the load's own pid (taskset execs it).
  "${priority[@]}" taskset -c "$client_cpus" "$load" "$mode" --port "$port" --pairs "$n" \
    --seconds "$seconds" --announce >"$work/load.json" 2>"$log" &
  local load_pid=$!
  until grep -q measuring "$log"; do
    kill -0 "$load_pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.05
  done
  local server0 load0 server1 load1
  load0=$(times_of "$load_pid")
  server0=$(times_of "$pid")
  nstat -n
  if command -v perf >/dev/null; then
    perf stat -x, -e raw_syscalls:sys_enter,context-switches -p "$pid" -- sleep "$window" \
      2>"$work/perf.csv"
  else
    sleep "$window"
    : >"$work/perf.csv"
  fi
  load1=$(times_of "$load_pid")
  server1=$(times_of "$pid")
  nstat >"$work/nstat.txt"
  wait "$load_pid"
  python3 - "$mode" "$n" "$work/load.json" "$window" "$(getconf CLK_TCK)" "$work/perf.csv" \
    "$work/nstat.txt" "$server0" "$server1" "$load0" "$load1" <<'EOF'
import json, sys
mode, n, report, window, hz, perf, nstat = sys.argv[1:8]
server0, server1, load0, load1 = ([int(x) for x in a.split()] for a in sys.argv[8:12])
window = float(window)
rate = json.load(open(report))["forwardsPerSecond"]
forwards = rate * window
counts = {}
for line in open(perf):
    parts = line.strip().split(",")
    if len(parts) > 2 and parts[0].replace(".", "").isdigit():
        counts[parts[2]] = float(parts[0])
for line in open(nstat):
    parts = line.split()
    if len(parts) > 1 and parts[1].isdigit():
        counts[parts[0]] = float(parts[1])
def per(name): return "%7.2f" % (counts.get(name, 0) / forwards)
tick_us = 1e6 / int(hz)
d = [b - a for a, b in zip(server0, server1)]
l = [b - a for a, b in zip(load0, load1)]
print("%-9s %6s %9.0f %7.2f %7.2f %s %s %s %s %7.2f | %5.2f %5.2f %5.2f" % (
    mode, n, rate, d[0] * tick_us / forwards, d[1] * tick_us / forwards,
    per("raw_syscalls:sys_enter"), per("context-switches"), per("TcpOutSegs"),
    per("TcpExtDelayedACKs"), (l[0] + l[1]) * tick_us / forwards,
    d[2] / 1e9 / window, d[3] / 1e9 / window, l[2] / 1e9 / window))
EOF
}

printf '%-9s %6s %9s %7s %7s %7s %7s %7s %7s %7s | %5s %5s %5s\n' mode pairs fwd/s user.us \
  sys.us calls ctxsw segs delacks load.us srv waits load
IFS=, read -ra counts <<<"$pair_counts"
for n in "${counts[@]}"; do
  measure relay "$n" "$port" "$relay_pid"
  measure echo "$n" "$echo_port" "$echo_pid"
  measure tcp-relay "$n" "$tcp_port" "$tcp_pid"
done
