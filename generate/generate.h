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
namespace mistake {
struct Row {
    std::string_view key;  // "added_denominators": ASCII, never renamed
    std::string_view name; // «сложили знаменатели»
};
inline constexpr Row ProperForImproper{"proper_improper_confused", "спутали правильную и неправильную дробь"};
inline constexpr Row EqualPartsProper{"equal_parts_taken_as_proper",
                                      "сочли дробь с равными числителем и знаменателем правильной"};
inline constexpr Row NumeratorsOnly{"compared_numerators_only", "сравнили только числители"};
inline constexpr Row DenominatorsOnly{"compared_denominators_only", "сравнили только знаменатели"};
inline constexpr Row NoCommonDenominator{"no_common_denominator", "не привели дроби к общему знаменателю"};
inline constexpr Row SignsSwapped{"signs_swapped", "перепутали знаки «больше» и «меньше»"};
inline constexpr Row TakenAsEqual{"taken_as_equal", "сочли дроби равными"};
inline constexpr Row WholeAndRemainderSwapped{"whole_and_remainder_swapped", "поменяли местами целую часть и остаток"};
inline constexpr Row RemainderOverNumerator{"remainder_over_numerator",
                                            "остаток записали над числителем, а не над знаменателем"};
inline constexpr Row WholeOffByOne{"whole_off_by_one", "ошиблись в целой части на единицу"};
inline constexpr Row RemainderOffByOne{"remainder_off_by_one", "ошиблись в остатке на единицу"};
inline constexpr Row WholePlusNumerator{"added_whole_to_numerator", "сложили целую часть с числителем"};
inline constexpr Row WholeTimesNumerator{"multiplied_whole_by_numerator", "умножили целую часть на числитель"};
inline constexpr Row WholeAsDenominator{"whole_as_denominator", "в знаменатель записали целую часть"};
inline constexpr Row NumeratorNotAdded{"numerator_not_added", "не прибавили числитель"};
inline constexpr Row ReducedHalfWay{"reduced_half_way", "сократили не до конца"};
inline constexpr Row DividedByDifferentNumbers{"divided_by_different_numbers",
                                               "разделили числитель и знаменатель на разные числа"};
inline constexpr Row NumeratorOnlyDivided{"divided_numerator_only", "разделили только числитель"};
inline constexpr Row DenominatorOnlyDivided{"divided_denominator_only", "разделили только знаменатель"};
inline constexpr Row DenominatorsAdded{"added_denominators", "сложили знаменатели"};
inline constexpr Row NumeratorsMultiplied{"multiplied_numerators", "перемножили числители"};
inline constexpr Row DenominatorsMultiplied{"multiplied_denominators", "перемножили знаменатели"};
inline constexpr Row AddedForSubtracted{"added_instead_of_subtracting", "сложили вместо вычитания"};
inline constexpr Row OnePartOnly{"found_one_part_only", "нашли только одну долю"};
inline constexpr Row DividedByNumerator{"divided_by_numerator", "разделили на числитель, умножили на знаменатель"};
inline constexpr Row NotDivided{"not_divided_by_denominator", "умножили на числитель, не разделив на знаменатель"};
inline constexpr Row RestFound{"found_the_rest", "нашли оставшуюся часть"};
inline constexpr Row Slip{"slip", "ошиблись в вычислениях"};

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
