/*
 * Turns whole numbers and fractions into Russian words by looking up declined forms in constant
 * tables indexed by grammatical case and joining them with spaces. A whole number is split into
 * thousands and a remainder, both spelled by the same three-digit routine. A fraction is its
 * numerator as a feminine number plus the denominator as an ordinal, whose leading part is again
 * spelled as a plain number. An empty ordinal is the signal that a denominator has no such
 * reading, and the fraction then falls back to a division phrase. The tables are constant and no
 * other state is shared, so calls may come in any order.
 */
#include "words.h"

#include <array>
#include <cstddef>
#include <string>

namespace fd::words {
namespace {

// Largest value spelled in words. It also keeps the count of thousands within 1..999, which the
// three-digit routine can spell.
constexpr long long Limit = 999'999;

using Forms = std::array<std::string_view, 6>; // by Case: Nom, Gen, Dat, Acc, Ins, Prep

// The enumerator's value is the column number, so reordering Case would silently shift every table
// here.
std::size_t at(Case c) { return static_cast<std::size_t>(c); }

// 0..19 in the masculine; 1 and 2 differ by gender: see unitWord.
constexpr std::array<Forms, 20> Units{{
    {"ноль", "нуля", "нулю", "ноль", "нулём", "нуле"},
    {"один", "одного", "одному", "один", "одним", "одном"},
    {"два", "двух", "двум", "два", "двумя", "двух"},
    {"три", "трёх", "трём", "три", "тремя", "трёх"},
    {"четыре", "четырёх", "четырём", "четыре", "четырьмя", "четырёх"},
    {"пять", "пяти", "пяти", "пять", "пятью", "пяти"},
    {"шесть", "шести", "шести", "шесть", "шестью", "шести"},
    {"семь", "семи", "семи", "семь", "семью", "семи"},
    {"восемь", "восьми", "восьми", "восемь", "восемью", "восьми"},
    {"девять", "девяти", "девяти", "девять", "девятью", "девяти"},
    {"десять", "десяти", "десяти", "десять", "десятью", "десяти"},
    {"одиннадцать", "одиннадцати", "одиннадцати", "одиннадцать", "одиннадцатью", "одиннадцати"},
    {"двенадцать", "двенадцати", "двенадцати", "двенадцать", "двенадцатью", "двенадцати"},
    {"тринадцать", "тринадцати", "тринадцати", "тринадцать", "тринадцатью", "тринадцати"},
    {"четырнадцать", "четырнадцати", "четырнадцати", "четырнадцать", "четырнадцатью", "четырнадцати"},
    {"пятнадцать", "пятнадцати", "пятнадцати", "пятнадцать", "пятнадцатью", "пятнадцати"},
    {"шестнадцать", "шестнадцати", "шестнадцати", "шестнадцать", "шестнадцатью", "шестнадцати"},
    {"семнадцать", "семнадцати", "семнадцати", "семнадцать", "семнадцатью", "семнадцати"},
    {"восемнадцать", "восемнадцати", "восемнадцати", "восемнадцать", "восемнадцатью", "восемнадцати"},
    {"девятнадцать", "девятнадцати", "девятнадцати", "девятнадцать", "девятнадцатью", "девятнадцати"},
}};
constexpr Forms OneFeminine{"одна", "одной", "одной", "одну", "одной", "одной"};
constexpr Forms OneNeuter{"одно", "одного", "одному", "одно", "одним", "одном"};
// Rows 0 and 1 stay empty because a remainder below 20 is read whole from Units.
constexpr std::array<Forms, 10> Tens{{
    {},
    {},
    {"двадцать", "двадцати", "двадцати", "двадцать", "двадцатью", "двадцати"},
    {"тридцать", "тридцати", "тридцати", "тридцать", "тридцатью", "тридцати"},
    {"сорок", "сорока", "сорока", "сорок", "сорока", "сорока"},
    {"пятьдесят", "пятидесяти", "пятидесяти", "пятьдесят", "пятьюдесятью", "пятидесяти"},
    {"шестьдесят", "шестидесяти", "шестидесяти", "шестьдесят", "шестьюдесятью", "шестидесяти"},
    {"семьдесят", "семидесяти", "семидесяти", "семьдесят", "семьюдесятью", "семидесяти"},
    {"восемьдесят", "восьмидесяти", "восьмидесяти", "восемьдесят", "восемьюдесятью", "восьмидесяти"},
    {"девяносто", "девяноста", "девяноста", "девяносто", "девяноста", "девяноста"},
}};
// Row 0 is looked up for numbers below 100; its empty text makes append add nothing.
constexpr std::array<Forms, 10> Hundreds{{
    {},
    {"сто", "ста", "ста", "сто", "ста", "ста"},
    {"двести", "двухсот", "двумстам", "двести", "двумястами", "двухстах"},
    {"триста", "трёхсот", "трёмстам", "триста", "тремястами", "трёхстах"},
    {"четыреста", "четырёхсот", "четырёмстам", "четыреста", "четырьмястами", "четырёхстах"},
    {"пятьсот", "пятисот", "пятистам", "пятьсот", "пятьюстами", "пятистах"},
    {"шестьсот", "шестисот", "шестистам", "шестьсот", "шестьюстами", "шестистах"},
    {"семьсот", "семисот", "семистам", "семьсот", "семьюстами", "семистах"},
    {"восемьсот", "восьмисот", "восьмистам", "восемьсот", "восемьюстами", "восьмистах"},
    {"девятьсот", "девятисот", "девятистам", "девятьсот", "девятьюстами", "девятистах"},
}};
constexpr Forms ThousandOne{"тысяча", "тысячи", "тысяче", "тысячу", "тысячей", "тысяче"};
// Used after counts not ending in one in the oblique cases: «двух тысяч», «пяти тысячам».
constexpr Forms ThousandMany{"тысячи", "тысяч", "тысячам", "тысячи", "тысячами", "тысячах"};

// Stems of the ordinals a denominator is read with: + «ая» (одна седьмая), + «ых» (две седьмых).
constexpr std::array<std::string_view, 20> UnitOrdinals{
    "",           "перв",         "втор",         "трет",          "четвёрт",       "пят",         "шест",
    "седьм",      "восьм",        "девят",        "десят",         "одиннадцат",    "двенадцат",   "тринадцат",
    "четырнадцат", "пятнадцат",   "шестнадцат",   "семнадцат",     "восемнадцат",   "девятнадцат"};
constexpr std::array<std::string_view, 10> TenOrdinals{
    "", "", "двадцат", "тридцат", "сороков", "пятидесят", "шестидесят", "семидесят", "восьмидесят", "девяност"};
constexpr std::array<std::string_view, 10> HundredOrdinals{
    "", "сот", "двухсот", "трёхсот", "четырёхсот", "пятисот", "шестисот", "семисот", "восьмисот", "девятисот"};
// «двухтысячных», «пятитысячных»: the count of thousands in its genitive as a prefix.
constexpr std::array<std::string_view, 11> ThousandPrefixes{
    "", "", "двух", "трёх", "четырёх", "пяти", "шести", "семи", "восьми", "девяти", "десяти"};

// The ordinal's endings: after a numerator ending in one, feminine singular
// («одной второй»); after any other, plural («двух третьих», «двум третьим»).
constexpr Forms SingleEnding{"ая", "ой", "ой", "ую", "ой", "ой"};
constexpr Forms PluralEnding{"ых", "ых", "ым", "ых", "ыми", "ых"};
// «трет» takes a soft sign before its endings, «третья», «третьих», where the regular ones would
// give «третая».
constexpr Forms SingleThirdEnding{"ья", "ьей", "ьей", "ью", "ьей", "ьей"};
constexpr Forms PluralThirdEnding{"ьих", "ьих", "ьим", "ьих", "ьими", "ьих"};

// 21 and 101 count as one, 11 and 111 do not.
bool endsInOne(long long n) { return n % 10 == 1 && n % 100 != 11; }

// Expects n in 0..19, the rows of Units; a larger n would index past the table.
std::string_view unitWord(int n, Gender g, Case c)
{
    if (n == 1 && g == Gender::Feminine)
        return OneFeminine[at(c)];
    if (n == 1 && g == Gender::Neuter)
        return OneNeuter[at(c)];
    // Feminine two differs from the masculine only in these two cases; «двух», «двум» and «двумя»
    // serve both genders.
    if (n == 2 && g == Gender::Feminine && (c == Case::Nominative || c == Case::Accusative))
        return "две";
    return Units[std::size_t(n)][at(c)];
}

void append(std::string& out, std::string_view word)
{
    // Skipping empty words before the separator is written keeps 7 from starting with a space for
    // its missing hundreds.
    if (word.empty())
        return;
    if (!out.empty())
        out += ' ';
    out += word;
}

// 1..999, appended word by word.
void belowThousand(std::string& out, int n, Gender g, Case c)
{
    append(out, Hundreds[std::size_t(n / 100)][at(c)]);
    const int rest = n % 100;
    if (rest >= 20) {
        append(out, Tens[std::size_t(rest / 10)][at(c)]);
        // Without this test 40 would read «сорок ноль», since row 0 of Units is a real word.
        if (rest % 10)
            append(out, unitWord(rest % 10, g, c));
    } else if (rest > 0) {
        append(out, unitWord(rest, g, c));
    }
}

// The denominator as an ordinal stem, or empty where it has none here.
std::string ordinalStem(long long d)
{
    // The upper bound also keeps the prefix below small enough for number to give words, not
    // digits.
    if (d <= 0 || d > Limit)
        return {};
    // Round thousands must go first: with a remainder of 0 the code below would find an empty stem
    // and return the bare cardinal.
    if (d % 1000 == 0) {
        const long long t = d / 1000;
        if (t == 1)
            return "тысячн";
        // 5000 gives «пятитысячн», one word with its prefix.
        if (t <= 10)
            return std::string(ThousandPrefixes[std::size_t(t)]) + "тысячн";
        if (t == 100)
            return "стотысячн";
        // Other round thousands, such as 20 000, yield no stem, so fraction reads them as a
        // division.
        return {};
    }
    const int r = int(d % 1000);
    std::string stem;
    long long prefix;
    // Only the last part of a compound ordinal takes the ordinal form, and prefix is all that
    // precedes it. 1200 splits into 1000 and «двухсот», 112 into 100 and «двенадцат», 345 into 340
    // and «пят».
    if (r % 100 == 0) {
        stem = HundredOrdinals[std::size_t(r / 100)];
        prefix = d - r;
    } else if (r % 100 < 20) {
        stem = UnitOrdinals[std::size_t(r % 100)];
        prefix = d - r % 100;
    } else if (r % 10 == 0) {
        stem = TenOrdinals[std::size_t(r % 100 / 10)];
        prefix = d - r % 100;
    } else {
        stem = UnitOrdinals[std::size_t(r % 10)];
        prefix = d - r % 10;
    }
    // The prefix stays nominative whatever case the fraction is in. Its gender has no effect, as
    // the part below a thousand is round and has no unit word.
    std::string out = prefix > 0 ? number(prefix) : std::string();
    append(out, stem);
    return out;
}

} // namespace

std::string ordinal(long long numerator, long long denominator, Case c)
{
    std::string stem = ordinalStem(denominator);
    if (stem.empty())
        return {};
    const bool single = endsInOne(numerator);
    // «трет» is eight bytes in UTF-8. Testing the end of the stem also catches 103, «сто трет»,
    // but not 13, «тринадцат». The size check matters for shorter stems such as «пят», where the
    // subtraction would wrap and compare would throw.
    const bool third = stem.size() >= 8 && stem.compare(stem.size() - 8, 8, "трет") == 0;
    const Forms& ending = third ? (single ? SingleThirdEnding : PluralThirdEnding)
                                : (single ? SingleEnding : PluralEnding);
    return stem + std::string(ending[at(c)]);
}

std::string number(long long n, Gender gender, Case c)
{
    if (n < 0 || n > Limit)
        return std::to_string(n);
    // Zero needs its own exit, as the steps below would append nothing and return an empty string.
    if (n == 0)
        return std::string(Units[0][at(c)]);
    std::string out;
    const int thousands = int(n / 1000), rest = int(n % 1000);
    if (thousands > 0) {
        // «тысяча», not «одна тысяча», as one says it.
        if (thousands > 1)
            belowThousand(out, thousands, Gender::Feminine, c);
        // In these two cases the numeral governs the noun: «две тысячи», «пять тысяч». In the
        // others the noun takes the case itself and is singular only after one: 21 000 in the
        // dative is «двадцати одной тысяче».
        if (c == Case::Nominative || c == Case::Accusative)
            append(out, counted(thousands, ThousandOne[at(c)], "тысячи", "тысяч"));
        else
            append(out, endsInOne(thousands) ? ThousandOne[at(c)] : ThousandMany[at(c)]);
    }
    if (rest > 0)
        belowThousand(out, rest, gender, c);
    return out;
}

// The result is one of the three views passed in, so the text behind them must outlive it.
std::string_view counted(long long n, std::string_view one, std::string_view few, std::string_view many)
{
    if (n < 0)
        n = -n;
    const long long lastTwo = n % 100, last = n % 10;
    // The teens come before the last digit is looked at; otherwise 112 would take the few form
    // because of its 2.
    if (lastTwo >= 11 && lastTwo <= 14)
        return many;
    if (last == 1)
        return one;
    if (last >= 2 && last <= 4)
        return few;
    return many;
}

std::string fraction(long long numerator, long long denominator, Case c)
{
    // A numerator outside the range would come out of number as digits, so it is sent to the
    // division phrase too.
    const std::string ord =
        numerator >= 0 && numerator <= Limit ? ordinal(numerator, denominator, c) : std::string();
    // Both parts are nominative here and the requested case is ignored: 5 over 0 gives «пять,
    // делённое на ноль».
    if (ord.empty())
        return number(numerator) + ", делённое на " + number(denominator);
    // The numerator is feminine to agree with the ordinal's endings: 2 over 3 is «две третьих», in
    // the genitive «двух третьих».
    return number(numerator, Gender::Feminine, c) + ' ' + ord;
}

std::string letter(std::string_view text)
{
    static constexpr std::array<std::string_view, 26> Latin{
        "а",  "бэ",  "цэ", "дэ", "е",  "эф", "же",  "аш", "и",  "йот", "ка", "эль",       "эм",
        "эн", "о",   "пэ", "ку", "эр", "эс", "тэ",  "у",  "вэ", "дубль-вэ", "икс", "игрек", "зэт"};
    // Size is in bytes, so a single Cyrillic letter, two bytes in UTF-8, is returned unchanged.
    // Capitals share the names of small letters.
    if (text.size() == 1) {
        const char c = text[0];
        if (c >= 'a' && c <= 'z')
            return std::string(Latin[std::size_t(c - 'a')]);
        if (c >= 'A' && c <= 'Z')
            return std::string(Latin[std::size_t(c - 'A')]);
    }
    return std::string(text);
}

} // namespace fd::words
