#pragma once
// The words of the ten tasks, in one place: the asset generator typesets them
// into the task pictures, and the window reads them out to screen readers.
// Header-only so the generator can use it without linking the drill.
//
// Markup: {12/7} a stacked fraction, _x_ an italic letter standing for a number;
// U+00A0 (no-break space) keeps words together on a line.

#include <array>
#include <string_view>

namespace fd::drill {

struct TaskText {
    std::string_view question;
    std::array<std::string_view, 4> options; // unused ones stay empty
    int optionCount;
};

inline constexpr std::array<TaskText, 10> TaskTexts{{
    {"Какой является дробь {12/7}?", {"правильной", "неправильной"}, 2},
    {"Какая из дробей больше 1?", {"{13/6}", "{6/13}"}, 2},
    {"Какая из дробей {1/2}, {6/7}, {11/10}, {3/8} записана не\u00a0по\u00a0тому правилу, "
     "по\u00a0которому записаны остальные?",
     {"{1/2}", "{6/7}", "{11/10}", "{3/8}"},
     4},
    {"Дробь {_x_/5} правильная, если\u00a0…",
     {"_x_\u00a0— любое число", "_x_ = 5 или _x_ < 5", "_x_ = 5 или _x_ > 5", "0 < _x_ < 5"},
     4},
    {"При каких значениях _a_ дробь {4/_a_} неправильная?", {"1, 2, 3", "1, 2, 3, 4", "_a_ > 4", "при любых"}, 4},
    {"Дроби {9/20}, {7/20}, {6/20}, {3/20} расположены\u00a0…",
     {"в\u00a0порядке возрастания", "в\u00a0порядке убывания", "без порядка"},
     3},
    {"Правильная\u00a0ли дробь, если её числитель на\u00a012 меньше знаменателя?", {"да", "нет"}, 2},
    {"Сколько правильных дробей со\u00a0знаменателем\u00a07 расположено на\u00a0координатном луче "
     "между дробями {1/7} и\u00a0{5/7}?",
     {"одна", "две", "три", "четыре"},
     4},
    {"Сколько минут составляют {6/5} часа?", {"12\u00a0мин", "10\u00a0мин", "50\u00a0мин", "72\u00a0мин"}, 4},
    {"Сколько килограммов составляют {7/10} тонны?", {"70\u00a0кг", "700\u00a0кг", "7\u00a0кг", "7000\u00a0кг"}, 4},
}};

} // namespace fd::drill
