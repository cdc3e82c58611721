// Generated tasks, checked against an exact rational reference of their own:
// the numbers are read back from the markup the pupil sees and the answers are
// worked out here again, sharing nothing with the generator but the markup.
#include "generate.h"
#include "words.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fd::generate {
namespace {

using ::testing::UnorderedElementsAreArray;

// Under the sanitizers a tenth of the tasks (they run every test some ten times slower);
// the dev build draws the full hundred thousand of every kind.
#ifndef FD_GENERATED_TASKS
#define FD_GENERATED_TASKS 100000
#endif
constexpr int TasksPerKind = FD_GENERATED_TASKS;

// A number as the markup writes it: 7, {3/4} or 2{1/3}.
struct Written {
    long long whole = 0, num = 0, den = 1;
    bool fraction = false;
    bool mixed() const { return fraction && whole > 0; }
};

// Exact value as a pair, numerator over denominator, in lowest terms.
std::pair<long long, long long> valueOf(const Written& w)
{
    const long long n = w.whole * w.den + w.num, d = w.den;
    const long long g = std::gcd(n, d);
    return {n / g, d / g};
}

std::optional<Written> parseNumber(const std::string& s)
{
    static const std::regex whole(R"(^(\d+)$)"), frac(R"(^(\d*)\{(\d+)/(\d+)\}$)");
    std::smatch m;
    if (std::regex_match(s, m, whole))
        return Written{std::stoll(m[1]), 0, 1, false};
    if (std::regex_match(s, m, frac))
        return Written{m[1].length() ? std::stoll(m[1]) : 0, std::stoll(m[2]), std::stoll(m[3]), true};
    return std::nullopt;
}

// The numbers of a question, in the order they stand.
std::vector<Written> numbersIn(const std::string& question)
{
    static const std::regex number(R"((\d*)\{(\d+)/(\d+)\}|(\d+))");
    std::vector<Written> out;
    for (auto it = std::sregex_iterator(question.begin(), question.end(), number); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[4].matched)
            out.push_back({std::stoll(m[4]), 0, 1, false});
        else
            out.push_back({m[1].length() ? std::stoll(m[1]) : 0, std::stoll(m[2]), std::stoll(m[3]), true});
    }
    return out;
}

bool within(long long v, Range r) { return v >= r.low && v <= r.high; }

// What a pupil hears must be words: no digit, no slash, no sign read out as a symbol.
bool spokenInWords(const std::string& s)
{
    for (const std::string_view bad : {"/", "<", ">", "=", "+", "\u2212", "{", "}"})
        if (s.find(bad) != std::string::npos)
            return false;
    return std::none_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every rule one generated task must keep; the failures in words.
std::vector<std::string> faultsOf(const drill::Task& t, const Block& b)
{
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) { faults.push_back(what); };
    const std::size_t count = t.options.size();
    const std::size_t want = b.kind == Kind::ProperImproper ? 2 : b.kind == Kind::Compare ? 3 : 4;
    if (count != want)
        return {"options: " + std::to_string(count)};
    if (t.answer < 1 || std::size_t(t.answer) > count)
        return {"answer out of the options"};
    if (t.kind != keyOf(b.kind))
        fault("kind " + t.kind);
    if (std::set<std::string>(t.options.begin(), t.options.end()).size() != count)
        fault("two options alike");
    if (t.mistakes.size() != count || t.spokenOptions.size() != count)
        return {"mistakes or spoken options not one per option"};
    for (std::size_t i = 0; i < count; ++i) {
        if (t.mistakes[i].empty() != (int(i) + 1 == t.answer))
            fault("a mistake's key where it does not belong, or none where it does");
        else if (!t.mistakes[i].empty() && !mistake::byKey(t.mistakes[i]))
            fault("a mistake with no row in the table: " + t.mistakes[i]);
    }
    // Each wrong option's hint is its mistake's, heard in words; the right option has none.
    if (t.hints.size() != count || t.spokenHints.size() != count)
        return {"hints not one per option"};
    for (std::size_t i = 0; i < count; ++i) {
        const mistake::Row* row = mistake::byKey(t.mistakes[i]);
        if (t.hints[i] != (row ? row->hint : std::string_view()))
            fault("option " + std::to_string(i + 1) + " has another hint than its mistake's: " + t.hints[i]);
        if (t.spokenHints[i] != (row ? row->heard() : std::string_view()) || !spokenInWords(t.spokenHints[i]))
            fault("spoken hint: " + t.spokenHints[i]);
    }
    if (!spokenInWords(t.spokenQuestion))
        fault("spoken: " + t.spokenQuestion);
    for (const std::string& s : t.spokenOptions)
        if (!spokenInWords(s))
            fault("spoken: " + s);

    const std::vector<Written> q = numbersIn(t.question);
    const std::string& right = t.options[std::size_t(t.answer - 1)];
    std::vector<Written> options;
    if (b.kind != Kind::ProperImproper && b.kind != Kind::Compare) {
        for (const std::string& o : t.options) {
            const auto w = parseNumber(o);
            if (!w)
                return {"option not a number: " + o};
            if (w->fraction && (w->num < 1 || w->den < 2))
                fault("no 0/5 or 1/1 option: " + o);
            options.push_back(*w);
        }
        // Wrong options differ in value, and from each other; reduce asks for a form.
        std::set<std::pair<long long, long long>> values;
        for (const Written& w : options)
            values.insert(valueOf(w));
        if (b.kind != Kind::Reduce && values.size() != count)
            fault("two options of one value");
    }
    const auto wrongValues = [&](std::pair<long long, long long> exact) {
        for (std::size_t i = 0; i < count; ++i)
            if (int(i) + 1 != t.answer && valueOf(options[i]) == exact)
                fault("a wrong option is right: " + t.options[i]);
    };

    switch (b.kind) {
    case Kind::ProperImproper: {
        if (q.size() != 1 || !q[0].fraction)
            return {"question: " + t.question};
        const Written f = q[0];
        if (!within(f.den, b.denominators) || f.num < 1)
            fault("out of range: " + t.question);
        if (!(t.options == std::vector<std::string>{"правильной", "неправильной"} ||
              t.options == std::vector<std::string>{"неправильной", "правильной"}))
            fault("options");
        if (right != (f.num < f.den ? "правильной" : "неправильной"))
            fault("wrong answer");
        break;
    }
    case Kind::Compare: {
        if (q.size() != 2 || !q[0].fraction || !q[1].fraction)
            return {"question: " + t.question};
        const Written a = q[0], c = q[1];
        for (const Written& f : {a, c})
            if (!within(f.den, b.denominators) || f.num < 1 || f.num >= f.den)
                fault("not a proper fraction in range: " + t.question);
        const long long l = a.num * c.den, r = c.num * a.den;
        const std::string sign = l > r ? ">" : l < r ? "<" : "=";
        if (right != sign)
            fault("wrong answer");
        if (sign == "=" && a.num == c.num && a.den == c.den)
            fault("one fraction twice");
        if (b.pairs == Pairs::SameDenominator && a.den != c.den)
            fault("denominators differ");
        if (b.pairs == Pairs::SameNumerator && a.num != c.num)
            fault("numerators differ");
        if (b.pairs == Pairs::Different && (a.den == c.den || a.num == c.num))
            fault("numerator or denominator shared");
        std::vector<std::string> sorted = t.options;
        std::sort(sorted.begin(), sorted.end());
        if (sorted != std::vector<std::string>{"<", "=", ">"})
            fault("options");
        break;
    }
    case Kind::ToMixed: {
        if (q.size() != 1 || !q[0].fraction || q[0].whole)
            return {"question: " + t.question};
        const Written f = q[0];
        if (!within(f.den, b.denominators) || f.num <= f.den || f.num % f.den == 0 || !within(f.num / f.den, b.wholes))
            fault("out of range or not improper: " + t.question);
        const Written r = options[std::size_t(t.answer - 1)];
        if (!r.mixed() || r.whole != f.num / f.den || r.num != f.num % f.den || r.den != f.den)
            fault("wrong answer " + right);
        for (const Written& o : options)
            if (!o.mixed() || o.num >= o.den)
                fault("not a mixed number: " + t.question);
        wrongValues(valueOf(f));
        break;
    }
    case Kind::ToImproper: {
        if (q.size() != 1 || !q[0].mixed())
            return {"question: " + t.question};
        const Written m = q[0];
        if (!within(m.den, b.denominators) || !within(m.whole, b.wholes) || m.num >= m.den)
            fault("out of range: " + t.question);
        const Written r = options[std::size_t(t.answer - 1)];
        if (r.whole || r.num != m.whole * m.den + m.num || r.den != m.den)
            fault("wrong answer " + right);
        wrongValues(valueOf(m));
        break;
    }
    case Kind::Reduce: {
        if (q.size() != 1 || !q[0].fraction || q[0].whole)
            return {"question: " + t.question};
        const Written f = q[0];
        if (!within(f.den, b.denominators) || f.num >= f.den || std::gcd(f.num, f.den) == 1)
            fault("out of range or already irreducible: " + t.question);
        const auto lowest = valueOf(f);
        for (std::size_t i = 0; i < count; ++i) {
            const Written o = options[i];
            const bool isRight = !o.whole && o.num == lowest.first && o.den == lowest.second;
            if (isRight != (int(i) + 1 == t.answer))
                fault("right and wrong mixed up: " + t.options[i]);
        }
        break;
    }
    case Kind::AddLike:
    case Kind::SubtractLike: {
        if (q.size() != 2 || !q[0].fraction || !q[1].fraction || q[0].den != q[1].den)
            return {"question: " + t.question};
        const long long den = q[0].den;
        if (!within(den, b.denominators))
            fault("out of range: " + t.question);
        const long long n = b.kind == Kind::AddLike ? q[0].num + q[1].num : q[0].num - q[1].num;
        if (n < 1)
            fault("a difference of zero or less: " + t.question);
        const Written r = options[std::size_t(t.answer - 1)];
        const long long g = std::gcd(n, den);
        if (valueOf(r) != std::pair(n / g, den / g))
            fault("wrong answer " + right);
        // Written as the textbook asks: over the same denominator, the whole part taken out.
        if (r.den != den || r.whole != n / den || r.num != n % den)
            fault("the right answer in another form: " + right);
        for (const Written& o : options)
            if (o.num >= o.den)
                fault("an option over 1 with no whole part taken out: " + t.question);
        wrongValues({n / g, den / g});
        break;
    }
    case Kind::PartOfNumber: {
        if (q.size() != 2 || !q[0].fraction || q[1].fraction)
            return {"question: " + t.question};
        const Written f = q[0];
        const long long n = q[1].whole;
        if (!within(f.den, b.denominators) || !within(n, b.numbers) || f.num >= f.den)
            fault("out of range: " + t.question);
        if (n * f.num % f.den != 0)
            fault("not a whole answer: " + t.question);
        const Written r = options[std::size_t(t.answer - 1)];
        if (r.fraction || r.whole != n * f.num / f.den)
            fault("wrong answer " + right);
        wrongValues({n * f.num / f.den, 1});
        break;
    }
    }
    return faults;
}

Block widest(Kind kind)
{
    Block b = defaultBlock(kind);
    b.denominators = DenominatorLimits;
    b.wholes = WholeLimits;
    b.numbers = NumberLimits;
    return b;
}

std::string kindName(const ::testing::TestParamInfo<Kind>& info) { return std::string(keyOf(info.param)); }

class EveryKind : public ::testing::TestWithParam<Kind> {};

// Half the tasks over the usual ranges, half over the widest a lesson may set:
// every one right where it says so and wrong elsewhere, in its ranges, with
// distinct options, named mistakes and words for the ear; the right option at
// every place equally often (chi-square at a fixed seed).
TEST_P(EveryKind, HundredThousandTasksKeepEveryRule)
{
    for (Block b : {defaultBlock(GetParam()), widest(GetParam())}) {
        b.count = drill::MaxTaskCount;
        SCOPED_TRACE("denominators up to " + std::to_string(b.denominators.high));
        std::map<int, int> places;
        int tasks = 0, failures = 0;
        for (std::uint64_t seed = 1; tasks < TasksPerKind / 2; ++seed) {
            const std::vector<drill::Task> drawn = generate::tasks(b, seed);
            ASSERT_EQ(int(drawn.size()), b.count);
            std::set<std::string> questions;
            for (const drill::Task& t : drawn) {
                ++tasks;
                ++places[t.answer];
                questions.insert(t.question);
                for (const std::string& f : faultsOf(t, b))
                    if (++failures <= 10)
                        ADD_FAILURE() << f << "\n  in «" << t.question << "» seed " << seed;
            }
            EXPECT_EQ(int(questions.size()), b.count) << "a block's tasks all differ";
        }
        EXPECT_EQ(failures, 0);
        const int k = GetParam() == Kind::ProperImproper ? 2 : GetParam() == Kind::Compare ? 3 : 4;
        ASSERT_EQ(int(places.size()), k);
        double chi = 0;
        for (const auto& [place, n] : places) {
            const double expected = double(tasks) / k;
            chi += (n - expected) * (n - expected) / expected;
        }
        // The 99.9th percentiles of chi-square with 1, 2 and 3 degrees of freedom.
        const double limit = std::array{10.83, 13.82, 16.27}[std::size_t(k - 2)];
        EXPECT_LT(chi, limit) << "the right option's place is not uniform";
    }
}

// One seed, one set of tasks; another seed, others; a block's own seed wins.
TEST_P(EveryKind, TheSameSeedGivesTheSameTasks)
{
    Block b = defaultBlock(GetParam());
    b.count = 10;
    const auto text = [](const std::vector<drill::Task>& tasks) {
        std::vector<std::string> out;
        for (const drill::Task& t : tasks) {
            std::string line = t.question + " |" + std::to_string(t.answer);
            for (std::size_t i = 0; i < t.options.size(); ++i)
                line += " " + t.options[i] + " (" + t.mistakes[i] + ")";
            out.push_back(line);
        }
        return out;
    };
    EXPECT_EQ(text(tasks(b, 42)), text(tasks(b, 42)));
    EXPECT_NE(text(tasks(b, 42)), text(tasks(b, 43)));
    b.seed = 17;
    EXPECT_EQ(text(tasks(b, 1)), text(tasks(b, 2)));
}

INSTANTIATE_TEST_SUITE_P(Generated, EveryKind, ::testing::ValuesIn(allKinds()), kindName);

// The engine's output is fixed by the standard and mapped to a range by our own
// rule, so a seed gives these tasks with every standard library (GCC's here,
// mingw-w64's for Windows).
TEST(Seed, GivesTheSameTasksOnEveryStandardLibrary)
{
    Block b = defaultBlock(Kind::ToMixed);
    b.count = 3;
    std::vector<std::string> drawn;
    for (const drill::Task& t : tasks(b, 7))
        drawn.push_back(t.question + " " + std::to_string(t.answer));
    EXPECT_EQ(drawn, (std::vector<std::string>{"Выделите целую часть: {3/2} 1", "Выделите целую часть: {14/3} 2",
                                               "Выделите целую часть: {21/4} 2"}));
}

// A wrong option of given numbers and the mistake that gives it.
struct Wrong {
    std::string option;
    std::string_view mistake;
    bool operator==(const Wrong&) const = default;
};

void PrintTo(const Wrong& w, std::ostream* os) { *os << w.option << " (" << w.mistake << ")"; }

struct KnownMistakes {
    const char* name;
    Kind kind;
    std::vector<long long> numbers;
    std::string right;
    std::vector<Wrong> wrong;
};

class Mistakes : public ::testing::TestWithParam<KnownMistakes> {};

// The wrong options a teacher expects for these numbers, written out by hand.
TEST_P(Mistakes, AreThePupilsOwn)
{
    const KnownMistakes& c = GetParam();
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        const std::optional<drill::Task> t = taskOf(c.kind, c.numbers, seed);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->options[std::size_t(t->answer - 1)], c.right);
        std::vector<Wrong> wrong;
        for (std::size_t i = 0; i < t->options.size(); ++i)
            if (int(i) + 1 != t->answer)
                wrong.push_back({t->options[i], t->mistakes[i]});
        EXPECT_THAT(wrong, UnorderedElementsAreArray(c.wrong));
    }
}

namespace m = mistake;
INSTANTIATE_TEST_SUITE_P(
    Table, Mistakes,
    ::testing::Values(
        KnownMistakes{
            "ProperFraction", Kind::ProperImproper, {3, 5}, "правильной", {{"неправильной", m::ProperForImproper.key}}},
        KnownMistakes{
            "EqualParts", Kind::ProperImproper, {5, 5}, "неправильной", {{"правильной", m::EqualPartsProper.key}}},
        KnownMistakes{"SameNumerator",
                      Kind::Compare,
                      {1, 3, 1, 2},
                      "<",
                      {{"=", m::NumeratorsOnly.key}, {">", m::DenominatorsOnly.key}}},
        KnownMistakes{"SameDenominator",
                      Kind::Compare,
                      {3, 7, 5, 7},
                      "<",
                      {{"=", m::DenominatorsOnly.key}, {">", m::SignsSwapped.key}}},
        KnownMistakes{"NeitherShared",
                      Kind::Compare,
                      {3, 4, 2, 3},
                      ">",
                      {{"<", m::SignsSwapped.key}, {"=", m::TakenAsEqual.key}}},
        KnownMistakes{"EqualOnPurpose",
                      Kind::Compare,
                      {2, 4, 1, 2},
                      "=",
                      {{">", m::NumeratorsOnly.key}, {"<", m::NoCommonDenominator.key}}},
        KnownMistakes{"SeventeenFifths",
                      Kind::ToMixed,
                      {17, 5},
                      "3{2/5}",
                      {{"2{3/5}", m::WholeAndRemainderSwapped.key},
                       {"3{2/17}", m::RemainderOverNumerator.key},
                       {"4{2/5}", m::WholeOffByOne.key}}},
        // 1 1/2 swapped is itself, and 2/2 no remainder: the next mistakes, then a near value.
        KnownMistakes{
            "ThreeHalves",
            Kind::ToMixed,
            {3, 2},
            "1{1/2}",
            {{"1{1/3}", m::RemainderOverNumerator.key}, {"2{1/2}", m::WholeOffByOne.key}, {"3{1/2}", m::Slip.key}}},
        KnownMistakes{"ThreeAndTwoFifths",
                      Kind::ToImproper,
                      {3, 2, 5},
                      "{17/5}",
                      {{"{5/5}", m::WholePlusNumerator.key},
                       {"{11/5}", m::WholeTimesNumerator.key},
                       {"{17/3}", m::WholeAsDenominator.key}}},
        // A denominator of 1 is no option; 1·1+2 over 2 is the right one: the next mistake, then near values.
        KnownMistakes{"OneAndAHalf",
                      Kind::ToImproper,
                      {1, 1, 2},
                      "{3/2}",
                      {{"{2/2}", m::WholePlusNumerator.key}, {"{4/2}", m::Slip.key}, {"{5/2}", m::Slip.key}}},
        KnownMistakes{"TwelveEighteenths",
                      Kind::Reduce,
                      {12, 18},
                      "{2/3}",
                      {{"{6/9}", m::ReducedHalfWay.key},
                       {"{4/6}", m::ReducedHalfWay.key},
                       {"{2/9}", m::DividedByDifferentNumbers.key}}},
        KnownMistakes{
            "SixNinths",
            Kind::Reduce,
            {6, 9},
            "{2/3}",
            {{"{2/9}", m::NumeratorOnlyDivided.key}, {"{6/3}", m::DenominatorOnlyDivided.key}, {"{3/3}", m::Slip.key}}},
        KnownMistakes{"TwoSeventhsAndThree",
                      Kind::AddLike,
                      {2, 3, 7},
                      "{5/7}",
                      {{"{5/14}", m::DenominatorsAdded.key},
                       {"{6/7}", m::NumeratorsMultiplied.key},
                       {"{5/49}", m::DenominatorsMultiplied.key}}},
        // 2·2 = 2+2: multiplying the numerators gives the right sum, so a near value stands in.
        KnownMistakes{
            "TwoSeventhsTwice",
            Kind::AddLike,
            {2, 2, 7},
            "{4/7}",
            {{"{4/14}", m::DenominatorsAdded.key}, {"{4/49}", m::DenominatorsMultiplied.key}, {"{5/7}", m::Slip.key}}},
        // Over 1: the sum with its whole part taken out, and so every option over 1.
        KnownMistakes{"FiveSeventhsAndFour",
                      Kind::AddLike,
                      {5, 4, 7},
                      "1{2/7}",
                      {{"{9/14}", m::DenominatorsAdded.key},
                       {"2{6/7}", m::NumeratorsMultiplied.key},
                       {"{9/49}", m::DenominatorsMultiplied.key}}},
        KnownMistakes{"FiveSeventhsLessThree",
                      Kind::SubtractLike,
                      {5, 3, 7},
                      "{2/7}",
                      {{"1{1/7}", m::AddedForSubtracted.key},
                       {"{2/14}", m::DenominatorsAdded.key},
                       {"{2/49}", m::DenominatorsMultiplied.key}}},
        // 20:3 is no whole number, and what is left (5) is one quarter again.
        KnownMistakes{"ThreeQuartersOfTwenty",
                      Kind::PartOfNumber,
                      {3, 4, 20},
                      "15",
                      {{"5", m::OnePartOnly.key}, {"60", m::NotDivided.key}, {"16", m::Slip.key}}},
        KnownMistakes{"TwoThirdsOfTwelve",
                      Kind::PartOfNumber,
                      {2, 3, 12},
                      "8",
                      {{"4", m::OnePartOnly.key}, {"18", m::DividedByNumerator.key}, {"24", m::NotDivided.key}}}),
    [](const ::testing::TestParamInfo<KnownMistakes>& info) { return std::string(info.param.name); });

// The other way round: every row of the table is a mistake some kind gives,
// so none is left behind when the generator stops making it.
TEST(MistakeTable, EveryRowIsAMistakeTheGeneratorMakes)
{
    std::set<std::string> made;
    for (const Kind kind : allKinds())
        for (Block b : {defaultBlock(kind), widest(kind)}) {
            b.count = drill::MaxTaskCount;
            for (std::uint64_t seed = 1; seed <= 60; ++seed)
                for (const drill::Task& t : tasks(b, seed))
                    made.insert(t.mistakes.begin(), t.mistakes.end());
        }
    made.erase("");
    std::set<std::string> rows;
    for (const mistake::Row& row : mistake::All)
        rows.insert(std::string(row.key));
    EXPECT_EQ(made, rows);
}

// Every mistake has its hint for the pupil: one sentence, which says what is
// true rather than that someone erred, and which the ear hears in words: the
// hint as written, where it reads as it is written, else its spoken form.
TEST(MistakeTable, EveryRowHasAHintHeardInWords)
{
    for (const mistake::Row& row : mistake::All) {
        SCOPED_TRACE(std::string(row.key));
        const std::string hint(row.hint);
        ASSERT_FALSE(hint.empty());
        EXPECT_EQ(hint.back(), '.') << hint;
        EXPECT_EQ(std::count_if(hint.begin(), hint.end(), [](char c) { return c == '.' || c == '!' || c == '?'; }), 1)
            << "one sentence: " << hint;
        EXPECT_EQ(hint.find("ошиб"), std::string::npos) << hint;
        const std::string heard(row.heard());
        EXPECT_TRUE(spokenInWords(heard)) << heard;
        if (row.spokenHint.empty())
            EXPECT_EQ(words::spokenMarkup(hint), hint) << "read otherwise than written: give it its spoken form";
        else
            EXPECT_EQ(words::spokenMarkup(heard), heard) << "the spoken form in words";
    }
}

struct Heard {
    const char* name;
    Kind kind;
    std::vector<long long> numbers;
    std::string question, right; // as a teacher reads them
};

class Spoken : public ::testing::TestWithParam<Heard> {};

// The program's own wording read aloud by the spoken rules, in the cases
// they govern: «от двадцати», «найдите одну третью», «три целых две пятых».
TEST_P(Spoken, ReadsTheTaskAsATeacherDoes)
{
    const Heard& h = GetParam();
    const std::optional<drill::Task> t = taskOf(h.kind, h.numbers, 1);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->spokenQuestion, h.question);
    EXPECT_EQ(t->spokenOptions[std::size_t(t->answer - 1)], h.right);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Spoken,
    ::testing::Values(
        Heard{"ProperImproper", Kind::ProperImproper, {7, 5}, "Какой является дробь семь пятых?", "неправильной"},
        Heard{"Compare", Kind::Compare, {3, 4, 2, 3}, "Сравните дроби три четвёртых и две третьих", "больше"},
        Heard{"CompareEqual", Kind::Compare, {2, 4, 1, 2}, "Сравните дроби две четвёртых и одну вторую", "равно"},
        Heard{"ToMixed", Kind::ToMixed, {17, 5}, "Выделите целую часть: семнадцать пятых", "три целых две пятых"},
        Heard{"ToImproper",
              Kind::ToImproper,
              {3, 2, 5},
              "Запишите в виде неправильной дроби: три целых две пятых",
              "семнадцать пятых"},
        Heard{"Reduce",
              Kind::Reduce,
              {12, 18},
              "Сократите дробь двенадцать восемнадцатых до несократимой",
              "две третьих"},
        Heard{"AddLike", Kind::AddLike, {2, 3, 7}, "Вычислите: две седьмых плюс три седьмых", "пять седьмых"},
        Heard{"AddLikeOverOne",
              Kind::AddLike,
              {5, 4, 7},
              "Вычислите: пять седьмых плюс четыре седьмых",
              "одна целая две седьмых"},
        Heard{
            "SubtractLike", Kind::SubtractLike, {5, 3, 7}, "Вычислите: пять седьмых минус три седьмых", "две седьмых"},
        Heard{"PartOfNumber", Kind::PartOfNumber, {3, 4, 20}, "Найдите три четвёртых от двадцати", "пятнадцать"},
        Heard{"PartOfTwentyOne", Kind::PartOfNumber, {1, 3, 21}, "Найдите одну третью от двадцати одного", "семь"}),
    [](const ::testing::TestParamInfo<Heard>& info) { return std::string(info.param.name); });

// Numbers that make no task of the kind are refused, never turned into a bad one.
TEST(TaskOf, RefusesNumbersThatMakeNoTask)
{
    EXPECT_FALSE(taskOf(Kind::Reduce, {2, 3}, 1)) << "already irreducible";
    EXPECT_FALSE(taskOf(Kind::ToMixed, {10, 5}, 1)) << "a whole number";
    EXPECT_FALSE(taskOf(Kind::PartOfNumber, {1, 3, 20}, 1)) << "no whole answer";
    EXPECT_FALSE(taskOf(Kind::SubtractLike, {2, 3, 7}, 1)) << "below zero";
    EXPECT_FALSE(taskOf(Kind::Compare, {1, 2}, 1)) << "two numbers of four";
    EXPECT_FALSE(taskOf(Kind::ProperImproper, {0, 5}, 1));
}

// Where the ranges hold fewer tasks than asked, the block says how many it
// can give and gives those, all different.
TEST(DistinctTasks, CountsWhatTheRangesAllow)
{
    Block b = defaultBlock(Kind::ToMixed);
    b.denominators = {5, 5};
    b.wholes = {3, 3};
    EXPECT_EQ(distinctTasks(b), 4); // 16/5, 17/5, 18/5, 19/5
    b.count = 10;
    EXPECT_EQ(tasks(b, 9).size(), 4u);
    Block r = defaultBlock(Kind::Reduce);
    r.denominators = {2, 3};
    EXPECT_EQ(distinctTasks(r), 0) << "no reducible proper fraction over 2 or 3";
    Block s = defaultBlock(Kind::Compare);
    s.pairs = Pairs::SameDenominator;
    s.denominators = {3, 3};
    EXPECT_EQ(distinctTasks(s), 2); // 1/3 and 2/3, either way round
}

// The rules of a block's fields, as the reader checks a file's block and the
// editor's form shows and edits one: which ranges and fields each kind has.
struct KindFields {
    Kind kind;
    bool denominators, wholes, numbers, pairs;
};

const KindFields kKindFields[] = {
    {Kind::ProperImproper, true, false, false, false}, {Kind::Compare, true, false, false, true},
    {Kind::ToMixed, true, true, false, false},         {Kind::ToImproper, true, true, false, false},
    {Kind::Reduce, true, false, false, false},         {Kind::AddLike, true, false, false, false},
    {Kind::SubtractLike, true, false, false, false},   {Kind::PartOfNumber, true, false, true, false},
};

class BlockFields : public ::testing::TestWithParam<KindFields> {};

TEST_P(BlockFields, AreTheKindsOwnAndSurviveAChangeOfKindWhereItHasThem)
{
    const KindFields& c = GetParam();
    const std::array<bool, 3> used{c.denominators, c.wholes, c.numbers};
    std::vector<RangeField> own;
    for (const RangeField r : AllRanges) {
        EXPECT_EQ(uses(c.kind, r), used[std::size_t(r)]) << keyOf(r);
        if (used[std::size_t(r)])
            own.push_back(r);
    }
    EXPECT_EQ(rangesOf(c.kind), own) << "in the order a file writes them";
    EXPECT_EQ(hasPairs(c.kind), c.pairs);
    // The kind's own ranges lie within every limit, and are not written.
    const Block fresh = defaultBlock(c.kind);
    for (const RangeField r : AllRanges) {
        EXPECT_TRUE(limitsOf(r).contains(rangeOf(fresh, r).low) && limitsOf(r).contains(rangeOf(fresh, r).high))
            << keyOf(r);
        EXPECT_FALSE(writtenOf(fresh, r)) << keyOf(r);
    }

    // From a block of every kind with every range written: what the file said
    // stays where the new kind has it; the rest is the new kind's own.
    for (const Kind from : allKinds()) {
        SCOPED_TRACE("from " + std::string(keyOf(from)));
        Block before = widest(from);
        for (const RangeField r : AllRanges)
            setRange(before, r, {limitsOf(r).low + 1, limitsOf(r).high - 1});
        before.count = 7;
        before.question = "Свой вопрос {}";
        before.seed = 5;
        before.pairs = hasPairs(from) ? Pairs::SameNumerator : Pairs::Any;
        const Block after = withKind(before, c.kind);
        if (from == c.kind) {
            EXPECT_EQ(after, before) << "the same kind changes nothing";
            continue;
        }
        EXPECT_EQ(after.kind, c.kind);
        EXPECT_EQ(after.count, 7);
        EXPECT_EQ(after.question, before.question);
        EXPECT_EQ(after.seed, before.seed);
        EXPECT_EQ(after.pairs, Pairs::Any);
        for (const RangeField r : AllRanges) {
            const bool kept = used[std::size_t(r)];
            EXPECT_EQ(writtenOf(after, r), kept) << keyOf(r);
            EXPECT_EQ(rangeOf(after, r), kept ? rangeOf(before, r) : rangeOf(fresh, r)) << keyOf(r);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BlockFields, ::testing::ValuesIn(kKindFields),
                         [](const ::testing::TestParamInfo<KindFields>& info) {
                             return std::string(keyOf(info.param.kind));
                         });

// Each range's key in a file, its name in the reader's messages and the
// editor's boxes, and its limits, both ends allowed and no further.
struct RangeCase {
    RangeField range;
    std::string_view key, name;
    Range limits;
};

const RangeCase kRanges[] = {
    {RangeField::Denominators, "denominators", "знаменатели", {2, 100}},
    {RangeField::Wholes, "wholes", "целые части", {1, 100}},
    {RangeField::Numbers, "numbers", "числа", {1, 10000}},
};

class BlockRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(BlockRanges, HaveTheirKeyNameAndLimits)
{
    const RangeCase& c = GetParam();
    EXPECT_EQ(keyOf(c.range), c.key);
    EXPECT_EQ(nameOf(c.range), c.name);
    EXPECT_EQ(limitsOf(c.range), c.limits);
    EXPECT_TRUE(c.limits.contains(c.limits.low));
    EXPECT_TRUE(c.limits.contains(c.limits.high));
    EXPECT_FALSE(c.limits.contains(c.limits.low - 1));
    EXPECT_FALSE(c.limits.contains(c.limits.high + 1));
    // Set, it is that range alone, written or not as said.
    Block b = defaultBlock(Kind::PartOfNumber);
    const Block before = b;
    setRange(b, c.range, {3, 9});
    EXPECT_EQ(rangeOf(b, c.range), (Range{3, 9}));
    EXPECT_TRUE(writtenOf(b, c.range));
    for (const RangeField other : AllRanges)
        if (other != c.range) {
            EXPECT_EQ(rangeOf(b, other), rangeOf(before, other)) << keyOf(other);
            EXPECT_FALSE(writtenOf(b, other)) << keyOf(other);
        }
    setRange(b, c.range, rangeOf(before, c.range), false);
    EXPECT_EQ(b, before);
}

INSTANTIATE_TEST_SUITE_P(EveryRange, BlockRanges, ::testing::ValuesIn(kRanges),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.key); });

// A block makes one task at least and a lesson's whole at most; a file's pairs
// are read by the keys it writes them with.
TEST(BlockLimits, CountAndPairs)
{
    EXPECT_FALSE(CountLimits.contains(0));
    EXPECT_TRUE(CountLimits.contains(1));
    EXPECT_TRUE(CountLimits.contains(drill::MaxTaskCount));
    EXPECT_FALSE(CountLimits.contains(drill::MaxTaskCount + 1));
    std::set<std::string_view> titles;
    for (const Pairs p : allPairs()) {
        EXPECT_EQ(pairsOf(keyOf(p)), p) << keyOf(p);
        titles.insert(titleOf(p));
    }
    EXPECT_EQ(allPairs().front(), Pairs::Any) << "the default, offered first";
    EXPECT_EQ(titles.size(), allPairs().size()) << "each choice told apart";
    EXPECT_FALSE(pairsOf("same"));
}

} // namespace
} // namespace fd::generate
