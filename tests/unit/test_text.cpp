// The text room: the UTF-8 decoder and the markup's tokens, which the words,
// the check, the typesetter, the reader and the writer all share.
#include "markup_tokens.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace fd::text {

void PrintTo(const Token& t, std::ostream* os)
{
    *os << "{" << static_cast<int>(t.kind) << " «" << t.text << "» " << t.column << "}";
}

namespace {

// The markup's tokens, which the check, the typesetter and the reading share.
struct TokensCase {
    std::string_view markup;
    std::vector<Token> tokens;
};

using K = TokenKind;
const TokensCase kTokens[] = {
    {"{12/7}",
     {{K::FractionOpen, "{", 1},
      {K::Text, "12", 2},
      {K::FractionBar, "/", 4},
      {K::Text, "7", 5},
      {K::FractionClose, "}", 6}}},
    {"Дробь _x_",
     {{K::Text, "Дробь", 1}, {K::Space, " ", 6}, {K::Italic, "_", 7}, {K::Text, "x", 8}, {K::Italic, "_", 9}}},
    {"72\u00a0мин", {{K::Text, "72", 1}, {K::NoBreakSpace, "\u00a0", 3}, {K::Text, "мин", 4}}},
    {"в\u00a0\u00a0{1/2}",
     {{K::Text, "в", 1},
      {K::NoBreakSpace, "\u00a0", 2},
      {K::NoBreakSpace, "\u00a0", 3},
      {K::FractionOpen, "{", 4},
      {K::Text, "1", 5},
      {K::FractionBar, "/", 6},
      {K::Text, "2", 7},
      {K::FractionClose, "}", 8}}},
    // A slash outside a fraction is text; every slash inside an open one is a bar.
    {"1/2 }", {{K::Text, "1/2", 1}, {K::Space, " ", 4}, {K::FractionClose, "}", 5}}},
    {"{1/2/3",
     {{K::FractionOpen, "{", 1},
      {K::Text, "1", 2},
      {K::FractionBar, "/", 3},
      {K::Text, "2", 4},
      {K::FractionBar, "/", 5},
      {K::Text, "3", 6}}},
    {"д\xff*\t", {{K::Text, "д", 1}, {K::InvalidUtf8, "\xff", 2}, {K::Asterisk, "*", 3}, {K::Control, "\t", 4}}},
    {"", {}},
};

class Tokens : public ::testing::TestWithParam<TokensCase> {};

TEST_P(Tokens, CoverTheMarkupInOrder) { EXPECT_EQ(tokenize(GetParam().markup), GetParam().tokens); }

INSTANTIATE_TEST_SUITE_P(Table, Tokens, ::testing::ValuesIn(kTokens));

// Strict UTF-8: each sequence its length and code point; anything else 0.
TEST(Utf8, DecodesStrictlyAndRefusesTheRest)
{
    struct Case {
        std::string_view bytes;
        std::size_t length;
        char32_t codePoint;
    };
    const Case cases[] = {
        {"a", 1, U'a'},
        {"д", 2, U'д'},
        {"\u00a0", 2, U'\u00a0'},
        {"€", 3, U'€'},
        {"\U0001F989", 4, U'\U0001F989'},
        {"\xff", 0, 0},
        {"\x80", 0, 0},             // a continuation byte alone
        {"\xd0", 0, 0},             // cut short
        {"\xc0\xaf", 0, 0},         // overlong
        {"\xe0\x80\xaf", 0, 0},     // overlong
        {"\xed\xa0\x80", 0, 0},     // a surrogate
        {"\xf4\x90\x80\x80", 0, 0}, // past U+10FFFF
    };
    for (const Case& c : cases) {
        char32_t cp = 0;
        EXPECT_EQ(decodeUtf8(c.bytes, 0, cp), c.length) << c.bytes;
        if (c.length) {
            EXPECT_EQ(cp, c.codePoint) << c.bytes;
        }
    }
}

// Where no page is drawn, the markup is read as one plain line: the same
// line for the pupil's stand-in, the editor's list and the teacher's table.
struct PlainCase {
    std::string_view markup;
    std::string_view line;
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << "«" << c.markup << "» → «" << c.line << "»"; }

const PlainCase kFractions[] = {
    {"Какой является дробь {12/7}?", "Какой является дробь 12/7?"},
    {"{1/2}", "1/2"},
    {"Дробь {_x_/5}\u00a0правильная, если _x_ < 5", "Дробь x/5 правильная, если x < 5"},
    {"Дробь _x_/5", "Дробь x/5"},
    {"{2,5/10}", "2,5/10"},
    {"{1/2}, {1/3}, {1/4}", "1/2, 1/3, 1/4"},
    {"a/b и {1/2}", "a/b и 1/2"}, // a slash outside a fraction is text
};
const PlainCase kMixedNumbers[] = {
    {"Запишите в виде неправильной дроби: 3{2/5}", "Запишите в виде неправильной дроби: 3 2/5"},
    {"12{3/4}", "12 3/4"},
    {"3\u00a0{2/5}", "3 2/5"},
    {"_3_{2/5}", "3 2/5"},
    {"{1/2}{1/3}", "1/2 1/3"}, // two fractions side by side
    {"{1/2}3", "1/2 3"},
    {"{1/2}_3_", "1/2 3"},
    {"{1/2}см", "1/2см"},
};
const PlainCase kSigns[] = {
    {"{3/4} > {2/3}", "3/4 > 2/3"},
    {"{2/7} + {3/7} = {5/7}", "2/7 + 3/7 = 5/7"},
    {"\u2212{1/2}", "\u22121/2"},
    {"\u22123{1/2}", "\u22123 1/2"},
    {"-3{1/2}", "-3 1/2"},
    {"{\u22121/2}", "\u22121/2"}, // a sign in front of a part needs no brackets
    {"{1/-2}", "1/-2"},
    {"{2+3/7}", "(2+3)/7"},
    {"{_a_\u2212_b_/_c_}", "(a\u2212b)/c"},
    {"{1/2\u00b73}", "1/(2\u00b73)"},
    {"{1+/2}", "1+/2"}, // a sign at the end joins nothing
};
const PlainCase kSpaces[] = {
    {"72\u00a0мин", "72 мин"},
    {"  Сравните   дроби  ", "Сравните дроби"},
    {"\u00a0\u00a0{1/2}\u00a0", "1/2"},
    {"Первая\nвторая\tстрока", "Первая вторая строка"},
    {"Первая\u2028вторая\u2029строка", "Первая вторая строка"},
    {"", ""},
    {" \u00a0 ", ""},
};
const PlainCase kEdgeMarkup[] = {
    {"{1/", "1/"},
    {"3{1/", "3 1/"},
    {"{1/2 правильная?", "1/2 правильная?"}, // never closed: as it stands, no brackets
    {"{12}", "12"},
    {"{}", ""},
    {"{/7}", "/7"},
    {"{12/}", "12/"},
    {"{1/2/3}", "1/(2/3)"},
    {"}{1/2}", "1/2"},
    {"__", ""},
    {"_x", "x"},
    {"{", ""},
    {"*жирный*", "*жирный*"},
    {"дробь \xff{1/2}", "дробь \ufffd1/2"},
    {"{3{1/2}/5}", "31/2/5"}, // nested, which the check refuses: still one line
};

class PlainLine : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainLine, IsTheMarkupReadOnOneLine) { EXPECT_EQ(plainText(GetParam().markup), GetParam().line); }

INSTANTIATE_TEST_SUITE_P(Fractions, PlainLine, ::testing::ValuesIn(kFractions));
INSTANTIATE_TEST_SUITE_P(MixedNumbers, PlainLine, ::testing::ValuesIn(kMixedNumbers));
INSTANTIATE_TEST_SUITE_P(Signs, PlainLine, ::testing::ValuesIn(kSigns));
INSTANTIATE_TEST_SUITE_P(Spaces, PlainLine, ::testing::ValuesIn(kSpaces));
INSTANTIATE_TEST_SUITE_P(EdgeMarkup, PlainLine, ::testing::ValuesIn(kEdgeMarkup));

// A file of nothing but opening marks, as a fuzzer or a stuck key writes it:
// one line still, in time linear in its length.
TEST(PlainLine, BrokenMarkupOfAnyLengthStillGivesALine)
{
    for (std::string_view unit : {"{", "{1/", "_{", "}", "{1/2}", "\xff"}) {
        std::string deep;
        for (int i = 0; i < 100000; ++i)
            deep += unit;
        const std::string line = plainText(deep);
        EXPECT_EQ(line.find('{'), std::string::npos) << unit;
        EXPECT_EQ(line.find('\n'), std::string::npos) << unit;
    }
}

} // namespace
} // namespace fd::text
