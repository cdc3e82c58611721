/*
 * Keeps what is fixed about each kind, range and pairs choice in constexpr tables and answers most
 * questions by looking there. Kinds are found by search, while ranges and pairs are indexed by
 * their enum value, so the row order of those two tables matters. Access to a block's ranges goes
 * through fieldsOf, which withKind relies on, by way of the small accessors, to carry ranges from
 * one kind to another. Ranges are stored as given: limitsOf only reports the limits, and checking
 * against them is left to the caller.
 */
#include "block.h"

#include <stdexcept>
#include <tuple>

namespace fd::generate {
namespace {

// One row of the kinds table. The views point at string literals, so what the lookups return stays
// valid for the whole run.
struct KindInfo {
    Kind kind;
    std::string_view key;
    std::string_view title;
    std::string_view question; // {} where the numbers go
    std::string_view placeholderNames;
    // Indexed by RangeField's value: {true, false, true} means denominators and numbers, but no
    // wholes.
    std::array<bool, AllRanges.size()> ranges; // which it draws from, in AllRanges' order
    // Only denominators have a default for each kind; wholes and numbers start from Block's own
    // initialisers.
    Range defaultDenominators;
};

// U+2212, the minus sign, and U+00A0 before it so that an expression is not broken at its sign.
constexpr std::array<KindInfo, 8> Kinds{{
    {Kind::ProperImproper,
     "proper_improper",
     "определить вид дроби",
     "Какой является дробь {}?",
     "дробь",
     {true, false, false},
     {2, 12}},
    {Kind::Compare, "compare", "сравнить дроби", "Сравните дроби {} и {}", "две дроби", {true, false, false}, {2, 12}},
    {Kind::ToMixed,
     "to_mixed",
     "выделить целую часть",
     "Выделите целую часть: {}",
     "неправильная дробь",
     {true, true, false},
     {2, 12}},
    {Kind::ToImproper,
     "to_improper",
     "записать в виде неправильной дроби",
     "Запишите в виде неправильной дроби: {}",
     "смешанное число",
     {true, true, false},
     {2, 12}},
    {Kind::Reduce,
     "reduce",
     "сократить дробь",
     "Сократите дробь {} до несократимой",
     "дробь",
     {true, false, false},
     {4, 30}},
    {Kind::AddLike,
     "add_like",
     "сложить дроби с одинаковыми знаменателями",
     "Вычислите: {}\u00a0+ {}",
     "две дроби",
     {true, false, false},
     {3, 12}},
    {Kind::SubtractLike,
     "subtract_like",
     "вычесть дроби с одинаковыми знаменателями",
     "Вычислите: {}\u00a0\u2212 {}",
     "две дроби",
     {true, false, false},
     {3, 12}},
    {Kind::PartOfNumber,
     "part_of_number",
     "найти дробь от числа",
     "Найдите {} от {}",
     "дробь и число",
     {true, false, true},
     {2, 12}},
}};

// Throws for a value with no row, so callers always get a real one. The search makes row order
// free for lookups, but allKinds gives the kinds out in that order.
const KindInfo& info(Kind kind)
{
    for (const KindInfo& k : Kinds)
        if (k.kind == kind)
            return k;
    throw std::invalid_argument("no such kind");
}

// In AllRanges' order.
struct RangeInfo {
    std::string_view key;
    std::string_view name;
    Range limits;
};

// Sized by AllRanges: a range added there without a row here would still compile, with an empty
// key and limits of 0 to 0.
constexpr std::array<RangeInfo, AllRanges.size()> Ranges{{
    {"denominators", "знаменатели", DenominatorLimits},
    {"wholes", "целые части", WholeLimits},
    {"numbers", "числа", NumberLimits},
}};

const RangeInfo& info(RangeField range) { return Ranges[std::size_t(range)]; }

// In the enum's order.
struct PairsInfo {
    std::string_view key;
    std::string_view title;
};

// Pairs values index this directly, so a choice added or moved in the enum needs the same change
// here.
constexpr std::array<PairsInfo, 4> PairsTable{{
    {"any", "вперемешку"},
    {"same_denominator", "с одинаковыми знаменателями"},
    {"same_numerator", "с одинаковыми числителями"},
    {"different", "с разными числителями и знаменателями"},
}};

const PairsInfo& info(Pairs pairs) { return PairsTable[std::size_t(pairs)]; }

// The block's own member for that range and its mark of being written, as references.
template <typename B>
auto fieldsOf(B& block, RangeField range)
{
    // B is Block or const Block, so one function serves both reading and writing; std::tie keeps
    // the members' constness. Denominators leaves the switch for the last return, which gives
    // every path a result.
    switch (range) {
    case RangeField::Wholes: return std::tie(block.wholes, block.wholesWritten);
    case RangeField::Numbers: return std::tie(block.numbers, block.numbersWritten);
    case RangeField::Denominators: break;
    }
    return std::tie(block.denominators, block.denominatorsWritten);
}

} // namespace

std::vector<Kind> allKinds()
{
    std::vector<Kind> out;
    for (const KindInfo& k : Kinds)
        out.push_back(k.kind);
    return out;
}

std::string_view keyOf(Kind kind) { return info(kind).key; }
std::string_view titleOf(Kind kind) { return info(kind).title; }
std::string_view defaultQuestion(Kind kind) { return info(kind).question; }
std::string_view placeholderNames(Kind kind) { return info(kind).placeholderNames; }

// The match is exact, case included; an unknown key gives nullopt rather than an exception.
std::optional<Kind> kindOf(std::string_view key)
{
    for (const KindInfo& k : Kinds)
        if (k.key == key)
            return k.kind;
    return std::nullopt;
}

std::vector<Pairs> allPairs() { return {Pairs::Any, Pairs::SameDenominator, Pairs::SameNumerator, Pairs::Different}; }

std::string_view keyOf(Pairs pairs) { return info(pairs).key; }
std::string_view titleOf(Pairs pairs) { return info(pairs).title; }

std::optional<Pairs> pairsOf(std::string_view key)
{
    for (const Pairs p : allPairs())
        if (keyOf(p) == key)
            return p;
    return std::nullopt;
}

bool hasPairs(Kind kind) { return kind == Kind::Compare; }

std::string_view keyOf(RangeField range) { return info(range).key; }
std::string_view nameOf(RangeField range) { return info(range).name; }
Range limitsOf(RangeField range) { return info(range).limits; }
bool uses(Kind kind, RangeField range) { return info(kind).ranges[std::size_t(range)]; }

std::vector<RangeField> rangesOf(Kind kind)
{
    std::vector<RangeField> out;
    for (const RangeField r : AllRanges)
        if (uses(kind, r))
            out.push_back(r);
    return out;
}

// All the written marks stay false, so these ranges count as defaults and withKind will not carry
// them over.
Block defaultBlock(Kind kind)
{
    Block b;
    b.kind = kind;
    b.denominators = info(kind).defaultDenominators;
    return b;
}

Range rangeOf(const Block& block, RangeField range) { return std::get<0>(fieldsOf(block, range)); }
bool writtenOf(const Block& block, RangeField range) { return std::get<1>(fieldsOf(block, range)); }

void setRange(Block& block, RangeField range, Range value, bool written)
{
    // Assigning to the temporary tuple writes through its references into the block, the range and
    // its mark together.
    fieldsOf(block, range) = std::tuple(value, written);
}

Block withKind(const Block& block, Kind kind)
{
    // Without this early return a compare block remade as compare would lose its pairs choice, and
    // unwritten ranges would go back to their defaults.
    if (kind == block.kind)
        return block;
    Block next = defaultBlock(kind);
    next.count = block.count;
    next.question = block.question;
    next.seed = block.seed;
    // A reduce block with denominators written as 5 to 20 keeps them when it becomes to_mixed;
    // unwritten, they would turn from 4 to 30 into 2 to 12. A range the new kind does not draw
    // from is dropped, and changing back does not restore it.
    for (const RangeField r : rangesOf(kind))
        if (writtenOf(block, r))
            setRange(next, r, rangeOf(block, r));
    return next;
}

// Counted from the kind's own question, so the number follows the table: 2 for compare, 1 for
// reduce.
int placeholders(Kind kind) { return placeholdersIn(defaultQuestion(kind)); }

int placeholdersIn(std::string_view question)
{
    int n = 0;
    // The search resumes after both braces, so "{}{}" counts as 2, while "{3/4}" counts as none.
    for (std::size_t i = question.find("{}"); i != std::string_view::npos; i = question.find("{}", i + 2))
        ++n;
    return n;
}

} // namespace fd::generate
