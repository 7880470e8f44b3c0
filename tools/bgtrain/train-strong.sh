#!/usr/bin/env bash
# The training run that made assets/ai/strong.bgnet: self-play from random weights in
# three stages of falling step size, each resuming the file of the one before, on 8
# threads (several threads share the network, so a rerun gives other weights of the
# same strength; with --threads 1 a run is reproducible bit for bit). Every 500,000
# games the network alone plays 3,000 games against the rules' computer; the rows go
# to the curve file, drawn at the end as docs/learning-curve.svg.
# Usage: tools/bgtrain/train-strong.sh [OUT_DIR]   (needs the release build)
set -euo pipefail
cd "$(dirname "$0")/../.."
bgtrain=build/release/tools/bgtrain/bgtrain
out=${1:-build/release/training}
mkdir -p "$out"
weights=$out/strong.bgnet
curve=$out/learning-curve.csv
rm -f "$weights" "$curve"
common=(--out "$weights" --threads 8 --eval-every 500000 --eval-games 3000 --curve "$curve")

time "$bgtrain" train "${common[@]}" --hidden 128 --seed 2026 --alpha 0.1 --games 1500000
time "$bgtrain" train "${common[@]}" --resume --alpha 0.03 --games 4000000
time "$bgtrain" train "${common[@]}" --resume --alpha 0.01 --games 7000000
"$bgtrain" plot --curve "$curve" --svg "$out/learning-curve.svg" \
  --title "The strong player's network alone against the rules' computer"
sha256sum "$weights"
