#pragma once
// Generated fraction tasks: a block of a lesson asks for `count` tasks of one
// kind, with numbers drawn from its ranges, and gets ordinary drill tasks. Each
// wrong option is the answer a pupil gets by a known mistake (mistake::All, the
// teacher reads «сложили знаменатели»), so that a wrong pick tells which one.
// The same block and seed give the same tasks on every machine: every draw is
// the random room's (std::mt19937_64 mapped to a range by our own rule).
// Standard library only; no clock, no file.
//
// Markup as in a lesson file: {a/b} a fraction, 3{2/5} a mixed number. What a
// block is, and the rules of its fields, are block.h's.

#include "block.h"
#include "task.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd::generate {

// How many different tasks the block's ranges allow, counted up to `enough`.
int distinctTasks(const Block& block, int enough = drill::MaxTaskCount);

// The block's tasks, numbered from 1, from that seed (the block's own, when it
// has one, goes first). count of them, all different; fewer only where the
// ranges allow no more (distinctTasks). Each has its kind, and per option the
// key of the mistake that gives it (an empty one for the right option).
std::vector<drill::Task> tasks(const Block& block, std::uint64_t seed);

// The task of those numbers, as the task shows them: {a, b} for a/b
// (proper_improper, to_mixed, reduce), {a, b, c, d} for a/b and c/d (compare),
// {q, r, b} for q r/b (to_improper), {a, c, b} for a/b ± c/b (add_like,
// subtract_like), {p, q, n} for p/q of n (part_of_number); its options placed
// from seed, in the teacher's words where question has them. Nothing where the
// numbers make no task of that kind.
std::optional<drill::Task> taskOf(Kind kind, const std::vector<long long>& numbers, std::uint64_t seed,
                                  std::string_view question = {});

// The pupils' mistakes a wrong option stands for: one row each. The key is
// what a task and a round file carry, and it never changes once released (a
// class's old files are counted by it); the name is what the teacher reads,
// looked up by the key when shown, and may be worded better in a later version.
// The hint is what the pupil is shown and read after picking such an option:
// one sentence a pupil of ten understands, saying what is true and how to do it
// right, never that someone erred. It is written in words, so that it is heard
// as it is written; one that must name a number or a sign has its spoken form
// beside it, in words, as a task has its spokenQuestion.
namespace mistake {
struct Row {
    std::string_view key;  // "added_denominators": ASCII, never renamed
    std::string_view name; // «сложили знаменатели»
    std::string_view hint; // «Знаменатели не складывают: …», markup as a lesson's hints are
    std::string_view spokenHint{}; // the hint in words, where its markup is not; empty: the hint itself
    constexpr std::string_view heard() const { return spokenHint.empty() ? hint : spokenHint; }
};
inline constexpr Row ProperForImproper{"proper_improper_confused", "спутали правильную и неправильную дробь",
                                       "Дробь правильная, когда её числитель меньше знаменателя, и неправильная, когда "
                                       "числитель больше знаменателя или равен ему."};
inline constexpr Row EqualPartsProper{"equal_parts_taken_as_proper",
                                      "сочли дробь с равными числителем и знаменателем правильной",
                                      "Дробь с равными числителем и знаменателем равна единице, поэтому она "
                                      "неправильная: правильная дробь всегда меньше единицы."};
inline constexpr Row NumeratorsOnly{"compared_numerators_only", "сравнили только числители",
                                    "По числителям сравнивают только дроби с одинаковыми знаменателями, а дроби с "
                                    "разными знаменателями сначала приводят к общему знаменателю."};
inline constexpr Row DenominatorsOnly{"compared_denominators_only", "сравнили только знаменатели",
                                      "Знаменатель говорит, на сколько долей делят целое, и чем он больше, тем мельче "
                                      "доли, поэтому дроби сравнивают по числителям, приведя их к общему знаменателю."};
inline constexpr Row NoCommonDenominator{"no_common_denominator", "не привели дроби к общему знаменателю",
                                         "Дроби с разными числителями и знаменателями могут быть равны: приведите их к "
                                         "общему знаменателю и сравните числители."};
inline constexpr Row SignsSwapped{
    "signs_swapped", "перепутали знаки «больше» и «меньше»",
    "Знаки больше и меньше всегда смотрят острым концом на меньшую дробь, а раскрытой стороной — на большую."};
inline constexpr Row TakenAsEqual{
    "taken_as_equal", "сочли дроби равными",
    "Дроби равны, только когда у них одинаковые числители после приведения к общему знаменателю."};
inline constexpr Row WholeAndRemainderSwapped{"whole_and_remainder_swapped", "поменяли местами целую часть и остаток",
                                              "Когда числитель делят на знаменатель, неполное частное становится целой "
                                              "частью, а остаток — числителем дробной части."};
inline constexpr Row RemainderOverNumerator{"remainder_over_numerator",
                                            "остаток записали над числителем, а не над знаменателем",
                                            "У дробной части смешанного числа тот же знаменатель, что у неправильной "
                                            "дроби, а остаток от деления записывают в её числитель."};
inline constexpr Row WholeOffByOne{"whole_off_by_one", "ошиблись в целой части на единицу",
                                   "Целая часть показывает, сколько раз знаменатель целиком помещается в числителе, а "
                                   "остаток всегда меньше знаменателя."};
inline constexpr Row RemainderOffByOne{
    "remainder_off_by_one", "ошиблись в остатке на единицу",
    "Числитель дробной части — это остаток: из числителя вычитают целую часть, умноженную на знаменатель."};
inline constexpr Row WholePlusNumerator{"added_whole_to_numerator", "сложили целую часть с числителем",
                                        "Чтобы записать смешанное число неправильной дробью, целую часть умножают на "
                                        "знаменатель и прибавляют числитель, а знаменатель оставляют тем же."};
inline constexpr Row WholeTimesNumerator{
    "multiplied_whole_by_numerator", "умножили целую часть на числитель",
    "Целую часть умножают на знаменатель, а не на числитель, и к произведению прибавляют числитель."};
inline constexpr Row WholeAsDenominator{"whole_as_denominator", "в знаменатель записали целую часть",
                                        "Знаменатель неправильной дроби тот же, что у дробной части смешанного числа: "
                                        "целая часть в знаменатель не переходит."};
inline constexpr Row NumeratorNotAdded{
    "numerator_not_added", "не прибавили числитель",
    "Целая часть, умноженная на знаменатель, даёт доли одних целых, и к ним ещё прибавляют числитель дробной части."};
inline constexpr Row ReducedHalfWay{
    "reduced_half_way", "сократили не до конца",
    "Дробь сокращена до конца, когда у её числителя и знаменателя не осталось общего делителя, кроме единицы."};
inline constexpr Row DividedByDifferentNumbers{
    "divided_by_different_numbers", "разделили числитель и знаменатель на разные числа",
    "Числитель и знаменатель делят на одно и то же число, иначе получается уже другая дробь."};
inline constexpr Row NumeratorOnlyDivided{
    "divided_numerator_only", "разделили только числитель",
    "При сокращении на одно и то же число делят не только числитель, но и знаменатель."};
inline constexpr Row DenominatorOnlyDivided{
    "divided_denominator_only", "разделили только знаменатель",
    "При сокращении на одно и то же число делят не только знаменатель, но и числитель."};
inline constexpr Row DenominatorsAdded{"added_denominators", "сложили знаменатели",
                                       "Знаменатели не складывают: у дробей с одинаковыми знаменателями складывают или "
                                       "вычитают только числители, а знаменатель остаётся тем же."};
inline constexpr Row NumeratorsMultiplied{
    "multiplied_numerators", "перемножили числители",
    "Числители не перемножают: при сложении дробей их складывают, а при вычитании вычитают."};
inline constexpr Row DenominatorsMultiplied{"multiplied_denominators", "перемножили знаменатели",
                                            "Знаменатели не перемножают: при сложении и вычитании дробей с одинаковыми "
                                            "знаменателями знаменатель остаётся тем же."};
inline constexpr Row AddedForSubtracted{
    "added_instead_of_subtracting", "сложили вместо вычитания",
    "Здесь нужно вычесть: из числителя первой дроби вычитают числитель второй, а знаменатель оставляют тем же."};
inline constexpr Row OnePartOnly{"found_one_part_only", "нашли только одну долю",
                                 "Разделив число на знаменатель, находят одну долю, а чтобы найти дробь от числа, эту "
                                 "долю ещё умножают на числитель."};
inline constexpr Row DividedByNumerator{
    "divided_by_numerator", "разделили на числитель, умножили на знаменатель",
    "Чтобы найти дробь от числа, число делят на знаменатель и умножают на числитель, а не наоборот."};
inline constexpr Row NotDivided{"not_divided_by_denominator", "умножили на числитель, не разделив на знаменатель",
                                "Чтобы найти дробь от числа, его делят на знаменатель и умножают на числитель, и "
                                "правильная дробь от числа всегда меньше самого числа."};
inline constexpr Row RestFound{"found_the_rest", "нашли оставшуюся часть",
                               "Дробь от числа — это столько долей, сколько в числителе, а не те доли, что остались: "
                               "число делят на знаменатель и умножают на числитель."};
inline constexpr Row Slip{
    "slip", "ошиблись в вычислениях",
    "В вычислениях закралась неточность: пересчитайте каждое действие ещё раз и проверьте ответ."};

// Every row, each once.
inline constexpr std::array<Row, 28> All{ProperForImproper,
                                         EqualPartsProper,
                                         NumeratorsOnly,
                                         DenominatorsOnly,
                                         NoCommonDenominator,
                                         SignsSwapped,
                                         TakenAsEqual,
                                         WholeAndRemainderSwapped,
                                         RemainderOverNumerator,
                                         WholeOffByOne,
                                         RemainderOffByOne,
                                         WholePlusNumerator,
                                         WholeTimesNumerator,
                                         WholeAsDenominator,
                                         NumeratorNotAdded,
                                         ReducedHalfWay,
                                         DividedByDifferentNumbers,
                                         NumeratorOnlyDivided,
                                         DenominatorOnlyDivided,
                                         DenominatorsAdded,
                                         NumeratorsMultiplied,
                                         DenominatorsMultiplied,
                                         AddedForSubtracted,
                                         OnePartOnly,
                                         DividedByNumerator,
                                         NotDivided,
                                         RestFound,
                                         Slip};

// The row of a key, or of a name as round files of format 1 wrote it; nothing
// for one no row has.
constexpr const Row* byKey(std::string_view key)
{
    for (const Row& row : All)
        if (row.key == key)
            return &row;
    return nullptr;
}
constexpr const Row* byName(std::string_view name)
{
    for (const Row& row : All)
        if (row.name == name)
            return &row;
    return nullptr;
}
} // namespace mistake

} // namespace fd::generate
