#!/usr/bin/env bash
# Builds the optimised program and the benchmarks in build/bench-rel, then runs
# them all and prints the table: bash bench/run.sh [run.py options, e.g. --runs 20]
# Needs the Debian packages xvfb, openbox, xdotool, x11-utils, libxcb-damage0-dev and
# libbenchmark-dev.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/deps.sh bench
build=build/bench-rel
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFD_BUILD_BENCH=ON -DFD_BUILD_TESTS=OFF -DFD_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j8 --target fraction-drill fd-floor fd-xwatch fd-decode-bench fd-lesson-bench fd-editor-bench fd-editor-memory-bench fd-round-bench fd-results-bench >/dev/null
exec python3 bench/run.py "$build" "$@"
