#!/bin/bash
# fraction-drill --expand without --seed names the seed it drew, short enough
# to retype; --expand --seed with that number writes the same lesson again,
# byte for byte, and another number another one.
set -u
program=$1 lessons=$2
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "FAIL: $*"; exit 1; }

drawn=$("$program" --expand "$lessons/generated.toml") || fail "--expand exited $?"
seed=$(sed -n '1s/^# Задания блоков \[\[generate\]\] выписаны с --seed \([0-9]*\): .*/\1/p' <<<"$drawn")
[ -n "$seed" ] || fail "no seed named in the first line: $(head -n 1 <<<"$drawn")"
[ ${#seed} -le 6 ] || fail "the seed $seed is longer than six digits"

for run in 1 2; do
  again=$("$program" --expand --seed "$seed" "$lessons/generated.toml") || fail "--expand --seed $seed exited $?"
  [ "$again" = "$drawn" ] || fail "--seed $seed (run $run) wrote other tasks: $(diff <(echo "$drawn") <(echo "$again") | head -n 20)"
done
other=$("$program" --expand --seed $((seed + 1)) "$lessons/generated.toml") || fail "--expand --seed $((seed + 1)) exited $?"
[ "$(tail -n +2 <<<"$other")" != "$(tail -n +2 <<<"$drawn")" ] || fail "--seed $((seed + 1)) wrote the tasks of --seed $seed"
echo "ok: --seed $seed"
