#!/usr/bin/env bash
# The relay's store calls in latency: a deal, a resume's reads and a bind, on the memory
# store and on a Redis started here (no persistence), pinned to the server cores.
#   bench/server/store-round-trips.sh
source "$(dirname "$0")/common.sh"
if [[ ! -x $build/bench/server/store_bench ]]; then
  cmake --build "$build" --target store_bench >/dev/null
fi
redis_port=$(free_port)
on_server_cpus_in_background redis-server --port "$redis_port" --bind 127.0.0.1 --save "" \
  --appendonly no >"$work/redis.log"
wait_port "$redis_port"
BG_BENCH_REDIS=redis://127.0.0.1:$redis_port/0 on_client_cpus "$build/bench/server/store_bench" \
  --benchmark_min_time=2
