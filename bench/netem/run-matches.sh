#!/usr/bin/env bash
# Whole online matches over bad links (as root): the bad-network end-to-end test's seeded
# matches, 150 ms +- 50 ms each way and 2% loss each way, games and server in namespaces of
# their own. Runs the matches in a few labs side by side (each lab: one server, two games,
# its matches one after the other), then a 10 s cut of the guest and one of the host.
# Prints every match's turns, seconds and desyncs, the totals, and the cut figures.
#   bench/netem/run-matches.sh [matches=10] [labs=5]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BG_BENCH_BUILD:-$root/build/release}
test=$build/tests/e2e/netem/netem_e2e
matches=${1:-10}
labs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$root/scripts/setup-deps" >/dev/null
cmake --preset release >/dev/null
cmake --build "$build" --target netem_e2e backgammon backgammon-server bg_assets >/dev/null

per_lab=$(( (matches + labs - 1) / labs ))
first=1
pids=()
for ((lab = 0; lab < labs && first <= matches; ++lab)); do
  count=$(( matches - first + 1 < per_lab ? matches - first + 1 : per_lab ))
  BG_NETEM_MATCHES=$count BG_NETEM_FIRST_SEED=$first \
    "$test" --gtest_filter=BadNetwork.SeededMatchesStayInStep >"$work/lab$lab.txt" 2>&1 &
  pids+=($!)
  first=$((first + count))
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
cat "$work"/lab*.txt | grep -E '^match seed|Failure|FAILED' | sort -t' ' -k3n || true
cat "$work"/lab*.txt | awk '/^match seed/ {n++; t += $7; turns += $4; d += $(NF-1)}
  END {printf "matches=%d desyncs=%d turns=%d seconds_per_match=%.0f seconds_per_turn=%.1f\n",
       n, d, turns, t / n, t / turns}'

for side in guest host; do
  echo "cut of the $side:"
  BG_NETEM_CUT=$side "$test" --gtest_filter=BadNetwork.CutOff* 2>&1 |
    grep -E 'saw the opponent|released|started|turns after|seat taken back|Failure|FAILED' || status=1
done
exit "$status"
