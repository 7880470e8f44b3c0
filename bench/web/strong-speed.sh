#!/usr/bin/env bash
# The strong player's decision times as the browser build runs them: compiles the rules,
# the strong player and bench/web/strong_speed.cpp with the web preset's compiler and
# flags (em++ -O3 -fexceptions, and the -msimd128 the build gives the strong player),
# embeds the weights file and the bear-off database and runs the result under node.
# Usage: bench/web/strong-speed.sh [WEIGHTS [BEAROFF]]   (default: the release build's asset
# folder)
set -euo pipefail
cd "$(dirname "$0")/../.."
weights=${1:-build/release/assets/ai/strong.bgnet}
bearoff=${2:-build/release/assets/ai/bearoff.bgdb}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Debian's emscripten finds acorn there
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
em++ -std=c++20 -O3 -DNDEBUG -fexceptions -msimd128 -Isrc -Itests/unit/rules -Ibench/rules \
  src/rules/*.cpp src/rules/match/*.cpp src/rules/strong/*.cpp \
  tests/unit/rules/SelfPlayCorpus.cpp \
  bench/rules/StrongTiming.cpp bench/web/strong_speed.cpp \
  -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 --embed-file "$weights@/strong.bgnet" \
  --embed-file "$bearoff@/bearoff.bgdb" \
  -o "$out/strong_speed.js"
# This emscripten loads the .wasm with fetch when node offers it, which takes no file paths.
node --no-experimental-fetch "$out/strong_speed.js"
