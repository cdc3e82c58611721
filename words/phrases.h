#pragma once
// Every phrase a screen reader hears from the lesson window, in Russian, as
// UTF-8: the task on show, the verdicts, the counts, the end of the drill and
// the stopwatch. The window only turns them into its own strings.

#include <string>
#include <string_view>
#include <vector>

namespace fd::words {

// What a pupil hears after an answer, a refused «далее», and at a new start.
inline constexpr std::string_view Right = "Верно.";
inline constexpr std::string_view Wrong = "Неверно.";
inline constexpr std::string_view NotDone = "Не выполнено.";
inline constexpr std::string_view NextComesNext = "Теперь нажмите далее.";
inline constexpr std::string_view AgainFromTheStart = "Начинаем сначала.";

// Where the rounds are written for the teacher: who is working, said once at
// the start («Работает Иванов Пётр, класс 5 Б.»), and the one calm line said
// when a round could not reach the teacher's folder and waits on this computer.
std::string pupilPhrase(std::string_view pupil, std::string_view schoolClass);
inline constexpr std::string_view ResultKeptHere =
    "Результат сохранён на этом компьютере и будет передан учителю позже.";

// Descriptions of the controls that have one.
inline constexpr std::string_view VerdictDescription = "проверка ответа";
inline constexpr std::string_view AnswerMark = "отметка ответа";
inline constexpr std::string_view TimeDisplayDescription = "время секундомера";
inline constexpr std::string_view StopwatchKeys = "Пробел, старт или пауза. Забой, сброс.";

// The task as a teacher reads it aloud: «Задание 3 из десяти.» (out of the
// lesson's taskCount, in words: a synthesiser reads «из 10» as «из десять»),
// the spoken question, then «Вариант 1, …» for every spoken option.
std::string taskPhrase(int number, int taskCount, std::string_view question, const std::vector<std::string>& options);

// «ответ 3», «ошибки 1»: the names of the answer buttons and of the counters.
std::string answerName(int n);
std::string counterName(std::string_view box, int value);

// «Выполнено 3, ошибки 1.»: what went up; empty if nothing did.
std::string countsPhrase(int rightBefore, int wrongBefore, int right, int wrong);
// The result, and that «повторить» starts again.
std::string finishedPhrase(int right, int wrong);

// The stopwatch's time as one says it: «одна минута двадцать три и четыре
// десятых секунды», «два часа», «ноль секунд».
std::string timePhrase(int hours, int minutes, int seconds, int tenths);
enum class StopwatchEvent { Start, Pause, Reset };
// «Старт, ноль секунд.», «Пауза, …», «Сброс, …».
std::string stopwatchPhrase(StopwatchEvent event, const std::string& time);
// The stopwatch's name: «Секундомер, …».
std::string stopwatchName(const std::string& time);

} // namespace fd::words
