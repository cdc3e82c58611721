/*
 * Puts together Russian sentences from fixed text, digits and the number words that words.h
 * supplies. The functions keep no state: each returns a new string built from its arguments alone,
 * so they can be called in any order. Where a count is spoken with a noun, the noun's form and the
 * number's gender are chosen together. The stopwatch's start, pause, reset and name texts take the
 * time as ready text and only wrap it.
 */
#include "phrases.h"

#include "words.h"

namespace fd::words {
namespace {

// A count and its noun: «двадцать одна минута», «двенадцать минут».
std::string countedPhrase(int n, Gender gender, std::string_view one, std::string_view few, std::string_view many)
{
    // gender must be that of the noun passed in, or the number won't agree: «один час» but «одна
    // минута».
    return number(n, gender) + ' ' + std::string(counted(n, one, few, many));
}

} // namespace

std::string taskPhrase(int number, int taskCount, std::string_view question, const std::vector<std::string>& options)
{
    std::string out =
        "Задание " + std::to_string(number) + " из " + words::number(taskCount, Gender::Neuter, Case::Genitive) + ". ";
    out += question;
    // «Выделите целую часть: три вторых» has no stop of its own; the options must not run on from it.
    const std::size_t last = out.find_last_not_of(' ');
    // «…» is several bytes in UTF-8, so the search for a single char can't find it and it needs
    // its own test. With an empty question the stop of the opening sentence is found and no second
    // one is added.
    if (!options.empty() && last != std::string::npos &&
        std::string_view(".?!:").find(out[last]) == std::string_view::npos && !out.substr(0, last + 1).ends_with("…"))
        out += '.';
    for (std::size_t i = 0; i < options.size(); ++i)
        out += " Вариант " + std::to_string(i + 1) + ", " + options[i] + '.';
    return out;
}

std::string answerName(int n) { return "ответ " + std::to_string(n); }

std::string counterName(std::string_view box, int value) { return std::string(box) + ' ' + std::to_string(value); }

std::string countsPhrase(int rightBefore, int wrongBefore, int right, int wrong)
{
    std::string out;
    if (right != rightBefore)
        out = "Выполнено " + std::to_string(right);
    // Capitalised only when it opens the sentence: wrong going from 0 to 1 with right unchanged
    // gives «Ошибки 1.».
    if (wrong != wrongBefore)
        out += (out.empty() ? "Ошибки " : ", ошибки ") + std::to_string(wrong);
    return out.empty() ? out : out + '.';
}

std::string pupilPhrase(std::string_view pupil, std::string_view schoolClass)
{
    return "Работает " + std::string(pupil) + ", класс " + std::string(schoolClass) + ".";
}

std::string finishedPhrase(int right, int wrong)
{
    return "Все задания решены. Верных ответов " + std::to_string(right) + ", ошибок " + std::to_string(wrong) +
           ". Чтобы начать сначала, нажмите повторить.";
}

// Parts that are zero are left out: 1, 0, 5, 0 gives «один час пять секунд».
std::string timePhrase(int hours, int minutes, int seconds, int tenths)
{
    std::string out;
    auto part = [&](const std::string& p) { out += (out.empty() ? "" : " ") + p; };
    if (hours > 0)
        part(countedPhrase(hours, Gender::Masculine, "час", "часа", "часов"));
    if (minutes > 0)
        part(countedPhrase(minutes, Gender::Feminine, "минута", "минуты", "минут"));
    if (tenths > 0) {
        // A fraction of a second: «двадцать три и четыре десятых секунды».
        const std::string whole = seconds > 0 ? number(seconds, Gender::Feminine) + " и " : std::string();
        part(whole + fraction(tenths, 10) + " секунды");
    } else if (seconds > 0 || out.empty()) {
        // With nothing said so far, zero seconds are still spoken, so the result is never empty.
        part(countedPhrase(seconds, Gender::Feminine, "секунда", "секунды", "секунд"));
    }
    return out;
}

std::string stopwatchPhrase(StopwatchEvent event, const std::string& time)
{
    // Any event other than Start and Pause reads as a reset.
    const std::string_view what = event == StopwatchEvent::Start   ? "Старт, "
                                  : event == StopwatchEvent::Pause ? "Пауза, "
                                                                   : "Сброс, ";
    return std::string(what) + time + '.';
}

std::string stopwatchName(const std::string& time) { return "Секундомер, " + time; }

} // namespace fd::words
