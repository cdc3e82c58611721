#pragma once
// A block of generated tasks as a lesson writes it: its kind, how many tasks,
// the ranges its numbers come from, and the rules its fields keep (which
// ranges and fields a kind has, and their limits). The reader checks a file's
// block by them and the editor's form shows and edits a block by them, so
// both say the same of every block. Standard library only.

#include "task.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd::generate {

enum class Kind {
    ProperImproper, // Какой является дробь {7/5}? «правильной» / «неправильной»
    Compare,        // Сравните дроби {3/4} и {2/3}: «>», «<», «=»
    ToMixed,        // Выделите целую часть: {17/5}
    ToImproper,     // Запишите в виде неправильной дроби: 3{2/5}
    Reduce,         // Сократите дробь {12/18}
    AddLike,        // {2/7} + {3/7}
    SubtractLike, // {5/7} − {3/7}
    PartOfNumber, // Найдите {3/4} от 20
};

// Every kind, in the order above.
std::vector<Kind> allKinds();
// The name a lesson file writes: "to_mixed".
std::string_view keyOf(Kind kind);
std::optional<Kind> kindOf(std::string_view key);
// What the task asks, as the teacher's task list says it: «выделить целую часть»;
// the one title of a kind, for the editor, the results window and the exports.
std::string_view titleOf(Kind kind);
// The program's own question, {} where the numbers go: «Выделите целую часть: {}».
std::string_view defaultQuestion(Kind kind);

// Which pairs compare draws: of one denominator, of one numerator, or of
// neither; Any mixes the three.
enum class Pairs { Any, SameDenominator, SameNumerator, Different };
// Every choice, Any first.
std::vector<Pairs> allPairs();
std::string_view keyOf(Pairs pairs);
std::optional<Pairs> pairsOf(std::string_view key);
// Which fractions are compared, as the editor offers it: «с одинаковыми знаменателями».
std::string_view titleOf(Pairs pairs);
// Whether the kind has a pairs field (compare alone).
bool hasPairs(Kind kind);

struct Range {
    int low = 0;
    int high = 0;
    bool contains(long long n) const { return n >= low && n <= high; }
    bool operator==(const Range&) const = default;
};

// How many tasks a block makes: one at least, a lesson's whole at most.
inline constexpr Range CountLimits{1, drill::MaxTaskCount};

// The least and the greatest a range may be set to.
inline constexpr Range DenominatorLimits{2, 100};
inline constexpr Range WholeLimits{1, 100};
inline constexpr Range NumberLimits{1, 10000};

// A block's ranges, in the order a lesson file writes them.
enum class RangeField { Denominators, Wholes, Numbers };
inline constexpr std::array<RangeField, 3> AllRanges{RangeField::Denominators, RangeField::Wholes, RangeField::Numbers};
// The key a lesson file writes: "denominators".
std::string_view keyOf(RangeField range);
// What it holds, as the teacher reads it: «знаменатели», «целые части», «числа».
std::string_view nameOf(RangeField range);
// Its limits: DenominatorLimits, WholeLimits, NumberLimits.
Range limitsOf(RangeField range);
// Whether the kind draws from that range; a block of another kind has no such field.
bool uses(Kind kind, RangeField range);
// The ranges the kind draws from, in AllRanges' order.
std::vector<RangeField> rangesOf(Kind kind);

struct Block {
    Kind kind = Kind::ToMixed;
    int count = 1;
    // The denominator of the fraction the task shows (for reduce, of the
    // fraction to reduce), the whole part of a mixed number, and the number a
    // part is taken of.
    Range denominators{2, 12};
    Range wholes{1, 5};
    Range numbers{10, 100};
    Pairs pairs = Pairs::Any;
    // The teacher's wording, with {} where the kind's numbers go (placeholders()
    // of them); empty for the program's own.
    std::string question;
    // Fixed: every start and every pupil gets the same tasks.
    std::optional<std::uint64_t> seed;
    // Which of the range keys the file wrote, so that writing it back keeps
    // the defaults unwritten.
    bool denominatorsWritten = false, wholesWritten = false, numbersWritten = false;
    bool operator==(const Block&) const = default;
};

// A block of that kind with that kind's own default ranges.
Block defaultBlock(Kind kind);

// The block's range of that field, and whether the file wrote it.
Range rangeOf(const Block& block, RangeField range);
bool writtenOf(const Block& block, RangeField range);
// The range set, as a file writes it (written) or as the kind's default (not).
void setRange(Block& block, RangeField range, Range value, bool written = true);

// The block made another kind: its count, question and seed kept, and each
// range the file wrote kept where the new kind draws from it; every other
// field the new kind's own. Made its own kind, the block is left as it is.
Block withKind(const Block& block, Kind kind);

// How many {} the teacher's question has for this kind, and what each stands for.
int placeholders(Kind kind);
std::string_view placeholderNames(Kind kind); // «дробь», «дробь и число» …
// The number of {} in a text.
int placeholdersIn(std::string_view question);

} // namespace fd::generate
