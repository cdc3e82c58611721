#pragma once
// Generated fraction tasks: a block of a lesson asks for `count` tasks of one
// kind, with numbers drawn from its ranges, and gets ordinary drill tasks. Each
// wrong option is the answer a pupil gets by a known mistake, named in Russian
// («сложили знаменатели»), so that a wrong pick tells the teacher which one.
// The same block and seed give the same tasks on every machine: every draw is
// the random room's (std::mt19937_64 mapped to a range by our own rule).
// Standard library only; no clock, no file.
//
// Markup as in a lesson file: {a/b} a fraction, 3{2/5} a mixed number. What a
// block is, and the rules of its fields, are block.h's.

#include "block.h"
#include "task.h"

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
// mistake that gives it (an empty one for the right option).
std::vector<drill::Task> tasks(const Block& block, std::uint64_t seed);

// The task of those numbers, as the task shows them: {a, b} for a/b
// (proper_improper, to_mixed, reduce), {a, b, c, d} for a/b and c/d (compare),
// {q, r, b} for q r/b (to_improper), {a, c, b} for a/b ± c/b (add_like,
// subtract_like), {p, q, n} for p/q of n (part_of_number); its options placed
// from seed, in the teacher's words where question has them. Nothing where the
// numbers make no task of that kind.
std::optional<drill::Task> taskOf(Kind kind, const std::vector<long long>& numbers, std::uint64_t seed,
                                  std::string_view question = {});

// The names of the mistakes, as results name them.
namespace mistake {
inline constexpr std::string_view ProperForImproper = "спутали правильную и неправильную дробь";
inline constexpr std::string_view EqualPartsProper = "сочли дробь с равными числителем и знаменателем правильной";
inline constexpr std::string_view NumeratorsOnly = "сравнили только числители";
inline constexpr std::string_view DenominatorsOnly = "сравнили только знаменатели";
inline constexpr std::string_view NoCommonDenominator = "не привели дроби к общему знаменателю";
inline constexpr std::string_view SignsSwapped = "перепутали знаки «больше» и «меньше»";
inline constexpr std::string_view TakenAsEqual = "сочли дроби равными";
inline constexpr std::string_view WholeAndRemainderSwapped = "поменяли местами целую часть и остаток";
inline constexpr std::string_view RemainderOverNumerator = "остаток записали над числителем, а не над знаменателем";
inline constexpr std::string_view WholeOffByOne = "ошиблись в целой части на единицу";
inline constexpr std::string_view RemainderOffByOne = "ошиблись в остатке на единицу";
inline constexpr std::string_view WholePlusNumerator = "сложили целую часть с числителем";
inline constexpr std::string_view WholeTimesNumerator = "умножили целую часть на числитель";
inline constexpr std::string_view WholeAsDenominator = "в знаменатель записали целую часть";
inline constexpr std::string_view NumeratorNotAdded = "не прибавили числитель";
inline constexpr std::string_view ReducedHalfWay = "сократили не до конца";
inline constexpr std::string_view DividedByDifferentNumbers = "разделили числитель и знаменатель на разные числа";
inline constexpr std::string_view NumeratorOnlyDivided = "разделили только числитель";
inline constexpr std::string_view DenominatorOnlyDivided = "разделили только знаменатель";
inline constexpr std::string_view DenominatorsAdded = "сложили знаменатели";
inline constexpr std::string_view NumeratorsMultiplied = "перемножили числители";
inline constexpr std::string_view DenominatorsMultiplied = "перемножили знаменатели";
inline constexpr std::string_view AddedForSubtracted = "сложили вместо вычитания";
inline constexpr std::string_view OnePartOnly = "нашли только одну долю";
inline constexpr std::string_view DividedByNumerator = "разделили на числитель, умножили на знаменатель";
inline constexpr std::string_view NotDivided = "умножили на числитель, не разделив на знаменатель";
inline constexpr std::string_view RestFound = "нашли оставшуюся часть";
inline constexpr std::string_view Slip = "ошиблись в вычислениях";
} // namespace mistake

} // namespace fd::generate
