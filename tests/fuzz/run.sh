#!/usr/bin/env bash
# Fuzzes the lesson reader with libFuzzer (clang-14, libclang-rt-14-dev) under
# AddressSanitizer and UndefinedBehaviorSanitizer, starting from our lesson
# files and the bad-file fixtures:
#
#   bash tests/fuzz/run.sh [RUNS [JOBS]]      (RUNS default 1000000, JOBS 1)
#
# Prints libFuzzer's figures; a crash, a hang (over 5 s) or a sanitizer report
# stops it with the input written to build/fuzz/crash-*.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
bash scripts/deps.sh fuzz
runs=${1:-1000000}
jobs=${2:-1}
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFD_BUILD_FUZZ=ON -DFD_BUILD_TOOLS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
cmake --build "$build" --target fd_fuzz_lesson -j 8 >/dev/null
corpus=$build/corpus
mkdir -p "$corpus"
cp lessons/*.toml tests/fuzz/corpus/*.toml "$corpus"/
cd "$build"
if [ "$jobs" -gt 1 ]; then
  exec tests/fuzz/fd_fuzz_lesson -runs="$runs" -jobs="$jobs" -workers="$jobs" -max_len=8192 -timeout=5 \
    -dict=../../tests/fuzz/toml.dict -print_final_stats=1 corpus
fi
exec tests/fuzz/fd_fuzz_lesson -runs="$runs" -max_len=8192 -timeout=5 -dict=../../tests/fuzz/toml.dict \
  -print_final_stats=1 corpus
