#!/bin/bash
# fraction-drill --spoken without a display: the built-in lesson and a
# teacher's file, task by task; blank spoken fields heard as the automatic
# reading and written ones as written; a file with problems gets them as --check
# tells them, and exit code 1.
set -u
program=$1 lessons=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "FAIL: $*"; exit 1; }

out=$("$program" --spoken) || fail "--spoken on the built-in lesson exited $?"
grep -qx "Задание 1 из десяти. Какой является дробь двенадцать седьмых? Вариант 1, правильной. Вариант 2, неправильной." <<<"$out" \
  || fail "built-in task 1 not heard: $out"
grep -q "^Задание 10 из десяти\. " <<<"$out" || fail "built-in task 10 missing: $out"

out=$("$program" --spoken "$lessons/comparing.toml") || fail "--spoken on comparing.toml exited $?"
grep -qx "Задание 3 из пяти. Какая из дробей меньше единицы? Вариант 1, девять восьмых. Вариант 2, восемь девятых. Вариант 3, девять девятых." <<<"$out" \
  || fail "comparing.toml task 3 not heard right: $out"
[ "$(grep -c '^Задание' <<<"$out")" = 5 ] && [ "$(grep -c '^$' <<<"$out")" = 4 ] \
  || fail "not five paragraphs: $out"

# A blank spoken field is the automatic reading, as if it were not written.
for spoken in '' '   ' 'spoken_question = ""' 'spoken_question = "   "'; do
  printf 'topic = "т"\n[[task]]\nquestion = "Какая дробь {1/2}?"\noptions = ["да", "нет"]\nanswer = 1\n%s\n' "$spoken" >"$work/blank.toml"
  out=$("$program" --spoken "$work/blank.toml") || fail "--spoken with «$spoken» exited $?"
  grep -qx "Задание 1 из одного. Какая дробь одна вторая? Вариант 1, да. Вариант 2, нет." <<<"$out" \
    || fail "«$spoken» not read as the automatic reading: $out"
done
printf 'topic = "т"\n[[task]]\nquestion = "Какая дробь {1/2}?"\noptions = ["да", "нет"]\nanswer = 1\nspoken_question = "Половина какая?"\nspoken_options = ["  ", "нет, не так"]\n' >"$work/written.toml"
out=$("$program" --spoken "$work/written.toml") || fail "--spoken with written readings exited $?"
grep -qx "Задание 1 из одного. Половина какая? Вариант 1, да. Вариант 2, нет, не так." <<<"$out" \
  || fail "written readings not heard as written: $out"

printf 'topic = "т"\n[[task]]\nquestion = "{1/2"\noptions = ["а", "б"]\nanswer = 1\n' >"$work/bad.toml"
"$program" --spoken "$work/bad.toml" >"$work/out" 2>"$work/err"
rc=$?
[ $rc = 1 ] || fail "a bad file exited $rc"
[ -s "$work/out" ] && fail "a bad file printed tasks: $(cat "$work/out")"
grep -q "bad.toml:3:13: в вопросе: скобка «{» не закрыта скобкой «}»" "$work/err" || fail "no --check message: $(cat "$work/err")"
echo "ok"
