// Task markup read aloud: the markup's tokens become numbers, fractions, words
// and signs, and these are read left to right, each number in the case that
// the word or sign before it governs.
#include "markup_tokens.h"
#include "utf8.h"
#include "words.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <vector>

namespace fd::words {
namespace {

using text::decodeUtf8;
using text::Token;
using text::tokenize;
using text::TokenKind;

using Tokens = std::span<const Token>;
constexpr long long Limit = 999'999;

// ---------------------------------------------------------------- nouns

using Forms = std::array<std::string, 6>; // by Case

std::size_t at(Case c) { return static_cast<std::size_t>(c); }
bool endsInOne(long long n) { return n % 10 == 1 && n % 100 != 11; }

struct Noun {
    Gender gender;
    Forms one, many; // singular and plural, each in the six cases
};

Noun hardMasculine(const std::string& s) // метр, час, процент
{
    return {Gender::Masculine,
            {s, s + "а", s + "у", s, s + "ом", s + "е"},
            {s + "ы", s + "ов", s + "ам", s + "ы", s + "ами", s + "ах"}};
}

Noun feminineA(const std::string& s) // минута, секунда, тонна
{
    return {Gender::Feminine,
            {s + "а", s + "ы", s + "е", s + "у", s + "ой", s + "е"},
            {s + "ы", s, s + "ам", s + "ы", s + "ами", s + "ах"}};
}

struct Unit {
    std::vector<std::string_view> abbreviations;
    Noun noun;
    bool pluralOnly = false; // сутки
};

// Written after a number, as in a textbook: «21 мин», «2,5 кг», «{6/5} ч», «25 %».
const std::vector<Unit>& units()
{
    static const std::vector<Unit> table{
        {{"с", "сек"}, feminineA("секунд")},
        {{"мин"}, feminineA("минут")},
        {{"ч"}, hardMasculine("час")},
        {{"сут"},
         {Gender::Masculine,
          {"сутки", "суток", "суткам", "сутки", "сутками", "сутках"},
          {"сутки", "суток", "суткам", "сутки", "сутками", "сутках"}},
         true},
        {{"кг"}, hardMasculine("килограмм")},
        {{"г"}, hardMasculine("грамм")},
        {{"т"}, feminineA("тонн")},
        {{"ц"}, hardMasculine("центнер")},
        {{"м"}, hardMasculine("метр")},
        {{"см"}, hardMasculine("сантиметр")},
        {{"мм"}, hardMasculine("миллиметр")},
        {{"дм"}, hardMasculine("дециметр")},
        {{"км"}, hardMasculine("километр")},
        {{"л"}, hardMasculine("литр")},
        {{"р", "руб"},
         {Gender::Masculine,
          {"рубль", "рубля", "рублю", "рубль", "рублём", "рубле"},
          {"рубли", "рублей", "рублям", "рубли", "рублями", "рублях"}}},
        {{"к", "коп"},
         {Gender::Feminine,
          {"копейка", "копейки", "копейке", "копейку", "копейкой", "копейке"},
          {"копейки", "копеек", "копейкам", "копейки", "копейками", "копейках"}}},
        {{"%"}, hardMasculine("процент")},
    };
    return table;
}

const Unit* unitFor(std::string_view abbreviation)
{
    for (const Unit& u : units())
        for (std::string_view a : u.abbreviations)
            if (a == abbreviation)
                return &u;
    return nullptr;
}

// Feminine nouns a teacher writes out after a number («21 минута», «2 доли»):
// the number takes their gender, the noun stays as written.
bool countsFeminine(std::string_view word)
{
    for (std::string_view stem : {"минут", "секунд", "тонн", "копе", "част", "дол", "дроб", "задач", "клетк",
                                  "страниц", "тысяч"})
        if (word.substr(0, stem.size()) == stem)
            return true;
    return false;
}

// The noun after a whole number in a case: «одна минута», «две минуты», «пять
// минут»; in the other cases the plural of that case, after one the singular.
std::string_view nounAfter(long long n, Case c, const Noun& noun)
{
    if (c == Case::Nominative || c == Case::Accusative)
        return counted(n, noun.one[at(c)], noun.one[at(Case::Genitive)], noun.many[at(Case::Genitive)]);
    return endsInOne(n) ? noun.one[at(c)] : noun.many[at(c)];
}

constexpr std::array<std::string_view, 6> Unity{"единица", "единицы", "единице", "единицу", "единицей", "единице"};
constexpr std::array<std::string_view, 6> WholeOne{"целая", "целой", "целой", "целую", "целой", "целой"};
constexpr std::array<std::string_view, 6> WholeMany{"целых", "целых", "целым", "целых", "целыми", "целых"};
// «одни сутки», «двое суток»: сутки are counted with these.
constexpr std::array<std::string_view, 6> OnePlural{"одни", "одних", "одним", "одни", "одними", "одних"};
constexpr std::array<std::string_view, 3> Collective{"двое", "трое", "четверо"};

// «две целых», «одной целой», «двумя целыми».
std::string wholePart(long long w, Case c)
{
    return number(w, Gender::Feminine, c) + ' ' + std::string(endsInOne(w) ? WholeOne[at(c)] : WholeMany[at(c)]);
}

// A whole number with сутки: its last word is «одни» or «двое» where Russian counts them so.
std::string countOfDays(long long n, Case c, const Noun& days)
{
    std::string s = number(n, Gender::Masculine, c);
    const std::size_t last = s.rfind(' ') == std::string::npos ? 0 : s.rfind(' ') + 1;
    const bool nominal = c == Case::Nominative || c == Case::Accusative;
    if (endsInOne(n))
        s.replace(last, std::string::npos, OnePlural[at(c)]);
    else if (nominal && n % 100 / 10 != 1 && n % 10 >= 2 && n % 10 <= 4)
        s.replace(last, std::string::npos, Collective[std::size_t(n % 10 - 2)]);
    const std::string_view noun = nominal && !endsInOne(n) ? std::string_view("суток") : days.many[at(c)];
    return s + ' ' + std::string(noun);
}

// ---------------------------------------------------------------- items

enum class ItemKind {
    Word,     // letters: a word of the task, as written
    Number,   // a whole number
    Decimal,  // 2,5
    Fraction, // {3/4}, {_x_/5}
    Mixed,    // 2{1/3}, 2 {1/3}
    Letter,   // _x_: its name
    Sign,     // < > = ≤ ≥ ≠ + − × · ÷ % and a minus before a number
    Punct,    // , . ? ! ; :
    Space,
    Other, // anything else, as written
};

struct Item {
    ItemKind kind;
    std::string text; // as written; for a letter its name; for a fraction that is no number, its parts' words
    long long whole = -1, numerator = -1, denominator = -1;
    std::string numeratorWords = {}, denominatorWords = {}; // of a fraction that is not two numbers
};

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

bool isLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0x24f && c != 0xd7 && c != 0xf7) ||
           (c >= 0x400 && c <= 0x52f);
}

constexpr std::string_view SignTexts[] = {"<=", ">=", "≤", "≥", "≠", "<", ">", "=", "+", "−", "×", "·", "÷", "%"};

// Fractions and italics inside one another deeper than this are read as their
// text: real tasks never nest them, and a file of nothing but «{» must not
// overflow the stack.
constexpr int MaxNesting = 8;

std::string readTokens(Tokens tokens, int depth = 0);

// Plain text of the markup (no spaces in it: those are tokens of their own) as items.
void lexText(std::string_view s, std::vector<Item>& items)
{
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (isDigit(c)) {
            std::size_t j = i;
            while (j < s.size() && isDigit(s[j]))
                ++j;
            const long long whole = digitsValue(s.substr(i, j - i));
            // 2,5: a decimal; «1, 2, 3» is a list.
            if (j + 1 < s.size() && (s[j] == ',' || s[j] == '.') && isDigit(s[j + 1])) {
                std::size_t k = j + 1;
                while (k < s.size() && isDigit(s[k]))
                    ++k;
                if (whole >= 0 && whole <= Limit && k - j - 1 <= 3) {
                    long long den = 1;
                    for (std::size_t t = j + 1; t < k; ++t)
                        den *= 10;
                    items.push_back({ItemKind::Decimal, std::string(s.substr(i, k - i)), whole,
                                     digitsValue(s.substr(j + 1, k - j - 1)), den});
                    i = k;
                    continue;
                }
            }
            items.push_back({whole >= 0 && whole <= Limit ? ItemKind::Number : ItemKind::Other,
                             std::string(s.substr(i, j - i)), whole});
            i = j;
            continue;
        }
        // A minus before a number, not a hyphen inside a word.
        if (c == '-' && i + 1 < s.size() && isDigit(s[i + 1]) &&
            (items.empty() || (items.back().kind != ItemKind::Word && items.back().kind != ItemKind::Other &&
                               items.back().kind != ItemKind::Punct))) {
            items.push_back({ItemKind::Sign, "-"});
            ++i;
            continue;
        }
        bool sign = false;
        for (std::string_view t : SignTexts) {
            if (s.substr(i, t.size()) == t) {
                items.push_back({ItemKind::Sign, std::string(t)});
                i += t.size();
                sign = true;
                break;
            }
        }
        if (sign)
            continue;
        if (std::string_view(",.?!;:").find(c) != std::string_view::npos) {
            items.push_back({ItemKind::Punct, std::string(1, c)});
            ++i;
            continue;
        }
        char32_t cp;
        std::size_t len = decodeUtf8(s, i, cp);
        if (len == 0) {
            items.push_back({ItemKind::Other, std::string(s.substr(i, 1))});
            ++i;
            continue;
        }
        if (!isLetter(cp)) {
            items.push_back({ItemKind::Other, std::string(s.substr(i, len))});
            i += len;
            continue;
        }
        // A word: letters, and hyphens between them («из-за»).
        std::size_t j = i;
        while (j < s.size()) {
            char32_t d;
            const std::size_t l = decodeUtf8(s, j, d);
            if (l > 0 && isLetter(d)) {
                j += l;
            } else if (s[j] == '-' && j + 1 < s.size() && decodeUtf8(s, j + 1, d) > 0 && isLetter(d)) {
                ++j;
            } else {
                break;
            }
        }
        items.push_back({ItemKind::Word, std::string(s.substr(i, j - i))});
        i = j;
    }
}

// The plain text of tokens, italics dropped: what a fraction's part says in digits.
std::string textOf(Tokens tokens)
{
    std::string out;
    for (const Token& t : tokens)
        if (t.kind != TokenKind::Italic)
            out += t.text;
    return out;
}

void lex(Tokens tokens, std::vector<Item>& items, int depth = 0)
{
    if (depth > MaxNesting) {
        items.push_back({ItemKind::Other, textOf(tokens)});
        return;
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case TokenKind::Text: lexText(t.text, items); break;
        case TokenKind::Space:
        case TokenKind::NoBreakSpace: items.push_back({ItemKind::Space, " "}); break;
        case TokenKind::FractionOpen: {
            const text::Fraction parts = fractionAt(tokens, i);
            if (!parts.hasBar) { // not a fraction: its words
                lex(parts.numerator, items, depth + 1);
            } else {
                const Tokens num = parts.numerator, den = parts.denominator;
                Item f{ItemKind::Fraction, ""};
                f.numerator = digitsValue(textOf(num));
                f.denominator = digitsValue(textOf(den));
                if (f.numerator > Limit || f.denominator > Limit || f.denominator == 0)
                    f.numerator = f.denominator = -1;
                f.numeratorWords = readTokens(num, depth + 1);
                f.denominatorWords = readTokens(den, depth + 1);
                items.push_back(std::move(f));
            }
            i = parts.close;
            break;
        }
        case TokenKind::Italic: {
            std::size_t close = i + 1;
            while (close < tokens.size() && tokens[close].kind != TokenKind::Italic)
                ++close;
            const Tokens inside = tokens.subspan(i + 1, close - i - 1);
            const std::string text = textOf(inside);
            if (std::string name = letter(text); name != text)
                items.push_back({ItemKind::Letter, std::move(name)});
            else
                lex(inside, items, depth + 1);
            i = close;
            break;
        }
        default: items.push_back({ItemKind::Other, std::string(t.text)}); break;
        }
    }
    // 2{1/3} and 2 {1/3}: a mixed number.
    std::vector<Item> merged;
    for (Item& item : items) {
        const std::size_t n = merged.size();
        if (item.kind == ItemKind::Fraction && item.numerator >= 0 && item.denominator > 0) {
            const bool spaced = n >= 2 && merged[n - 1].kind == ItemKind::Space;
            Item* whole = spaced ? &merged[n - 2] : n >= 1 ? &merged[n - 1] : nullptr;
            if (whole && whole->kind == ItemKind::Number) {
                whole->kind = ItemKind::Mixed;
                whole->numerator = item.numerator;
                whole->denominator = item.denominator;
                if (spaced)
                    merged.pop_back();
                continue;
            }
        }
        merged.push_back(std::move(item));
    }
    items = std::move(merged);
}

// ---------------------------------------------------------------- reading

std::string lowered(std::string_view w)
{
    std::string out;
    for (std::size_t i = 0; i < w.size();) {
        char32_t c;
        const std::size_t len = decodeUtf8(w, i, c);
        if (len == 0) {
            out += w[i++];
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        else if (c >= 0x410 && c <= 0x42f)
            c += 0x20;
        else if (c == 0x401)
            c = 0x451;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        } else {
            out += w.substr(i, len);
        }
        i += len;
    }
    return out;
}

bool startsUpper(std::string_view w)
{
    char32_t c;
    return !w.empty() && decodeUtf8(w, 0, c) > 0 && ((c >= 'A' && c <= 'Z') || (c >= 0x410 && c <= 0x42f) || c == 0x401);
}

// The case the next number takes; relational: after a comparison, where 1 is «единица».
struct Government {
    Case grammaticalCase = Case::Nominative;
    bool relational = false;
};

struct Governor {
    std::string_view word;
    Case grammaticalCase;
    bool relational;
};

constexpr Case Nom = Case::Nominative, Gen = Case::Genitive, Dat = Case::Dative, Acc = Case::Accusative,
               Ins = Case::Instrumental, Prep = Case::Prepositional;

constexpr Governor Governors[] = {
    {"больше", Gen, true},  {"меньше", Gen, true},  {"равно", Dat, true},   {"равна", Dat, true},
    {"равны", Dat, true},   {"равен", Dat, true},   {"равняется", Dat, true}, {"между", Ins, true},
    {"из", Gen, false},     {"от", Gen, false},     {"до", Gen, false},     {"без", Gen, false},
    {"около", Gen, false},  {"для", Gen, false},    {"после", Gen, false},  {"кроме", Gen, false},
    {"к", Dat, false},      {"ко", Dat, false},     {"по", Dat, false},     {"с", Ins, false},
    {"со", Ins, false},     {"на", Acc, false},     {"за", Acc, false},     {"через", Acc, false},
    {"про", Acc, false},    {"о", Prep, false},     {"об", Prep, false},    {"при", Prep, false},
    // The tasks' verbs take what they act on in the accusative: «сравните одну вторую и одну третью».
    {"сравните", Acc, false}, {"найдите", Acc, false}, {"сложите", Acc, false}, {"вычтите", Acc, false},
    {"прибавьте", Acc, false}, {"отнимите", Acc, false}, {"запишите", Acc, false}, {"отметьте", Acc, false},
    {"умножьте", Acc, false}, {"разделите", Acc, false}, {"сократите", Acc, false}, {"представьте", Acc, false},
    {"прибавить", Acc, false}, {"вычесть", Acc, false}, {"сложить", Acc, false}, {"сравнить", Acc, false},
};

struct SignReading {
    std::string_view sign, words;
    Government government;
};

constexpr SignReading Signs[] = {
    {"<", "меньше", {Gen, true}},
    {">", "больше", {Gen, true}},
    {"=", "равно", {Dat, true}},
    {"≠", "не равно", {Dat, true}},
    {"<=", "меньше или равно", {Dat, true}},
    {"≤", "меньше или равно", {Dat, true}},
    {">=", "больше или равно", {Dat, true}},
    {"≥", "больше или равно", {Dat, true}},
    {"+", "плюс", {}},
    {"−", "минус", {}},
    {"×", "умножить на", {Acc, false}},
    {"·", "умножить на", {Acc, false}},
    {"÷", "разделить на", {Acc, false}},
    {"%", "процентов", {}},
};

// The forms of «дробь»: words in apposition, which pass the case on to the
// fraction they name («между дробями одной седьмой и пятью седьмыми»).
bool isFractionNoun(std::string_view w)
{
    for (std::string_view f : {"дробь", "дроби", "дробью", "дробей", "дробям", "дробями", "дробях"})
        if (w == f)
            return true;
    return false;
}

class Reader {
public:
    explicit Reader(std::vector<Item> items) : items_(std::move(items)) {}

    std::string read()
    {
        for (i_ = 0; i_ < items_.size(); ++i_)
            step(items_[i_]);
        // One space between words, none at the ends.
        std::string tidy;
        for (char c : out_) {
            if (c == ' ' && (tidy.empty() || tidy.back() == ' '))
                continue;
            tidy += c;
        }
        while (!tidy.empty() && tidy.back() == ' ')
            tidy.pop_back();
        return tidy;
    }

private:
    void word(std::string_view w)
    {
        if (!out_.empty() && out_.back() != ' ')
            out_ += ' ';
        out_ += w;
        out_ += ' ';
    }
    void punct(std::string_view p) // sticks to the word before it
    {
        if (!out_.empty() && out_.back() == ' ')
            out_.pop_back();
        out_ += p;
    }

    // The next item that is not a space, at or after k; npos if none.
    std::size_t next(std::size_t k) const
    {
        while (k < items_.size() && items_[k].kind == ItemKind::Space)
            ++k;
        return k < items_.size() ? k : std::string::npos;
    }

    // The unit written after the number at i_ (one space at most between), or none.
    const Unit* unitAfter(std::size_t& end) const
    {
        std::size_t k = i_ + 1;
        if (k < items_.size() && items_[k].kind == ItemKind::Space)
            ++k;
        if (k >= items_.size())
            return nullptr;
        const Item& it = items_[k];
        const Unit* u = nullptr;
        if (it.kind == ItemKind::Sign && it.text == "%")
            u = unitFor("%");
        else if (it.kind == ItemKind::Word)
            u = unitFor(lowered(it.text));
        // «с» and «к» are also prepositions: before a number they are those («{1/2} с {1/3}»).
        if (u && (u->abbreviations.front() == "с" || u->abbreviations.front() == "к")) {
            const std::size_t n = next(k + 1);
            if (n != std::string::npos && items_[n].kind != ItemKind::Word && items_[n].kind != ItemKind::Punct)
                return nullptr;
        }
        if (u)
            end = k;
        return u;
    }

    bool feminineNounAfter() const
    {
        const std::size_t k = i_ + 1 < items_.size() && items_[i_ + 1].kind == ItemKind::Space ? i_ + 2 : i_ + 1;
        return k < items_.size() && items_[k].kind == ItemKind::Word && countsFeminine(lowered(items_[k].text));
    }

    // «в 3 раза», «в 2 ч»: the accusative; else «в» of place, the prepositional.
    Case caseAfterV() const
    {
        const std::size_t n = next(i_ + 1);
        if (n == std::string::npos || items_[n].kind != ItemKind::Number)
            return Prep;
        const std::size_t w = next(n + 1);
        if (w == std::string::npos || items_[w].kind != ItemKind::Word)
            return Prep;
        const std::string lw = lowered(items_[w].text);
        for (std::string_view timed : {"раз", "час", "ч", "мин", "с", "сек", "секунд"})
            if (lw.substr(0, timed.size()) == timed && (timed.size() > 1 || lw.size() == 1))
                return Acc;
        return Prep;
    }

    // After a unit's abbreviation: its dot, if any, is swallowed, unless it also ends the sentence.
    void skipUnit(std::size_t end)
    {
        i_ = end;
        // «60 км/ч»: kilometres an hour.
        if (i_ + 2 < items_.size() && items_[i_ + 1].text == "/" && items_[i_ + 2].kind == ItemKind::Word) {
            const std::string per = lowered(items_[i_ + 2].text);
            for (const auto& [abbreviation, said] : {std::pair{"ч", "в час"}, {"мин", "в минуту"}, {"с", "в секунду"}})
                if (per == abbreviation) {
                    word(said);
                    i_ += 2;
                }
        }
        if (i_ + 1 < items_.size() && items_[i_ + 1].kind == ItemKind::Punct && items_[i_ + 1].text == ".") {
            ++i_;
            const std::size_t n = next(i_ + 1);
            if (n == std::string::npos || (items_[n].kind == ItemKind::Word && startsUpper(items_[n].text)))
                punct(".");
        }
    }

    void governed(const std::string& said)
    {
        // «о» before a vowel is «об»: «об одной второй».
        if (aboutAt_ != std::string::npos)
            for (std::string_view vowel : {"о", "а", "и", "у", "э"})
                if (said.compare(0, vowel.size(), vowel) == 0) {
                    out_.insert(aboutAt_, "б");
                    break;
                }
        aboutAt_ = std::string::npos;
        word(said);
        carried_ = government_;
        carry_ = government_.grammaticalCase != Nom;
        government_ = {};
    }

    void step(const Item& it)
    {
        const Case c = government_.grammaticalCase;
        if (it.kind != ItemKind::Space && it.kind != ItemKind::Number && it.kind != ItemKind::Decimal &&
            it.kind != ItemKind::Fraction && it.kind != ItemKind::Mixed)
            aboutAt_ = std::string::npos;
        switch (it.kind) {
        case ItemKind::Space: out_ += ' '; return;
        case ItemKind::Other: out_ += it.text; return;
        case ItemKind::Punct:
            punct(it.text);
            // A list goes on in the case it began with; a colon, a full stop, a question end it.
            if (it.text == "," && carry_)
                government_ = carried_;
            else
                government_ = {}, carry_ = false;
            return;
        case ItemKind::Sign:
            if (it.text == "-") { // a minus before a number: the number keeps its case
                word("минус");
                return;
            }
            for (const SignReading& s : Signs) {
                if (s.sign == it.text) {
                    word(s.words);
                    government_ = s.government;
                    carry_ = false;
                    return;
                }
            }
            out_ += it.text;
            return;
        case ItemKind::Letter: governed(it.text); return;
        case ItemKind::Word: {
            out_ += it.text;
            const std::string w = lowered(it.text);
            if ((w == "и" || w == "или") && carry_) {
                government_ = carried_;
                return;
            }
            if (isFractionNoun(w))
                return;
            carry_ = false;
            government_ = {};
            if (w == "о")
                aboutAt_ = out_.size();
            if (w == "в" || w == "во") {
                government_ = {caseAfterV(), false};
                return;
            }
            for (const Governor& g : Governors)
                if (g.word == w)
                    government_ = {g.grammaticalCase, g.relational};
            return;
        }
        case ItemKind::Number: {
            std::size_t end = 0;
            const Unit* unit = unitAfter(end);
            std::string said;
            if (unit && unit->pluralOnly) {
                said = countOfDays(it.whole, c, unit->noun);
            } else if (unit) {
                said = number(it.whole, unit->noun.gender, c) + ' ' + std::string(nounAfter(it.whole, c, unit->noun));
            } else if (it.whole == 1 && government_.relational && !feminineNounAfter()) {
                said = Unity[at(c)];
            } else {
                said = number(it.whole, feminineNounAfter() ? Gender::Feminine : Gender::Masculine, c);
            }
            governed(said);
            if (unit)
                skipUnit(end);
            return;
        }
        case ItemKind::Decimal:
        case ItemKind::Mixed:
        case ItemKind::Fraction: {
            std::string said;
            if (it.kind == ItemKind::Decimal || it.kind == ItemKind::Mixed)
                said = wholePart(it.whole, c) + ' ' + fraction(it.numerator, it.denominator, c);
            else if (it.numerator >= 0 && it.denominator > 0)
                said = fraction(it.numerator, it.denominator, c);
            else if (std::string ord = it.denominator > 0 ? ordinal(2, it.denominator, c) : std::string();
                     !ord.empty())
                said = it.numeratorWords + ' ' + ord; // «икс пятых»
            else
                said = it.numeratorWords + ", делённое на " + it.denominatorWords + ',';
            // After a fraction or a decimal the unit is in the genitive singular: «шесть пятых часа».
            std::size_t end = 0;
            const Unit* unit = unitAfter(end);
            if (unit)
                said += ' ' + unit->noun.one[at(Gen)];
            governed(said);
            if (unit)
                skipUnit(end);
            return;
        }
        }
    }

    std::vector<Item> items_;
    std::size_t i_ = 0;
    std::string out_;
    Government government_, carried_;
    bool carry_ = false; // «и», «или» and a comma pass carried_ on to the next number
    std::size_t aboutAt_ = std::string::npos; // where «о» ends in out_, while a number may follow it
};

std::string readTokens(Tokens tokens, int depth)
{
    std::vector<Item> items;
    lex(tokens, items, depth);
    return Reader(std::move(items)).read();
}

} // namespace

std::string spokenMarkup(std::string_view markup) { return readTokens(tokenize(markup)); }

} // namespace fd::words
