#!/usr/bin/env bash
# The relay against two plain TCP anchors of the same frames, side by side in one run: an
# echo (one socket a forward) and a plain TCP relay between the two connections of each
# pair (two sockets a forward, as the relay: relay_load tcp-relay-server), all three
# servers on the same server cores with the same number of I/O threads, the load on the
# client cores (see common.sh). For each number of pairs: frames forwarded per second, the
# relay's against each anchor's, and round-trip p50/p99/p99.9 in microseconds.
#   bench/server/relay-vs-echo.sh [pairs=100,1000,5000] [seconds=10] [rate=0]
# rate 0 runs closed loop (each pair keeps one frame in flight); rate R paces every pair
# at R frames a second, as matches do. A relay round trip is two forwards, an echo one: so
# that the echo's server carries as many forwards a second, a paced echo runs two
# connections for each pair.
source "$(dirname "$0")/common.sh"
pair_counts=${1:-100,1000,5000}
seconds=${2:-10}
rate=${3:-0}
rate=${rate%.*}  # whole frames a second
build_targets
ulimit -n "$(ulimit -Hn)"

port=$(free_port)
start_server "$port" --max-relay-connections 100000 --max-allocations 1000000
echo_port=$(free_port)
on_server_cpus_in_background "$load" echo-server --port "$echo_port" --threads "$threads" 2>/dev/null
wait_port "$echo_port"
tcp_port=$(free_port)
on_server_cpus_in_background "$load" tcp-relay-server --port "$tcp_port" --threads "$threads" \
  2>/dev/null
wait_port "$tcp_port"

field() { python3 -c "import json,sys; print(round(json.loads(sys.argv[1])['$2']))" "$1"; }
printf '%6s %5s %9s %9s %9s %6s %6s | %7s %7s %8s | %7s %7s %8s | %7s %7s %8s\n' pairs rate \
  relay/s echo/s tcp/s r/echo r/tcp r.p50 r.p99 r.p99.9 e.p50 e.p99 e.p99.9 t.p50 t.p99 t.p99.9
percent() { python3 -c "print('%.0f%%' % (100*$1/$2))"; }
IFS=, read -ra counts <<<"$pair_counts"
for n in "${counts[@]}"; do
  relay=$(on_client_cpus "$load" relay --port "$port" --pairs "$n" --seconds "$seconds" --rate "$rate")
  echoes=$(((rate == 0) ? n : 2 * n))
  echo=$(on_client_cpus "$load" echo --port "$echo_port" --pairs "$echoes" --seconds "$seconds" --rate "$rate")
  tcp=$(on_client_cpus "$load" tcp-relay --port "$tcp_port" --pairs "$n" --seconds "$seconds" --rate "$rate")
  r=$(field "$relay" forwardsPerSecond)
  e=$(field "$echo" forwardsPerSecond)
  t=$(field "$tcp" forwardsPerSecond)
  # Closed loop: how the relay's forwards compare with the anchors'; paced, all carry what
  # the pacing asks and only the latencies compare.
  if ((rate == 0)); then
    to_echo=$(percent "$r" "$e")
    to_tcp=$(percent "$r" "$t")
  else
    to_echo=- to_tcp=-
  fi
  latencies() {
    printf '%7s %7s %8s' "$(field "$1" rttP50Micros)" "$(field "$1" rttP99Micros)" \
      "$(field "$1" rttP999Micros)"
  }
  printf '%6s %5s %9s %9s %9s %6s %6s | %s | %s | %s\n' "$n" "$rate" "$r" "$e" "$t" "$to_echo" \
    "$to_tcp" "$(latencies "$relay")" "$(latencies "$echo")" "$(latencies "$tcp")"
done
