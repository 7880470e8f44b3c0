#!/usr/bin/env bash
# Simulated matches through a cluster on loopback: one Redis, two API processes, two
# relay processes. Every pair signs in, meets through a lobby (host on API A, joiner on
# API B) and exchanges sequenced frames through the relay its allocation names; the
# report gives frames lost, desyncs, sign-in/query/join p99 and relay round trips, and
# the RSS of every process is sampled every 30 s to show it stays flat.
#   bench/server/cluster-load.sh [pairs=1000] [seconds=600]
source "$(dirname "$0")/common.sh"
pairs=${1:-1000}
seconds=${2:-600}
build_targets

redis_port=$(free_port)
redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no >"$work/redis.log" &
pids+=($!)
wait_port "$redis_port"
store=redis://127.0.0.1:$redis_port/0

declare -A role_pid
for name in relay1 relay2 apiA apiB; do
  port=$(free_port)
  role=${name%[0-9AB]}
  start_server "$port" --store "$store" --role "$role"
  role_pid[$name]=${pids[-1]}
  declare "port_$name=$port"
done

(
  while true; do
    line="rss_kib"
    for name in relay1 relay2 apiA apiB; do
      line+=" $name=$(awk '/VmRSS/ {print $2}' "/proc/${role_pid[$name]}/status")"
    done
    echo "$(date -u +%H:%M:%S) $line"
    sleep 30
  done
) &
sampler=$!
"$load" match --api-a "$port_apiA" --api-b "$port_apiB" --pairs "$pairs" --seconds "$seconds"
kill "$sampler"
