#!/usr/bin/env bash
# What absent seats cost the relay in memory at their bound: N pairs bound as devices that
# resume, then every client's connection lost (its seat held) and its host sending it what
# the relay keeps for an absent seat (128 DATA frames, 16 KiB). The relay's RSS at each step.
#   bench/server/absent-seat-rss.sh [pairs=1000]
source "$(dirname "$0")/common.sh"
pairs=${1:-1000}
build_targets
ulimit -n "$(ulimit -Hn)"
port=$(free_port)
start_server "$port" --max-relay-connections 100000 --max-allocations 1000000
server_pid=${pids[-1]}
rss() { awk '/VmRSS/ {print $2}' "/proc/$server_pid/status"; }
exec 3< <(on_client_cpus "$load" absent --port "$port" --pairs "$pairs" --seconds 30)
while read -r step <&3; do
  sleep 2  # the relay has taken in what was sent
  echo "$step: relay RSS $(rss) KiB"
  [[ $step == full ]] && break
done
