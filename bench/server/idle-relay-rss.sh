#!/usr/bin/env bash
# Resident memory of the server per idle relay connection: 10,000 bound connections
# (5,000 pairs) held open; the server runs under GNU time -v.
#   bench/server/idle-relay-rss.sh [pairs=5000]
source "$(dirname "$0")/common.sh"
pairs=${1:-5000}
build_targets
ulimit -n "$(ulimit -Hn)"

port=$(free_port)
/usr/bin/time -v -o "$work/time.txt" "$server" --port "$port" --log-level warn --limit-signin 1e9 \
  --limit-create 1e9 --limit-join 1e9 --limit-query 1e9 --max-relay-connections 100000 \
  --max-connections-per-address 1000000 2>"$work/server.log" &
timer=$!
wait_port "$port"
server_pid=$(pgrep -P "$timer")
rss() { awk '/VmRSS/ {print $2}' "/proc/$server_pid/status"; }
before=$(rss)
"$load" idle --port "$port" --pairs "$pairs" --seconds 30 >"$work/idle.txt" &
client=$!
until grep -q idleConnections "$work/idle.txt" 2>/dev/null; do sleep 0.2; done
sleep 1
held=$(rss)
kill "$client"
kill -TERM "$server_pid"
wait "$timer" || true
max=$(awk -F': ' '/Maximum resident/ {print $2}' "$work/time.txt")
connections=$((2 * pairs))
echo "connections=$connections rss_before_kib=$before rss_held_kib=$held max_rss_kib=$max"
python3 -c "print('per_connection_kib=%.1f' % (($held - $before) / $connections))"
