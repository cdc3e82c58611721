// The text room: the UTF-8 decoder and the markup's tokens, which the words,
// the check, the typesetter, the reader and the writer all share.
#include "markup_tokens.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <utility>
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

// Where no page is drawn, the markup is read as one plain line.
TEST(PlainText, KeepsWholePartsApartAndDropsTheMarks)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Какой является дробь {12/7}?", "Какой является дробь 12/7?"},
        {"Запишите в виде неправильной дроби: 3{2/5}", "Запишите в виде неправильной дроби: 3 2/5"},
        {"{2/7} + {3/7}", "2/7 + 3/7"},
        {"Дробь _x_/5", "Дробь x/5"},
        {"72\u00a0мин", "72 мин"},
        {"{1/", "1/"},
    };
    for (const auto& [markup, plain] : cases)
        EXPECT_EQ(plainText(markup), plain) << markup;
}

} // namespace
} // namespace fd::text
