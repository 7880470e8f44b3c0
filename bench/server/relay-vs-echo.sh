#!/usr/bin/env bash
# Relay frames forwarded per second at many concurrent pairs against a plain TCP echo of
# the same frames, then round-trip latency at light load (added latency per forward).
#   bench/server/relay-vs-echo.sh [pairs=1000] [seconds=10] [light pairs=10]
source "$(dirname "$0")/common.sh"
pairs=${1:-1000}
seconds=${2:-10}
light=${3:-10}
build_targets

port=$(free_port)
start_server "$port"
echo_port=$(free_port)
"$load" echo-server --port "$echo_port" 2>/dev/null &
pids+=($!)
wait_port "$echo_port"

for n in "$pairs" "$light"; do
  "$load" relay --port "$port" --pairs "$n" --seconds "$seconds"
  "$load" echo --port "$echo_port" --pairs "$n" --seconds "$seconds"
done
