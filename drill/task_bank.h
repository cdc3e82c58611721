#pragma once
// The ten built-in tasks, in the order they are shown: the one table that holds
// the answer key, the picture of each task and the words that picture prints.
// Header-only and constexpr, so the asset generator typesets the very same words.
//
// Markup of the words: {12/7} a stacked fraction, _x_ an italic letter standing
// for a number; U+00A0 (no-break space) keeps words together on a line.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace fd::drill {

inline constexpr int TaskCount = 10;
inline constexpr int AnswerCount = 4;    // answer buttons offered for every task
inline constexpr int PictureWidth = 730; // of every task picture

struct Task {
    int number;                                        // 1..TaskCount
    int answer;                                        // the right option, 1..AnswerCount
    std::string_view picture;                          // Qt resource path of the task's picture
    int pictureHeight;                                 // its height in pixels; PictureWidth wide
    std::string_view question;                         // markup
    std::array<std::string_view, AnswerCount> options; // unused ones stay empty
    int optionCount;
    // In words, not digits or signs: a synthesiser reads 12/7 as «двенадцать слэш семь», 72 мин as «семьдесят два мин».
    std::string_view spokenQuestion;                         // the question as a teacher reads it aloud
    std::array<std::string_view, AnswerCount> spokenOptions; // each option, the same way; unused ones empty
};

inline constexpr std::array<Task, TaskCount> Tasks{{
    {1,
     2,
     ":/img/task01.jpg",
     181,
     "Какой является дробь {12/7}?",
     {"правильной", "неправильной"},
     2,
     "Какой является дробь двенадцать седьмых?",
     {"правильной", "неправильной"}},
    {2,
     1,
     ":/img/task02.jpg",
     220,
     "Какая из дробей больше 1?",
     {"{13/6}", "{6/13}"},
     2,
     "Какая из дробей больше единицы?",
     {"тринадцать шестых", "шесть тринадцатых"}},
    {3,
     3,
     ":/img/task03.jpg",
     290,
     "Какая из дробей {1/2}, {6/7}, {11/10}, {3/8} записана не\u00a0по\u00a0тому правилу, "
     "по\u00a0которому записаны остальные?",
     {"{1/2}", "{6/7}", "{11/10}", "{3/8}"},
     4,
     "Какая из дробей, одна вторая, шесть седьмых, одиннадцать десятых, три восьмых, записана не по тому "
     "правилу, по которому записаны остальные?",
     {"одна вторая", "шесть седьмых", "одиннадцать десятых", "три восьмых"}},
    {4,
     4,
     ":/img/task04.jpg",
     227,
     "Дробь {_x_/5} правильная, если\u00a0…",
     {"_x_\u00a0— любое число", "_x_ = 5 или _x_ < 5", "_x_ = 5 или _x_ > 5", "0 < _x_ < 5"},
     4,
     "Дробь икс пятых правильная, если.",
     {"икс любое число", "икс равен пяти или икс меньше пяти", "икс равен пяти или икс больше пяти",
      "икс больше нуля и меньше пяти"}},
    {5,
     2,
     ":/img/task05.jpg",
     219,
     "При каких значениях _a_ дробь {4/_a_} неправильная?",
     {"1, 2, 3", "1, 2, 3, 4", "_a_ > 4", "при любых"},
     4,
     "При каких значениях а дробь четыре, делённое на а, неправильная?",
     {"один, два, три", "один, два, три, четыре", "а больше четырёх", "при любых"}},
    {6,
     2,
     ":/img/task06.jpg",
     197,
     "Дроби {9/20}, {7/20}, {6/20}, {3/20} расположены\u00a0…",
     {"в\u00a0порядке возрастания", "в\u00a0порядке убывания", "без порядка"},
     3,
     "Дроби девять двадцатых, семь двадцатых, шесть двадцатых, три двадцатых расположены.",
     {"в порядке возрастания", "в порядке убывания", "без порядка"}},
    {7,
     1,
     ":/img/task07.jpg",
     179,
     "Правильная\u00a0ли дробь, если её числитель на\u00a012 меньше знаменателя?",
     {"да", "нет"},
     2,
     "Правильная ли дробь, если её числитель на двенадцать меньше знаменателя?",
     {"да", "нет"}},
    {8,
     3,
     ":/img/task08.jpg",
     233,
     "Сколько правильных дробей со\u00a0знаменателем\u00a07 расположено на\u00a0координатном луче "
     "между дробями {1/7} и\u00a0{5/7}?",
     {"одна", "две", "три", "четыре"},
     4,
     "Сколько правильных дробей со знаменателем семь расположено на координатном луче между дробями "
     "одной седьмой и пятью седьмыми?",
     {"одна", "две", "три", "четыре"}},
    {9,
     4,
     ":/img/task09.jpg",
     234,
     "Сколько минут составляют {6/5} часа?",
     {"12\u00a0мин", "10\u00a0мин", "50\u00a0мин", "72\u00a0мин"},
     4,
     "Сколько минут составляют шесть пятых часа?",
     {"двенадцать минут", "десять минут", "пятьдесят минут", "семьдесят две минуты"}},
    {10,
     2,
     ":/img/task10.jpg",
     219,
     "Сколько килограммов составляют {7/10} тонны?",
     {"70\u00a0кг", "700\u00a0кг", "7\u00a0кг", "7000\u00a0кг"},
     4,
     "Сколько килограммов составляют семь десятых тонны?",
     {"семьдесят килограммов", "семьсот килограммов", "семь килограммов", "семь тысяч килограммов"}},
}};

// Task n, n in 1..TaskCount. Out of range is a programming error: it is clamped
// so a stray caller still gets a real task rather than undefined behaviour.
constexpr const Task& taskAt(int n) { return Tasks[static_cast<std::size_t>(std::clamp(n, 1, TaskCount) - 1)]; }

} // namespace fd::drill
