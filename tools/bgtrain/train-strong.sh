#!/usr/bin/env bash
# The training run that made assets/ai/strong.bgnet: self-play from random weights in
# three stages of falling step size, each resuming the file of the one before, on 8
# threads; then two stages in which the network plays every game against the rules'
# computer, learning its chances against that player at its own turns (the values the
# look-ahead rates), on 4 threads. Several threads share the network, so a rerun gives
# other weights of the same strength; with --threads 1 a run is reproducible bit for
# bit. Every 500,000 games (250,000 in the fourth stage) the network alone plays 3,000
# games against the rules' computer; the rows go to the curve file, drawn at the end as
# docs/learning-curve.svg. The network alone loses ground in the last two stages while
# the strong player, with its look-ahead, gains.
# Usage: tools/bgtrain/train-strong.sh [OUT_DIR]   (needs the release build)
set -euo pipefail
cd "$(dirname "$0")/../.."
bgtrain=build/release/tools/bgtrain/bgtrain
out=${1:-build/release/training}
mkdir -p "$out"
weights=$out/strong.bgnet
curve=$out/learning-curve.csv
rm -f "$weights" "$curve"
common=(--out "$weights" --eval-games 3000 --curve "$curve")
selfPlay=("${common[@]}" --threads 8 --eval-every 500000)
computer=("${common[@]}" --threads 4 --computer-percent 100)

time "$bgtrain" train "${selfPlay[@]}" --hidden 128 --seed 2026 --alpha 0.1 --games 1500000
time "$bgtrain" train "${selfPlay[@]}" --resume --alpha 0.03 --games 4000000
time "$bgtrain" train "${selfPlay[@]}" --resume --alpha 0.01 --games 7000000
time "$bgtrain" train "${computer[@]}" --eval-every 250000 --resume --alpha 0.01 --games 10000000
time "$bgtrain" train "${computer[@]}" --eval-every 500000 --resume --alpha 0.003 --games 12500000
"$bgtrain" plot --curve "$curve" --svg "$out/learning-curve.svg" \
  --title "The strong player's network alone against the rules' computer"
sha256sum "$weights"
