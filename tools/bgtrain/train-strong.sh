#!/usr/bin/env bash
# The training run that makes assets/ai/strong.bgnet: a contact network of 128 hidden
# units and a race network of 64, from random weights, by TD(0) self-play in stages of
# falling step size, each resuming the file of the one before. Every 500,000 games the
# file is saved and the networks alone play 4,000 games against the first strong
# player's network alone (the curve file's rows, drawn at the end as
# docs/learning-curve.svg). Several threads share the networks, so a rerun gives other
# weights of the same strength; with THREADS=1 a run is reproducible bit for bit.
# Run again after an interruption, it goes on from the last saved file.
# Usage: tools/bgtrain/train-strong.sh [OUT_DIR]   (needs the release build; THREADS=8;
# BGTRAIN names another bgtrain, such as a copy kept while the tree changes)
set -euo pipefail
cd "$(dirname "$0")/../.."
bgtrain=${BGTRAIN:-build/release/tools/bgtrain/bgtrain}
out=${1:-build/release/training}
threads=${THREADS:-8}
mkdir -p "$out"
weights=$out/strong.bgnet
curve=$out/learning-curve.csv
common=(--out "$weights" --threads "$threads" --eval-every 500000 --eval-games 4000
  --curve "$curve")

# Stage 1 starts the networks unless a file is there to go on from.
if [[ -f $weights ]]; then
  start=(--resume)
else
  start=(--contact-hidden 128 --race-hidden 64 --seed 2027)
fi
time "$bgtrain" train "${common[@]}" "${start[@]}" --alpha 0.02 --games 4000000
time "$bgtrain" train "${common[@]}" --resume --alpha 0.01 --games 12000000
time "$bgtrain" train "${common[@]}" --resume --alpha 0.005 --games 20000000
"$bgtrain" plot --curve "$curve" --svg "$out/learning-curve.svg" \
  --title "The strong player's networks alone against the first strong player's network"
sha256sum "$weights"
