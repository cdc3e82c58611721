#include "generate.h"

#include "random_source.h"
#include "words.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <set>
#include <stdexcept>

namespace fd::generate {
namespace {

using Key = std::array<int, 5>;

// A key is what old round files are counted by, and a name what a format 1
// file is read back by: each of them once in the table, and a key in plain
// lowercase ASCII, as it is written into files. Every row has its hint.
constexpr bool mistakeTableIsSound()
{
    for (std::size_t i = 0; i < mistake::All.size(); ++i) {
        const mistake::Row& row = mistake::All[i];
        if (row.key.empty() || row.name.empty() || row.hint.empty() || mistake::byKey(row.key) != &mistake::All[i] ||
            mistake::byName(row.name) != &mistake::All[i])
            return false;
        for (const char c : row.key)
            if (!((c >= 'a' && c <= 'z') || c == '_'))
                return false;
    }
    return true;
}
static_assert(mistakeTableIsSound());

std::string fraction(long long n, long long d) { return "{" + std::to_string(n) + "/" + std::to_string(d) + "}"; }
std::string mixed(long long q, long long r, long long d) { return std::to_string(q) + fraction(r, d); }

// An option: its markup, its value as a fraction (for telling values apart),
// and the key of the mistake that gives it.
struct Option {
    std::string markup;
    long long n = 0, d = 1;
    std::string_view mistake;
};

bool sameValue(const Option& a, const Option& b) { return a.n * b.d == b.n * a.d; }

// A fraction option, valid when both parts are positive and the denominator is no 1.
std::optional<Option> fractionOption(long long n, long long d, std::string_view mistake)
{
    if (n < 1 || d < 2)
        return std::nullopt;
    return Option{fraction(n, d), n, d, mistake};
}

// A mixed number q r/d, valid when 0 < r < d and q > 0.
std::optional<Option> mixedOption(long long q, long long r, long long d, std::string_view mistake)
{
    if (q < 1 || r < 1 || d < 2 || r >= d)
        return std::nullopt;
    return Option{mixed(q, r, d), q * d + r, d, mistake};
}

std::optional<Option> wholeOption(long long n, std::string_view mistake)
{
    if (n < 1)
        return std::nullopt;
    return Option{std::to_string(n), n, 1, mistake};
}

// What one task is made of before its options are placed.
struct Draft {
    std::vector<std::string> numbers; // markup for the question's {}
    Option right;
    std::vector<std::optional<Option>> mistakes; // the mistakes in the order they are tried
    std::vector<std::optional<Option>> near;     // near values, tried after every mistake
    int optionCount = drill::AnswerCount;
    bool byForm = false; // a wrong option may equal the right one in value, never in form
};

int gcd(int a, int b) { return std::gcd(a, b); }

// A task's key: its numbers part by part, as they are drawn; two tasks of a
// block differ when their keys do. The ranges each part is drawn from may
// depend on the parts before it.
Range partRange(const Block& b, const Key& k, int i)
{
    const Range den = b.denominators;
    switch (b.kind) {
    case Kind::ProperImproper: // b, a
        return i == 0 ? den : Range{1, 2 * k[0] - 1};
    // The kind of pair (0 one denominator, 1 one numerator, 2 neither, 3 equal on
    // purpose), then b, a, and d and c, or for equal fractions the multiplier.
    case Kind::Compare: {
        if (i == 0) {
            switch (b.pairs) {
            case Pairs::SameDenominator: return {0, 0};
            case Pairs::SameNumerator: return {1, 1};
            case Pairs::Different: return {2, 3};
            case Pairs::Any: return {0, 3};
            }
        }
        const int pairs = k[0];
        if (i == 1)
            return den;
        if (i == 2)
            return {1, k[1] - 1};
        if (pairs == 3) // equal on purpose: c/d is a/b times k[3]
            return i == 3 ? Range{2, den.high} : Range{0, 0};
        if (pairs == 0)
            return i == 3 ? Range{0, 0} : Range{1, k[1] - 1};
        if (pairs == 1)
            return i == 3 ? den : Range{0, 0};
        return i == 3 ? den : Range{1, den.high - 1};
    }
    case Kind::ToMixed:
    case Kind::ToImproper: // b, q, r
        return i == 0 ? den : i == 1 ? b.wholes : i == 2 ? Range{1, k[0] - 1} : Range{0, 0};
    case Kind::Reduce: // b, a
        return i == 0 ? den : i == 1 ? Range{1, k[0] - 1} : Range{0, 0};
    case Kind::AddLike: // b, a, c
        return i == 0 ? den : i == 1 ? Range{1, k[0] - 1} : i == 2 ? Range{1, k[0] - 1} : Range{0, 0};
    case Kind::SubtractLike: // b, a, c
        return i == 0 ? den : i == 1 ? Range{2, k[0] - 1} : i == 2 ? Range{1, k[1] - 1} : Range{0, 0};
    case Kind::PartOfNumber: // q, p, N
        return i == 0 ? den : i == 1 ? Range{1, k[0] - 1} : i == 2 ? b.numbers : Range{0, 0};
    }
    return {0, 0};
}

// Whether a key makes a good task: no 1/1 or 0/5, no fraction that is
// already reduced to reduce, no equal pair to compare unless on purpose, a
// whole part of a number.
bool goodTask(const Block& b, const Key& k)
{
    switch (b.kind) {
    case Kind::ProperImproper: return true;
    case Kind::Compare: {
        const int pairs = k[0], den = k[1], num = k[2];
        if (pairs == 0)
            return k[4] != num;
        if (pairs == 1)
            return k[3] != den && num < k[3];
        if (pairs == 3) // a/b in lowest terms, times k: the second's denominator in range
            return gcd(num, den) == 1 && den * k[3] <= b.denominators.high;
        // Neither the same numerator nor the same denominator, and not equal.
        return k[3] != den && k[4] != num && k[4] < k[3] && num * k[3] != k[4] * den;
    }
    case Kind::ToMixed:
    case Kind::ToImproper: return gcd(k[2], k[0]) == 1;
    case Kind::Reduce: return gcd(k[1], k[0]) > 1;
    case Kind::AddLike: return k[1] + k[2] != k[0]; // a sum of 1 is no fraction to give
    case Kind::SubtractLike: return true;
    case Kind::PartOfNumber: return gcd(k[1], k[0]) == 1 && k[2] % k[0] == 0;
    }
    return false;
}

int partCount(Kind kind)
{
    switch (kind) {
    case Kind::Compare: return 5;
    case Kind::ProperImproper:
    case Kind::Reduce: return 2;
    default: return 3;
    }
}

// Calls visit with every good key of the block, in order, until it returns false.
void eachTask(const Block& b, const std::function<bool(const Key&)>& visit)
{
    const int parts = partCount(b.kind);
    Key k{};
    std::function<bool(int)> walk = [&](int i) {
        if (i == parts)
            return !goodTask(b, k) || visit(k);
        const Range r = partRange(b, k, i);
        for (int v = r.low; v <= r.high; ++v) {
            k[std::size_t(i)] = v;
            if (!walk(i + 1))
                return false;
        }
        return true;
    };
    walk(0);
}

// A random key, or none where a part's range is empty or the key is no good.
std::optional<Key> drawKey(const Block& b, std::mt19937_64& random)
{
    Key k{};
    for (int i = 0; i < partCount(b.kind); ++i) {
        const Range r = partRange(b, k, i);
        if (r.high < r.low)
            return std::nullopt;
        k[std::size_t(i)] = r.low + int(random::below(std::uint64_t(r.high - r.low) + 1, random));
    }
    if (!goodTask(b, k))
        return std::nullopt;
    return k;
}

std::string_view sign(long long a, long long b) { return a > b ? ">" : a < b ? "<" : "="; }

// The numbers as the task shows them (see taskOf in generate.h).
using Numbers = std::vector<long long>;

Numbers numbersOf(const Block& b, const Key& k)
{
    switch (b.kind) {
    case Kind::ProperImproper:
    case Kind::Reduce: return {k[1], k[0]};
    case Kind::Compare: {
        long long den = k[1], num = k[2], d2 = k[3], n2 = k[4];
        if (k[0] == 0)
            d2 = den;
        if (k[0] == 1)
            n2 = num;
        if (k[0] == 3) {
            n2 = num * k[3];
            d2 = den * k[3];
            // Equal on purpose: the fraction in lowest terms stands first for an odd multiplier and
            // second for an even one, so that both orders come up.
            if (k[3] % 2 == 0) {
                std::swap(num, n2);
                std::swap(den, d2);
            }
        }
        return {num, den, n2, d2};
    }
    case Kind::ToMixed: return {k[1] * k[0] + k[2], k[0]};
    case Kind::ToImproper:
    case Kind::AddLike:
    case Kind::SubtractLike: return {k[1], k[2], k[0]};
    case Kind::PartOfNumber: return {k[1], k[0], k[2]};
    }
    return {};
}

// Whether numbers given by hand make a task of that kind.
bool makesTask(Kind kind, const Numbers& n)
{
    const bool two = kind == Kind::ProperImproper || kind == Kind::Reduce || kind == Kind::ToMixed;
    const std::size_t want = kind == Kind::Compare ? 4 : two ? 2 : 3;
    if (n.size() != want || std::any_of(n.begin(), n.end(), [](long long v) { return v < 1 || v > 1000000; }))
        return false;
    switch (kind) {
    case Kind::ProperImproper: return n[1] >= 2;
    case Kind::Compare: return n[1] >= 2 && n[3] >= 2;
    case Kind::ToMixed: return n[1] >= 2 && n[0] > n[1] && n[0] % n[1] != 0;
    case Kind::ToImproper: return n[2] >= 2 && n[1] < n[2];
    case Kind::Reduce: return n[1] >= 2 && std::gcd(n[0], n[1]) > 1;
    case Kind::AddLike: return n[2] >= 2 && n[0] < n[2] && n[1] < n[2] && n[0] + n[1] != n[2];
    case Kind::SubtractLike: return n[2] >= 2 && n[0] > n[1];
    case Kind::PartOfNumber: return n[1] >= 2 && n[2] % n[1] == 0;
    }
    return false;
}

Draft draftOf(Kind kind, const Numbers& n)
{
    Draft t;
    switch (kind) {
    case Kind::ProperImproper: {
        const long long num = n[0], den = n[1];
        t.numbers = {fraction(num, den)};
        t.optionCount = 2;
        const bool proper = num < den;
        const Option properOption{"правильной", 0, 1, {}}, improperOption{"неправильной", 1, 1, {}};
        t.right = proper ? properOption : improperOption;
        Option wrong = proper ? improperOption : properOption;
        wrong.mistake = num == den ? mistake::EqualPartsProper.key : mistake::ProperForImproper.key;
        t.mistakes = {wrong};
        break;
    }
    case Kind::Compare: {
        const long long num = n[0], den = n[1], n2 = n[2], d2 = n[3];
        t.numbers = {fraction(num, den), fraction(n2, d2)};
        t.optionCount = 3;
        const std::string_view right = sign(num * d2, n2 * den);
        // The values stand for the signs: 1 «>», 2 «<», 3 «=».
        const auto option = [](std::string_view s, std::string_view m) {
            return Option{std::string(s), s == ">" ? 1 : s == "<" ? 2 : 3, 1, m};
        };
        t.right = option(right, {});
        const std::string_view opposite = right == ">" ? "<" : right == "<" ? ">" : "";
        t.mistakes = {option(sign(num, n2), mistake::NumeratorsOnly.key),
                      option(sign(den, d2), mistake::DenominatorsOnly.key)};
        if (!opposite.empty())
            t.mistakes.push_back(option(opposite, mistake::SignsSwapped.key));
        t.mistakes.push_back(option(right == "=" ? ">" : "=",
                                    right == "=" ? mistake::NoCommonDenominator.key : mistake::TakenAsEqual.key));
        if (right == "=")
            t.mistakes.push_back(option("<", mistake::NoCommonDenominator.key));
        break;
    }
    case Kind::ToMixed: {
        const long long num = n[0], den = n[1], q = num / den, r = num % den;
        t.numbers = {fraction(num, den)};
        t.right = *mixedOption(q, r, den, {});
        t.mistakes = {mixedOption(r, q, den, mistake::WholeAndRemainderSwapped.key),
                      mixedOption(q, r, num, mistake::RemainderOverNumerator.key),
                      mixedOption(q + 1, r, den, mistake::WholeOffByOne.key),
                      mixedOption(q, r + 1, den, mistake::RemainderOffByOne.key),
                      mixedOption(q - 1, r, den, mistake::WholeOffByOne.key),
                      mixedOption(q, r - 1, den, mistake::RemainderOffByOne.key)};
        for (long long step = 1; step <= den; ++step) {
            t.near.push_back(mixedOption(q, r + step + 1, den, mistake::Slip.key));
            t.near.push_back(mixedOption(q + step + 1, r, den, mistake::Slip.key));
        }
        break;
    }
    case Kind::ToImproper: {
        const long long q = n[0], r = n[1], den = n[2], num = q * den + r;
        t.numbers = {mixed(q, r, den)};
        t.right = *fractionOption(num, den, {});
        t.mistakes = {fractionOption(q + r, den, mistake::WholePlusNumerator.key),
                      fractionOption(q * r + den, den, mistake::WholeTimesNumerator.key),
                      fractionOption(num, q, mistake::WholeAsDenominator.key),
                      fractionOption(q * den, den, mistake::NumeratorNotAdded.key)};
        for (long long step = 1; step <= 2 * den; ++step) {
            t.near.push_back(fractionOption(num + step, den, mistake::Slip.key));
            t.near.push_back(fractionOption(num - step, den, mistake::Slip.key));
        }
        break;
    }
    case Kind::Reduce: {
        const long long num = n[0], den = n[1], g = std::gcd(num, den);
        t.numbers = {fraction(num, den)};
        t.right = *fractionOption(num / g, den / g, {});
        t.byForm = true;
        // Stopped half-way: divided by a prime of the greatest common divisor, not by all of it.
        std::vector<long long> primes;
        for (long long p = 2, rest = g; rest > 1; ++p)
            if (rest % p == 0) {
                primes.push_back(p);
                while (rest % p == 0)
                    rest /= p;
            }
        for (const long long p : primes)
            if (p < g)
                t.mistakes.push_back(fractionOption(num / p, den / p, mistake::ReducedHalfWay.key));
        for (const long long p : primes)
            if (p < g)
                t.mistakes.push_back(fractionOption(num / g, den / p, mistake::DividedByDifferentNumbers.key));
        t.mistakes.push_back(fractionOption(num / g, den, mistake::NumeratorOnlyDivided.key));
        t.mistakes.push_back(fractionOption(num, den / g, mistake::DenominatorOnlyDivided.key));
        for (long long step = 1; step <= den; ++step) {
            t.near.push_back(fractionOption(num / g + step, den / g, mistake::Slip.key));
            t.near.push_back(fractionOption(num / g, den / g + step, mistake::Slip.key));
        }
        break;
    }
    case Kind::AddLike:
    case Kind::SubtractLike: {
        const bool add = kind == Kind::AddLike;
        const long long a = n[0], c = n[1], den = n[2], result = add ? a + c : a - c;
        t.numbers = {fraction(a, den), fraction(c, den)};
        // A sum over 1 is written with its whole part, as the textbook asks, and so is every
        // option over 1; a whole number is no option here.
        const auto shown = [](long long num, long long d, std::string_view m) {
            return num > d && num % d != 0 ? mixedOption(num / d, num % d, d, m)
                   : num < d               ? fractionOption(num, d, m)
                                           : std::nullopt;
        };
        t.right = *shown(result, den, {});
        if (add)
            t.mistakes = {shown(result, 2 * den, mistake::DenominatorsAdded.key),
                          shown(a * c, den, mistake::NumeratorsMultiplied.key),
                          shown(result, den * den, mistake::DenominatorsMultiplied.key)};
        else
            t.mistakes = {shown(a + c, den, mistake::AddedForSubtracted.key),
                          shown(result, 2 * den, mistake::DenominatorsAdded.key),
                          shown(result, den * den, mistake::DenominatorsMultiplied.key),
                          shown(a * c, den, mistake::NumeratorsMultiplied.key)};
        for (long long step = 1; step <= 2 * den; ++step) {
            t.near.push_back(shown(result + step, den, mistake::Slip.key));
            t.near.push_back(shown(result - step, den, mistake::Slip.key));
        }
        break;
    }
    case Kind::PartOfNumber: {
        const long long p = n[0], q = n[1], whole = n[2], result = whole / q * p;
        t.numbers = {fraction(p, q), std::to_string(whole)};
        t.right = *wholeOption(result, {});
        t.mistakes = {wholeOption(whole / q, mistake::OnePartOnly.key),
                      whole % p == 0 ? wholeOption(whole / p * q, mistake::DividedByNumerator.key) : std::nullopt,
                      wholeOption(whole * p, mistake::NotDivided.key),
                      wholeOption(whole - result, mistake::RestFound.key)};
        for (long long step = 1; step <= 12; ++step) {
            t.near.push_back(wholeOption(result + step, mistake::Slip.key));
            t.near.push_back(wholeOption(result - step, mistake::Slip.key));
        }
        break;
    }
    }
    return t;
}

// The wrong options: the mistakes first, in their order, then near values;
// none equal to the right one (in form, or in value where value is asked for)
// or to another.
std::vector<Option> wrongOptions(const Draft& t)
{
    std::vector<Option> chosen{t.right};
    const auto differs = [&](const Option& o) {
        return std::none_of(chosen.begin(), chosen.end(),
                            [&](const Option& c) { return t.byForm ? c.markup == o.markup : sameValue(c, o); });
    };
    for (const auto* list : {&t.mistakes, &t.near})
        for (const std::optional<Option>& o : *list)
            if (int(chosen.size()) < t.optionCount && o && differs(*o))
                chosen.push_back(*o);
    chosen.erase(chosen.begin());
    return chosen;
}

std::string questionOf(Kind kind, std::string_view question, const std::vector<std::string>& numbers)
{
    const std::string_view pattern = question.empty() ? defaultQuestion(kind) : question;
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.substr(i, 2) == "{}" && next < numbers.size()) {
            out += numbers[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

drill::Task taskOf(Kind kind, std::string_view question, const Numbers& numbers, std::mt19937_64& random)
{
    const Draft d = draftOf(kind, numbers);
    std::vector<Option> options = wrongOptions(d);
    // The right option at a place drawn at random, every place as likely; the wrong ones in a random order.
    random::shuffle(options, random);
    const std::size_t place = std::size_t(random::below(options.size() + 1, random));
    options.insert(options.begin() + std::ptrdiff_t(place), d.right);

    drill::Task task;
    task.kind = std::string(keyOf(kind));
    task.answer = int(place) + 1;
    task.question = questionOf(kind, question, d.numbers);
    task.spokenQuestion = words::spokenMarkup(task.question);
    for (const Option& o : options) {
        task.options.push_back(o.markup);
        task.spokenOptions.push_back(words::spokenMarkup(o.markup));
        task.mistakes.emplace_back(o.mistake);
        const mistake::Row* row = o.mistake.empty() ? nullptr : mistake::byKey(o.mistake);
        task.hints.emplace_back(row ? row->hint : std::string_view());
        task.spokenHints.emplace_back(row ? row->heard() : std::string_view());
    }
    return task;
}

} // namespace

int distinctTasks(const Block& block, int enough)
{
    int n = 0;
    eachTask(block, [&](const Key&) { return ++n < enough; });
    return n;
}

std::vector<drill::Task> tasks(const Block& block, std::uint64_t seed)
{
    std::mt19937_64 random(block.seed.value_or(seed));
    std::vector<drill::Task> out;
    std::set<Key> used;
    // Drawn at random and tried again where the numbers make no good task or
    // one already drawn; where the ranges hold few good tasks, one is picked
    // from all that are left.
    constexpr int Tries = 2000;
    while (int(out.size()) < block.count) {
        std::optional<Key> key;
        for (int i = 0; i < Tries && !key; ++i)
            if (auto k = drawKey(block, random); k && !used.count(*k))
                key = k;
        if (!key) {
            std::vector<Key> left;
            eachTask(block, [&](const Key& k) {
                if (!used.count(k))
                    left.push_back(k);
                return true;
            });
            if (left.empty())
                break;
            key = left[std::size_t(random::below(left.size(), random))];
        }
        used.insert(*key);
        out.push_back(taskOf(block.kind, block.question, numbersOf(block, *key), random));
        out.back().number = int(out.size());
    }
    return out;
}

std::optional<drill::Task> taskOf(Kind kind, const std::vector<long long>& numbers, std::uint64_t seed,
                                  std::string_view question)
{
    if (!makesTask(kind, numbers))
        return std::nullopt;
    std::mt19937_64 random(seed);
    return taskOf(kind, question, numbers, random);
}

} // namespace fd::generate
