#include "words.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace fd::words {
namespace {

constexpr long long Limit = 999'999;

// Index: the number; [0] nominative, [1] genitive. 1 and 2 depend on gender too: see unitWord.
constexpr std::array<std::array<std::string_view, 2>, 20> Units{{
    {"ноль", "нуля"},
    {"один", "одного"},
    {"два", "двух"},
    {"три", "трёх"},
    {"четыре", "четырёх"},
    {"пять", "пяти"},
    {"шесть", "шести"},
    {"семь", "семи"},
    {"восемь", "восьми"},
    {"девять", "девяти"},
    {"десять", "десяти"},
    {"одиннадцать", "одиннадцати"},
    {"двенадцать", "двенадцати"},
    {"тринадцать", "тринадцати"},
    {"четырнадцать", "четырнадцати"},
    {"пятнадцать", "пятнадцати"},
    {"шестнадцать", "шестнадцати"},
    {"семнадцать", "семнадцати"},
    {"восемнадцать", "восемнадцати"},
    {"девятнадцать", "девятнадцати"},
}};
constexpr std::array<std::array<std::string_view, 2>, 10> Tens{{
    {"", ""},
    {"", ""},
    {"двадцать", "двадцати"},
    {"тридцать", "тридцати"},
    {"сорок", "сорока"},
    {"пятьдесят", "пятидесяти"},
    {"шестьдесят", "шестидесяти"},
    {"семьдесят", "семидесяти"},
    {"восемьдесят", "восьмидесяти"},
    {"девяносто", "девяноста"},
}};
constexpr std::array<std::array<std::string_view, 2>, 10> Hundreds{{
    {"", ""},
    {"сто", "ста"},
    {"двести", "двухсот"},
    {"триста", "трёхсот"},
    {"четыреста", "четырёхсот"},
    {"пятьсот", "пятисот"},
    {"шестьсот", "шестисот"},
    {"семьсот", "семисот"},
    {"восемьсот", "восьмисот"},
    {"девятьсот", "девятисот"},
}};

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

std::string_view unitWord(int n, Gender g, Case c)
{
    const bool gen = c == Case::Genitive;
    if (n == 1 && g == Gender::Feminine)
        return gen ? "одной" : "одна";
    if (n == 1 && g == Gender::Neuter)
        return gen ? "одного" : "одно";
    if (n == 2 && g == Gender::Feminine && !gen)
        return "две";
    return Units[std::size_t(n)][gen ? 1 : 0];
}

void append(std::string& out, std::string_view word)
{
    if (word.empty())
        return;
    if (!out.empty())
        out += ' ';
    out += word;
}

// 1..999, appended word by word.
void belowThousand(std::string& out, int n, Gender g, Case c)
{
    const std::size_t k = c == Case::Genitive ? 1 : 0;
    append(out, Hundreds[std::size_t(n / 100)][k]);
    const int rest = n % 100;
    if (rest >= 20) {
        append(out, Tens[std::size_t(rest / 10)][k]);
        if (rest % 10)
            append(out, unitWord(rest % 10, g, c));
    } else if (rest > 0) {
        append(out, unitWord(rest, g, c));
    }
}

// The denominator as an ordinal stem, or empty where it has none here.
std::string ordinalStem(long long d)
{
    if (d <= 0 || d > Limit)
        return {};
    if (d % 1000 == 0) {
        const long long t = d / 1000;
        if (t == 1)
            return "тысячн";
        if (t <= 10)
            return std::string(ThousandPrefixes[std::size_t(t)]) + "тысячн";
        if (t == 100)
            return "стотысячн";
        return {};
    }
    const int r = int(d % 1000);
    std::string stem;
    long long prefix;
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
    std::string out = prefix > 0 ? number(prefix) : std::string();
    append(out, stem);
    return out;
}

// «седьмая» after one, «седьмых» after any other numerator.
std::string ordinalFor(long long numerator, long long d)
{
    std::string stem = ordinalStem(d);
    if (stem.empty())
        return {};
    const bool single = numerator % 10 == 1 && numerator % 100 != 11;
    const bool third = stem.size() >= 8 && stem.compare(stem.size() - 8, 8, "трет") == 0;
    if (third)
        return stem + (single ? "ья" : "ьих");
    return stem + (single ? "ая" : "ых");
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits as a number, -1 if it has none or is too long to be one.
long long digitsValue(std::string_view s)
{
    if (s.empty() || s.size() > 12)
        return -1;
    long long v = 0;
    for (char c : s) {
        if (!isDigit(c))
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string numberOrDigits(std::string_view digits, Gender g = Gender::Masculine)
{
    const long long v = digitsValue(digits);
    return v >= 0 && v <= Limit ? number(v, g) : std::string(digits);
}

std::string withoutItalic(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != '_')
            out += c;
    return out;
}

// A fraction's part spoken: a number, a letter, or words.
std::string part(std::string_view p) { return spokenMarkup(p); }

std::string spokenFraction(std::string_view body)
{
    const std::size_t slash = body.find('/');
    if (slash == std::string_view::npos)
        return spokenMarkup(body);
    const std::string_view numMarkup = body.substr(0, slash), denMarkup = body.substr(slash + 1);
    const std::string num = withoutItalic(numMarkup), den = withoutItalic(denMarkup);
    const long long n = digitsValue(num), d = digitsValue(den);
    if (n >= 0 && d > 0 && n <= Limit && d <= Limit)
        return fraction(n, d);
    if (d > 0 && d <= Limit) // «икс пятых»
        if (std::string ord = ordinalFor(2, d); !ord.empty())
            return part(numMarkup) + ' ' + ord;
    return part(numMarkup) + ", делённое на " + part(denMarkup) + ',';
}

struct Sign {
    std::string_view text;
    std::string_view words;
};
// Longest first where one begins another.
constexpr Sign Signs[] = {
    {"<=", "меньше или равно"}, {">=", "больше или равно"}, {"≤", "меньше или равно"}, {"≥", "больше или равно"},
    {"≠", "не равно"},          {"<", "меньше"},            {">", "больше"},           {"=", "равно"},
    {"+", "плюс"},              {"−", "минус"},             {"×", "умножить на"},      {"·", "умножить на"},
};

constexpr std::string_view NoBreakSpace = "\u00a0";

} // namespace

std::string number(long long n, Gender gender, Case grammaticalCase)
{
    if (n < 0 || n > Limit)
        return std::to_string(n);
    if (n == 0)
        return std::string(Units[0][grammaticalCase == Case::Genitive ? 1 : 0]);
    std::string out;
    const int thousands = int(n / 1000), rest = int(n % 1000);
    if (thousands > 0) {
        belowThousand(out, thousands, Gender::Feminine, grammaticalCase);
        if (grammaticalCase == Case::Genitive)
            append(out, thousands % 10 == 1 && thousands % 100 != 11 ? "тысячи" : "тысяч");
        else
            append(out, counted(thousands, "тысяча", "тысячи", "тысяч"));
    }
    if (rest > 0)
        belowThousand(out, rest, gender, grammaticalCase);
    return out;
}

std::string_view counted(long long n, std::string_view one, std::string_view few, std::string_view many)
{
    if (n < 0)
        n = -n;
    const long long lastTwo = n % 100, last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return many;
    if (last == 1)
        return one;
    if (last >= 2 && last <= 4)
        return few;
    return many;
}

std::string fraction(long long numerator, long long denominator)
{
    const std::string ord = numerator >= 0 && numerator <= Limit ? ordinalFor(numerator, denominator) : std::string();
    if (ord.empty())
        return number(numerator) + ", делённое на " + number(denominator);
    return number(numerator, Gender::Feminine) + ' ' + ord;
}

std::string letter(std::string_view text)
{
    static constexpr std::array<std::string_view, 26> Latin{
        "а",  "бэ",  "цэ", "дэ", "е",  "эф", "же",  "аш", "и",  "йот", "ка", "эль",       "эм",
        "эн", "о",   "пэ", "ку", "эр", "эс", "тэ",  "у",  "вэ", "дубль-вэ", "икс", "игрек", "зэт"};
    if (text.size() == 1) {
        const char c = text[0];
        if (c >= 'a' && c <= 'z')
            return std::string(Latin[std::size_t(c - 'a')]);
        if (c >= 'A' && c <= 'Z')
            return std::string(Latin[std::size_t(c - 'A')]);
    }
    return std::string(text);
}

std::string spokenMarkup(std::string_view m)
{
    std::string out;
    auto word = [&](std::string_view w) {
        if (!out.empty() && out.back() != ' ')
            out += ' ';
        out += w;
        out += ' ';
    };
    for (std::size_t i = 0; i < m.size();) {
        const char c = m[i];
        if (c == '{') {
            const std::size_t close = m.find('}', i);
            const std::size_t end = close == std::string_view::npos ? m.size() : close;
            word(spokenFraction(m.substr(i + 1, end - i - 1)));
            i = end == m.size() ? end : end + 1;
            continue;
        }
        if (c == '_') {
            const std::size_t close = m.find('_', i + 1);
            const std::size_t end = close == std::string_view::npos ? m.size() : close;
            const std::string_view inside = m.substr(i + 1, end - i - 1);
            const std::string name = letter(inside);
            if (name != inside)
                word(name);
            else
                out += spokenMarkup(inside);
            i = end == m.size() ? end : end + 1;
            continue;
        }
        if (isDigit(c)) {
            std::size_t j = i;
            while (j < m.size() && isDigit(m[j]))
                ++j;
            const std::string_view whole = m.substr(i, j - i);
            // 2,5: a decimal, read as one says it at school: «две целых пять десятых».
            if (j + 1 < m.size() && (m[j] == ',' || m[j] == '.') && isDigit(m[j + 1])) {
                std::size_t k = j + 1;
                while (k < m.size() && isDigit(m[k]))
                    ++k;
                const std::string_view decimals = m.substr(j + 1, k - j - 1);
                const long long w = digitsValue(whole);
                if (w >= 0 && w <= Limit && decimals.size() <= 3) {
                    long long den = 1;
                    for (std::size_t t = 0; t < decimals.size(); ++t)
                        den *= 10;
                    word(number(w, Gender::Feminine) + ' ' + std::string(counted(w, "целая", "целых", "целых")) + ' ' +
                         fraction(digitsValue(decimals), den));
                    i = k;
                    continue;
                }
            }
            // 50 %: «пятьдесят процентов».
            std::size_t p = j;
            if (p < m.size() && m[p] == ' ')
                ++p;
            else if (m.substr(p, NoBreakSpace.size()) == NoBreakSpace)
                p += NoBreakSpace.size();
            if (p < m.size() && m[p] == '%') {
                const long long v = digitsValue(whole);
                word(numberOrDigits(whole) + ' ' + std::string(counted(v, "процент", "процента", "процентов")));
                i = p + 1;
                continue;
            }
            word(numberOrDigits(whole));
            i = j;
            continue;
        }
        if (c == '-' && i + 1 < m.size() && isDigit(m[i + 1]) && (out.empty() || out.back() == ' ')) {
            word("минус");
            ++i;
            continue;
        }
        if (c == '%') {
            word("процентов");
            ++i;
            continue;
        }
        bool signed_ = false;
        for (const Sign& s : Signs) {
            if (m.substr(i, s.text.size()) == s.text) {
                word(s.words);
                i += s.text.size();
                signed_ = true;
                break;
            }
        }
        if (signed_)
            continue;
        if (m.substr(i, NoBreakSpace.size()) == NoBreakSpace) {
            out += ' ';
            i += NoBreakSpace.size();
            continue;
        }
        // Punctuation sticks to the word before it.
        if ((c == ',' || c == '.' || c == '?' || c == '!' || c == ';' || c == ':') && !out.empty() &&
            out.back() == ' ')
            out.pop_back();
        out += c;
        ++i;
    }
    // One space between words, none at the ends.
    std::string tidy;
    for (char c : out) {
        if (c == ' ' && (tidy.empty() || tidy.back() == ' '))
            continue;
        tidy += c;
    }
    while (!tidy.empty() && tidy.back() == ' ')
        tidy.pop_back();
    return tidy;
}

} // namespace fd::words
