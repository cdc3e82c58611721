#!/usr/bin/env bash
# Builds the libFuzzer targets for the picture decoders with clang (build/fuzz)
# and runs both at once for SECONDS each (default 60), seeded with the committed
# pictures, the unit-test fixtures and the small shapes in tests/fuzz/seeds.
#   bash tests/fuzz/run.sh [SECONDS]
# Prints executions, coverage and crashes per target. Exits 1 if any input
# crashed, leaked, timed out or ran out of memory; those inputs are kept in a
# temporary directory whose path is printed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
here=$root/tests/fuzz
build=$root/build/fuzz
seconds=${1:-60}

log() { echo "fuzz: $*" >&2; }
die() { log "$*"; exit 1; }
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || die "usage: run.sh [SECONDS]"

tmp=$(mktemp -d)
artifacts=$(mktemp -d "${TMPDIR:-/tmp}/fd-fuzz-artifacts.XXXXXX")
pids=()
cleanup() {
  local rc=$? pid
  trap - EXIT TERM INT HUP
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
  # Kept only when there is something in it to look at.
  rmdir "$artifacts"/* "$artifacts" 2>/dev/null || true
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# --- toolchain --------------------------------------------------------------
command -v clang++ >/dev/null || die "clang++ not found; install the Debian packages clang libclang-rt-14-dev"
# libFuzzer's runtime is a separate package from the compiler; say so plainly
# rather than as a link error in the middle of the build.
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$tmp/probe.cpp"
clang++ -fsanitize=fuzzer,address,undefined "$tmp/probe.cpp" -o "$tmp/probe" >"$tmp/probe.log" 2>&1 ||
  { cat "$tmp/probe.log" >&2; die "clang cannot link libFuzzer; install the Debian package libclang-rt-14-dev"; }

# --- build ------------------------------------------------------------------
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DFD_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >"$tmp/configure.log" 2>&1 || { cat "$tmp/configure.log" >&2; die "configure failed"; }
cmake --build "$build" -j "$(nproc)" >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log" >&2; die "build failed"; }

# --- run --------------------------------------------------------------------
formats=(jpeg gif)
declare -A seeds=([jpeg]=jpg [gif]=gif)

for format in "${formats[@]}"; do
  corpus=$tmp/$format/corpus
  mkdir -p "$corpus" "$artifacts/$format"
  # Copies: libFuzzer adds the inputs it finds to the first corpus directory.
  shopt -s nullglob
  files=("$root"/assets/img/*."${seeds[$format]}" "$root"/tests/unit/fixtures/*."${seeds[$format]}"
    "$here"/seeds/*."${seeds[$format]}")
  shopt -u nullglob
  ((${#files[@]} > 0)) || die "no $format seeds found"
  cp "${files[@]}" "$corpus/"
  "$build/fuzz_$format" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -dict="$here/$format.dict" -artifact_prefix="$artifacts/$format/" "$corpus" \
    >"$tmp/$format/log" 2>&1 &
  pids+=($!)
done
log "running ${formats[*]} for $seconds s each"

failed=0
for i in "${!formats[@]}"; do
  format=${formats[$i]}
  rc=0
  wait "${pids[$i]}" || rc=$?
  fuzzlog=$tmp/$format/log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzzlog" | tail -n1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$fuzzlog" | tail -n1 || true)
  shopt -s nullglob
  found=("$artifacts/$format"/*)
  shopt -u nullglob
  printf '%-5s executions: %s  %s  corpus: %s  crashes: %d  (libFuzzer exit %d)\n' \
    "$format" "${runs:-?}" "${cov:-cov: ? ft: ?}" "$(find "$tmp/$format/corpus" -type f | wc -l)" "${#found[@]}" "$rc"
  if ((rc != 0 || ${#found[@]} > 0)); then
    failed=1
    echo "--- $format: end of the libFuzzer log ---"
    tail -n 60 "$fuzzlog"
    for f in "${found[@]}"; do
      echo "--- artifact $f ($(stat -c %s "$f") bytes) ---"
      if (($(stat -c %s "$f") <= 4096)); then base64 "$f"; else od -A x -t x1z "$f" | head -n 32; fi
    done
  fi
done

if ((failed)); then
  log "FAILED; replay an input with: $build/fuzz_FORMAT ARTIFACT"
  exit 1
fi
log "no crashes"
