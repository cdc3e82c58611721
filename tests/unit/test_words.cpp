// Russian numbers, fractions and markup in words: every unit and gender in the
// forms that go wrong (11–14, 21, 22, 25), genitives, denominators after 1, 2–4
// and 5+, and markup read as a teacher reads it.
#include "words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace fd::words {
namespace {

struct NumberCase {
    long long n;
    Gender gender;
    Case grammaticalCase;
    std::string_view words;
};

constexpr Gender M = Gender::Masculine, F = Gender::Feminine, N = Gender::Neuter;
constexpr Case Nom = Case::Nominative, Gen = Case::Genitive;

const NumberCase kNumbers[] = {
    {0, M, Nom, "ноль"},
    {0, M, Gen, "нуля"},
    {1, M, Nom, "один"},
    {1, F, Nom, "одна"},
    {1, N, Nom, "одно"},
    {2, M, Nom, "два"},
    {2, F, Nom, "две"},
    {2, N, Nom, "два"},
    {11, F, Nom, "одиннадцать"},
    {12, F, Nom, "двенадцать"},
    {14, M, Nom, "четырнадцать"},
    {21, M, Nom, "двадцать один"},
    {21, F, Nom, "двадцать одна"},
    {21, N, Nom, "двадцать одно"},
    {22, M, Nom, "двадцать два"},
    {22, F, Nom, "двадцать две"},
    {25, F, Nom, "двадцать пять"},
    {40, M, Nom, "сорок"},
    {90, M, Nom, "девяносто"},
    {101, F, Nom, "сто одна"},
    {999, M, Nom, "девятьсот девяносто девять"},
    {1000, M, Nom, "одна тысяча"},
    {2000, M, Nom, "две тысячи"},
    {5000, M, Nom, "пять тысяч"},
    {7000, M, Nom, "семь тысяч"},
    {11000, M, Nom, "одиннадцать тысяч"},
    {21021, F, Nom, "двадцать одна тысяча двадцать одна"},
    // Genitive, as in «задание 3 из пяти».
    {1, N, Gen, "одного"},
    {1, F, Gen, "одной"},
    {2, N, Gen, "двух"},
    {3, N, Gen, "трёх"},
    {4, N, Gen, "четырёх"},
    {5, N, Gen, "пяти"},
    {8, N, Gen, "восьми"},
    {10, N, Gen, "десяти"},
    {11, N, Gen, "одиннадцати"},
    {12, N, Gen, "двенадцати"},
    {14, N, Gen, "четырнадцати"},
    {20, N, Gen, "двадцати"},
    {21, N, Gen, "двадцати одного"},
    {40, N, Gen, "сорока"},
    {90, N, Gen, "девяноста"},
    {100, N, Gen, "ста"},
    {200, N, Gen, "двухсот"},
    {-3, M, Nom, "-3"},
    {1000000, M, Nom, "1000000"},
};

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, AgreeWithGenderAndCase)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(number(c.n, c.gender, c.grammaticalCase), c.words);
}

INSTANTIATE_TEST_SUITE_P(Table, Numbers, ::testing::ValuesIn(kNumbers),
                         [](const ::testing::TestParamInfo<NumberCase>& info) {
                             const NumberCase& c = info.param;
                             return (c.n < 0 ? "minus" + std::to_string(-c.n) : std::to_string(c.n)) + "_" +
                                    (c.gender == M ? "m" : c.gender == F ? "f" : "n") +
                                    (c.grammaticalCase == Nom ? "_nom" : "_gen");
                         });

// The noun after a count, for every unit the program counts: the forms after
// 1, 2–4 and 5+, and the teens, where «двенадцать минуты» is the slip.
struct CountedCase {
    long long n;
    std::string_view hours, minutes, seconds, tasks;
};

const CountedCase kCounted[] = {
    {0, "часов", "минут", "секунд", "заданий"},     {1, "час", "минута", "секунда", "задание"},
    {2, "часа", "минуты", "секунды", "задания"},    {4, "часа", "минуты", "секунды", "задания"},
    {5, "часов", "минут", "секунд", "заданий"},     {11, "часов", "минут", "секунд", "заданий"},
    {12, "часов", "минут", "секунд", "заданий"},    {13, "часов", "минут", "секунд", "заданий"},
    {14, "часов", "минут", "секунд", "заданий"},    {21, "час", "минута", "секунда", "задание"},
    {22, "часа", "минуты", "секунды", "задания"},   {25, "часов", "минут", "секунд", "заданий"},
    {111, "часов", "минут", "секунд", "заданий"},   {112, "часов", "минут", "секунд", "заданий"},
    {101, "час", "минута", "секунда", "задание"},   {1012, "часов", "минут", "секунд", "заданий"},
};

class Counted : public ::testing::TestWithParam<CountedCase> {};

TEST_P(Counted, NounTakesTheFormOfItsCount)
{
    const CountedCase& c = GetParam();
    EXPECT_EQ(counted(c.n, "час", "часа", "часов"), c.hours);
    EXPECT_EQ(counted(c.n, "минута", "минуты", "минут"), c.minutes);
    EXPECT_EQ(counted(c.n, "секунда", "секунды", "секунд"), c.seconds);
    EXPECT_EQ(counted(c.n, "задание", "задания", "заданий"), c.tasks);
}

INSTANTIATE_TEST_SUITE_P(Table, Counted, ::testing::ValuesIn(kCounted),
                         [](const ::testing::TestParamInfo<CountedCase>& info) {
                             return "n" + std::to_string(info.param.n);
                         });

struct FractionCase {
    long long numerator, denominator;
    std::string_view words;
};

const FractionCase kFractions[] = {
    {1, 2, "одна вторая"},
    {2, 3, "две третьих"},
    {1, 3, "одна третья"},
    {3, 4, "три четвёртых"},
    {12, 7, "двенадцать седьмых"},
    {11, 10, "одиннадцать десятых"},
    {11, 12, "одиннадцать двенадцатых"},
    {21, 100, "двадцать одна сотая"},
    {22, 25, "двадцать две двадцать пятых"},
    {25, 21, "двадцать пять двадцать первых"},
    {1, 21, "одна двадцать первая"},
    {3, 20, "три двадцатых"},
    {1, 40, "одна сороковая"},
    {43, 1000, "сорок три тысячных"},
    {1, 1000, "одна тысячная"},
    {7, 2000, "семь двухтысячных"},
    {5, 120, "пять сто двадцатых"},
    {1, 123, "одна сто двадцать третья"},
    {101, 200, "сто одна двухсотая"},
    {0, 5, "ноль пятых"},
    {1, 12345, "одна двенадцать тысяч триста сорок пятая"},
    {6, 5, "шесть пятых"},
    {4, 1, "четыре первых"},
};

class Fractions : public ::testing::TestWithParam<FractionCase> {};

TEST_P(Fractions, AreReadAsATeacherReadsThem)
{
    const FractionCase& c = GetParam();
    EXPECT_EQ(fraction(c.numerator, c.denominator), c.words);
}

INSTANTIATE_TEST_SUITE_P(Table, Fractions, ::testing::ValuesIn(kFractions),
                         [](const ::testing::TestParamInfo<FractionCase>& info) {
                             return std::to_string(info.param.numerator) + "_" +
                                    std::to_string(info.param.denominator);
                         });

TEST(Fractions, WithoutAnOrdinalAreSaidAsADivision)
{
    EXPECT_EQ(fraction(3, 0), "три, делённое на ноль");
    EXPECT_EQ(fraction(1, 1234567), "один, делённое на 1234567");
}

struct MarkupCase {
    const char* name;
    std::string_view markup, spoken;
};

const MarkupCase kMarkup[] = {
    {"Fraction", "Какой является дробь {12/7}?", "Какой является дробь двенадцать седьмых?"},
    {"FractionsInAList", "{1/2}, {6/7} и {3/8}", "одна вторая, шесть седьмых и три восьмых"},
    {"LetterOverNumber", "Дробь {_x_/5} правильная", "Дробь икс пятых правильная"},
    {"NumberOverLetter", "дробь {4/_a_}", "дробь четыре, делённое на а,"},
    {"Relations", "_x_ = 5 или _x_ < 5", "икс равно пять или икс меньше пять"},
    {"Greater", "{3/4} > {2/3}", "три четвёртых больше две третьих"},
    {"LessOrEqual", "_a_ ≤ 1", "а меньше или равно один"},
    {"NoBreakSpacesAndUnits", "72\u00a0мин", "семьдесят два мин"},
    {"Decimal", "2,5 и 0,25", "две целых пять десятых и ноль целых двадцать пять сотых"},
    {"OneWhole", "1,7", "одна целая семь десятых"},
    {"ListIsNoDecimal", "1, 2, 3", "один, два, три"},
    {"Percent", "50\u00a0% и 1 %", "пятьдесят процентов и один процент"},
    {"Minus", "-3 + 2", "минус три плюс два"},
    {"CyrillicItalicStays", "_а_ больше", "а больше"},
    {"BigNumberStaysDigits", "1234567", "1234567"},
    {"Thousands", "7000\u00a0кг", "семь тысяч кг"},
    {"LetterY", "_y_", "игрек"},
};

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, IsReadInWords)
{
    EXPECT_EQ(spokenMarkup(GetParam().markup), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(Table, Markup, ::testing::ValuesIn(kMarkup),
                         [](const ::testing::TestParamInfo<MarkupCase>& info) { return info.param.name; });

TEST(Markup, BrokenMarkupStillEndsInWords)
{
    for (std::string_view m : {"{12/7", "_x", "{", "_", "{/}", "{_/_}", "}{", "\xff{1/"})
        EXPECT_NO_THROW(spokenMarkup(m)) << m;
}

} // namespace
} // namespace fd::words
