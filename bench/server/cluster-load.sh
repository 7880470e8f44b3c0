#!/usr/bin/env bash
# Paced matches through a cluster on loopback: one Redis, two API processes, three relay
# processes. Every pair signs in, meets through a lobby (host on API A, joiner on API B) and
# exchanges paced, numbered frames through the relay its allocation names, taking its seat
# back when that relay goes, as the game does. During the run, `restart` drains every relay
# in turn (SIGTERM, then started again on its port once it has exited) and `kill` kills the
# busiest one with SIGKILL (not started again). The report: matches lost, desyncs, the
# longest pause any match saw between two echoes, resumes, frames not echoed by the end,
# sign-in/query/join p99 and round trips; the RSS of every process before and after.
#   bench/server/cluster-load.sh [pairs=1000] [seconds=300] [restart|kill|none] [rate=10]
source "$(dirname "$0")/common.sh"
pairs=${1:-1000}
seconds=${2:-300}
scenario=${3:-restart}
rate=${4:-10}
build_targets
ulimit -n "$(ulimit -Hn)"

redis_port=$(free_port)
redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no >"$work/redis.log" &
pids+=($!)
wait_port "$redis_port"
store=redis://127.0.0.1:$redis_port/0

declare -A role_pid role_port
start() {  # name
  local name=$1 role=${1%[0-9AB]}
  start_server "${role_port[$name]}" --store "$store" --role "$role" --drain-seconds 30 \
    --max-relay-connections 100000 --max-allocations 1000000 --max-lobbies 1000000
  role_pid[$name]=${pids[-1]}
}
relays=(relay1 relay2 relay3)
for name in "${relays[@]}" apiA apiB; do
  role_port[$name]=$(free_port)
  start "$name"
done

rss() {
  local line="rss_kib"
  for name in "${relays[@]}" apiA apiB; do
    line+=" $name=$(awk '/VmRSS/ {print $2}' "/proc/${role_pid[$name]}/status" 2>/dev/null || echo gone)"
  done
  echo "$line"
}

on_client_cpus "$load" match --api-a "${role_port[apiA]}" --api-b "${role_port[apiB]}" \
  --pairs "$pairs" --seconds "$seconds" --rate "$rate" >"$work/report.json" 2>"$work/load.log" &
load_pid=$!
until grep -q measuring "$work/load.log" 2>/dev/null; do
  kill -0 "$load_pid" 2>/dev/null || { cat "$work/load.log" >&2; exit 1; }
  sleep 0.5
done
echo "before: $(rss)"
sleep 30
case $scenario in
  restart)
    for name in "${relays[@]}"; do
      t0=$(date +%s.%N)
      kill -TERM "${role_pid[$name]}"
      while kill -0 "${role_pid[$name]}" 2>/dev/null; do sleep 0.1; done
      echo "$name drained and exited in $(python3 -c "print(round($(date +%s.%N) - $t0, 2))") s"
      start "$name"
      sleep 30
    done
    ;;
  kill)
    busiest=relay1 most=-1
    for name in "${relays[@]}"; do
      n=$(curl -s "http://127.0.0.1:${role_port[$name]}/metrics" | awk '/^bg_relay_connections / {print $2}')
      if (( ${n%.*} > most )); then busiest=$name most=${n%.*}; fi
    done
    kill -KILL "${role_pid[$busiest]}"
    echo "killed $busiest with $most connections"
    ;;
esac
wait "$load_pid" || true
echo "after: $(rss)"
cat "$work/report.json"
echo "devices that lost their seat: $(grep -c 'lost its seat' "$work/load.log" || true)"
