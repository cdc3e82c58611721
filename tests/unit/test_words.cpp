// Russian numbers, fractions and markup in words: every unit and gender in the
// forms that go wrong (11–14, 21, 22, 25), the six cases, denominators after 1,
// 2–4 and 5+, and the phrase table: markup read as a teacher reads it.
#include "words.h"

#include <gtest/gtest.h>

#include <string>
#include <ostream>
#include <string_view>
#include <vector>

namespace fd::words {

namespace {

struct NumberCase {
    long long n;
    Gender gender;
    Case grammaticalCase;
    std::string_view words;
};

constexpr Gender M = Gender::Masculine, F = Gender::Feminine, N = Gender::Neuter;
constexpr Case Nom = Case::Nominative, Gen = Case::Genitive, Dat = Case::Dative, Acc = Case::Accusative,
               Ins = Case::Instrumental, Prep = Case::Prepositional;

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
    {1000, M, Nom, "тысяча"},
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
    // The other cases, where compound numbers change every word.
    {1, F, Dat, "одной"},
    {1, F, Acc, "одну"},
    {1, M, Acc, "один"},
    {2, F, Acc, "две"},
    {2, M, Dat, "двум"},
    {2, M, Ins, "двумя"},
    {3, M, Ins, "тремя"},
    {4, M, Ins, "четырьмя"},
    {5, M, Ins, "пятью"},
    {8, M, Ins, "восемью"},
    {0, M, Ins, "нулём"},
    {24, M, Dat, "двадцати четырём"},
    {35, M, Ins, "тридцатью пятью"},
    {21, M, Gen, "двадцати одного"},
    {40, M, Ins, "сорока"},
    {50, M, Ins, "пятьюдесятью"},
    {80, M, Gen, "восьмидесяти"},
    {90, M, Dat, "девяноста"},
    {200, M, Dat, "двумстам"},
    {200, M, Ins, "двумястами"},
    {200, M, Prep, "двухстах"},
    {500, M, Ins, "пятьюстами"},
    {1000, M, Gen, "тысячи"},
    {1000, M, Ins, "тысячей"},
    {1000, M, Acc, "тысячу"},
    {2000, M, Dat, "двум тысячам"},
    {5000, M, Prep, "пяти тысячах"},
    {21000, M, Ins, "двадцатью одной тысячей"},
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
                                    "_case" + std::to_string(static_cast<int>(c.grammaticalCase));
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

// A fraction in the other cases: after a numerator ending in one the
// denominator is feminine singular, after any other plural in that case.
struct FractionInCase {
    long long numerator, denominator;
    Case grammaticalCase;
    std::string_view words;
};

const FractionInCase kFractionsInCases[] = {
    {2, 3, Gen, "двух третьих"},  {2, 3, Dat, "двум третьим"},   {2, 3, Ins, "двумя третьими"},
    {2, 3, Acc, "две третьих"},   {1, 3, Acc, "одну третью"},    {1, 3, Gen, "одной третьей"},
    {1, 2, Dat, "одной второй"},  {1, 2, Acc, "одну вторую"},    {5, 7, Ins, "пятью седьмыми"},
    {5, 7, Dat, "пяти седьмым"},  {21, 100, Gen, "двадцати одной сотой"}, {11, 12, Gen, "одиннадцати двенадцатых"},
    {3, 4, Prep, "трёх четвёртых"},
};

class FractionsInCases : public ::testing::TestWithParam<FractionInCase> {};

TEST_P(FractionsInCases, DeclineNumeratorAndDenominator)
{
    const FractionInCase& c = GetParam();
    EXPECT_EQ(fraction(c.numerator, c.denominator, c.grammaticalCase), c.words);
}

INSTANTIATE_TEST_SUITE_P(Table, FractionsInCases, ::testing::ValuesIn(kFractionsInCases));

TEST(Fractions, WithoutAnOrdinalAreSaidAsADivision)
{
    EXPECT_EQ(fraction(3, 0), "три, делённое на ноль");
    EXPECT_EQ(fraction(1, 1234567), "один, делённое на 1234567");
}

// The phrase table: task markup as written in fifth- and sixth-grade textbooks,
// with the words a teacher says for it, grouped by the rule that reads it.
//
// Where the markup could be read two ways, the school-book reading is taken:
// - «с» and «к» right after a number are «секунда» and «копейка» («30 с»,
//   «5 к.»); before another number they are the prepositions («{1/2} с {1/3}»).
// - «г» after a number is «грамм», never «год»; «т» «тонна»; «м» «метр».
// - «в» before a number with «раз» or a unit of time is the accusative («в три
//   раза», «в два часа»); elsewhere it is «в» of place, the prepositional.
// - «на» before a number is the accusative («на двенадцать меньше», «умножить
//   на две третьих»), never «на» of place.
// - «дробь» and its forms stand in apposition and pass the case on («между
//   дробями одной седьмой и пятью седьмыми»); «знаменателем 7» names a number
//   and leaves it in the nominative.
// - The whole number 1 is «единица» only after a comparison or an equals sign,
//   and only where no noun follows («больше единицы», «больше одного часа»).
// - A number written without a unit or a known feminine noun after it is read
//   in the masculine («икс равно двум»).
// - A dot after a unit's abbreviation belongs to it, and is kept only where it
//   also ends the sentence.
struct Phrase {
    std::string_view markup, spoken;
};

void PrintTo(const Phrase& p, std::ostream* os) { *os << "«" << p.markup << "»"; }

// `>`, `<`, «больше», «меньше»: the genitive; 1 after a comparison is «единица».
const Phrase kComparison[] = {
    {"{3/4} > {2/3}", "три четвёртых больше двух третьих"},
    {"{1/2} < 1", "одна вторая меньше единицы"},
    {"{5/7} > {3/7}", "пять седьмых больше трёх седьмых"},
    {"{9/8} > 1", "девять восьмых больше единицы"},
    {"{1/3} < {1/2}", "одна третья меньше одной второй"},
    {"{21/100} < {1/4}", "двадцать одна сотая меньше одной четвёртой"},
    {"_x_ > 0", "икс больше нуля"},
    {"_a_ < 4", "а меньше четырёх"},
    {"{2/3} больше {3/5}", "две третьих больше трёх пятых"},
    {"Какая из дробей меньше 1?", "Какая из дробей меньше единицы?"},
    {"Какая из дробей больше {1/2}?", "Какая из дробей больше одной второй?"},
    {"Числитель меньше 12.", "Числитель меньше двенадцати."},
    {"{_x_/5} < 1", "икс пятых меньше единицы"},
    {"больше 1 ч", "больше одного часа"},
    {"больше 3 м", "больше трёх метров"},
    {"42 мин больше {2/3} ч", "сорок две минуты больше двух третьих часа"},
    {"больше 2 {1/3}", "больше двух целых одной третьей"},
    {"больше 1,5", "больше одной целой пяти десятых"},
    {"больше -3", "больше минус трёх"},
    {"_x_ > 0 и _x_ < 5", "икс больше нуля и икс меньше пяти"},
};

// `=`, «равно», «равен», `≤`, `≥`, `≠`: the dative.
const Phrase kEquality[] = {
    {"{4/8} = {1/2}", "четыре восьмых равно одной второй"},
    {"{5/5} = 1", "пять пятых равно единице"},
    {"_x_ = 5 или _x_ < 5", "икс равно пяти или икс меньше пяти"},
    {"{6/3} = 2", "шесть третьих равно двум"},
    {"{3/4} ≥ {2/3}", "три четвёртых больше или равно двум третьим"},
    {"_x_ ≤ {2/3}", "икс меньше или равно двум третьим"},
    {"_a_ ≤ 1", "а меньше или равно единице"},
    {"{1/3} ≠ {1/2}", "одна третья не равно одной второй"},
    {"100 см = 1 м", "сто сантиметров равно одному метру"},
    {"1 м = 10 дм", "один метр равно десяти дециметрам"},
    {"{1/2} ч = 30 мин", "одна вторая часа равно тридцати минутам"},
    {"Периметр равен 24 см.", "Периметр равен двадцати четырём сантиметрам."},
    {"при _x_ = 2", "при икс равно двум"},
    {"{1/2} = 0,5", "одна вторая равно нулю целым пяти десятым"},
};

// «из», «от», «до», «без», «около», «для»: genitive; «к», «по»: dative; «между», «с»: instrumental; «на», «за», «через», «в … раз», the tasks' verbs: accusative; «в» of place: prepositional.
const Phrase kPrepositions[] = {
    {"одна третья от 12", "одна третья от двенадцати"},
    {"Найдите {2/3} от 18.", "Найдите две третьих от восемнадцати."},
    {"{3/5} от 20 кг", "три пятых от двадцати килограммов"},
    {"две из 5", "две из пяти"},
    {"из 1000 учеников", "из тысячи учеников"},
    {"до 100", "до ста"},
    {"около 50 %", "около пятидесяти процентов"},
    {"без 5 мин", "без пяти минут"},
    {"для {2/5}", "для двух пятых"},
    {"прибавить {1/3} к {1/6}", "прибавить одну третью к одной шестой"},
    {"по {1/2} кг", "по одной второй килограмма"},
    {"между {1/7} и {5/7}", "между одной седьмой и пятью седьмыми"},
    {"между 0 и 1", "между нулём и единицей"},
    {"Какой знак надо поставить между дробями {4/8} и {1/2}?", "Какой знак надо поставить между дробями четырьмя восьмыми и одной второй?"},
    {"сложите {1/2} с {1/3}", "сложите одну вторую с одной третьей"},
    {"умножить на {2/3}", "умножить на две третьих"},
    {"разделить на {1/4}", "разделить на одну четвёртую"},
    {"увеличить на 1 кг", "увеличить на один килограмм"},
    {"в 3 раза больше", "в три раза больше"},
    {"в 2 ч", "в два часа"},
    {"за 2 ч", "за два часа"},
    {"за 1 мин", "за одну минуту"},
    {"за {1/3} ч", "за одну третью часа"},
    {"через 2 ч", "через два часа"},
    {"в {1/4} часа", "в одной четвёртой часа"},
    {"Сколько граммов в {3/4} кг?", "Сколько граммов в трёх четвёртых килограмма?"},
    {"Числитель на 12 меньше знаменателя.", "Числитель на двенадцать меньше знаменателя."},
    {"Найдите {1/3} от 12.", "Найдите одну третью от двенадцати."},
    {"Речь о {1/2} и о 5.", "Речь об одной второй и о пяти."},
};

// `+`, `−`, `×` and the lists after a colon; a colon or a question ends a word's government.
const Phrase kNominative[] = {
    {"{2/5} + {1/5}", "две пятых плюс одна пятая"},
    {"{7/9} − {2/9}", "семь девятых минус две девятых"},
    {"-3 + 2", "минус три плюс два"},
    {"{2/3} × {3/4}", "две третьих умножить на три четвёртых"},
    {"{1/2} · 4", "одна вторая умножить на четыре"},
    {"Какая из дробей меньше: {2/9} или {4/9}?", "Какая из дробей меньше: две девятых или четыре девятых?"},
    {"Какая из дробей больше: {3/7} или {5/7}?", "Какая из дробей больше: три седьмых или пять седьмых?"},
    {"Вычислите: {1/2} + {1/4}", "Вычислите: одна вторая плюс одна четвёртая"},
    {"В каком ряду дроби {1/2}, {1/3}, {1/4} записаны в порядке возрастания?", "В каком ряду дроби одна вторая, одна третья, одна четвёртая записаны в порядке возрастания?"},
    {"Сколько дробей со знаменателем 7 лежит между {1/7} и {5/7}?", "Сколько дробей со знаменателем семь лежит между одной седьмой и пятью седьмыми?"},
};

// the unit agrees with its number; after a fraction or a decimal it is genitive singular.
const Phrase kUnits[] = {
    {"21 мин", "двадцать одна минута"},
    {"22 мин", "двадцать две минуты"},
    {"25 мин", "двадцать пять минут"},
    {"11 мин", "одиннадцать минут"},
    {"72\u00a0мин", "семьдесят две минуты"},
    {"1 ч", "один час"},
    {"3 ч", "три часа"},
    {"30 с", "тридцать секунд"},
    {"1 сек", "одна секунда"},
    {"2,5 кг", "две целых пять десятых килограмма"},
    {"{6/5} ч", "шесть пятых часа"},
    {"{7/10} т", "семь десятых тонны"},
    {"21 %", "двадцать один процент"},
    {"50\u00a0%", "пятьдесят процентов"},
    {"1\u00a0т", "одна тонна"},
    {"2 т", "две тонны"},
    {"3 ц", "три центнера"},
    {"1000 г", "тысяча граммов"},
    {"7000 кг", "семь тысяч килограммов"},
    {"12 км", "двенадцать километров"},
    {"15 мм", "пятнадцать миллиметров"},
    {"1,7 м", "одна целая семь десятых метра"},
    {"0,25 л", "ноль целых двадцать пять сотых литра"},
    {"{1/100} м", "одна сотая метра"},
    {"21 руб.", "двадцать один рубль."},
    {"Стоит 5 руб. Сколько сдачи?", "Стоит пять рублей. Сколько сдачи?"},
    {"1 коп.", "одна копейка."},
    {"2 к. сдачи", "две копейки сдачи"},
    {"1 сут", "одни сутки"},
    {"2 сут", "двое суток"},
    {"5 сут", "пять суток"},
    {"Скорость 60\u00a0км/ч.", "Скорость шестьдесят километров в час."},
    {"5 м/с", "пять метров в секунду"},
    {"Автобус ехал 1 ч 20 мин.", "Автобус ехал один час двадцать минут."},
    {"Велосипедист проехал 12 км за 1 ч.", "Велосипедист проехал двенадцать километров за один час."},
    {"{1/2} с", "одна вторая секунды"},
    {"2 минуты", "две минуты"},
    {"21 задача", "двадцать одна задача"},
};

// «целая», «целых» and the fraction in the number's case.
const Phrase kMixedAndDecimal[] = {
    {"2{1/3}", "две целых одна третья"},
    {"2 {1/3}", "две целых одна третья"},
    {"1{1/2} ч", "одна целая одна вторая часа"},
    {"3 {3/4} > 3 {1/2}", "три целых три четвёртых больше трёх целых одной второй"},
    {"0,5", "ноль целых пять десятых"},
    {"3,14", "три целых четырнадцать сотых"},
    {"2,05 кг", "две целых пять сотых килограмма"},
    {"1, 2, 3", "один, два, три"},
};

// fractions agree in gender, letters by name, unknown words as written.
const Phrase kAsWritten[] = {
    {"{1/2}, {6/7} и {3/8}", "одна вторая, шесть седьмых и три восьмых"},
    {"{21/100}", "двадцать одна сотая"},
    {"{22/25}", "двадцать две двадцать пятых"},
    {"Какой является дробь {12/7}?", "Какой является дробь двенадцать седьмых?"},
    {"Дробь {_x_/5} правильная", "Дробь икс пятых правильная"},
    {"дробь {4/_a_}", "дробь четыре, делённое на а,"},
    {"_y_", "игрек"},
    {"_а_ больше", "а больше"},
    {"1234567", "1234567"},
    {"Сравните дроби {2/3} и {2/5}.", "Сравните дроби две третьих и две пятых."},
};


class Phrases : public ::testing::TestWithParam<Phrase> {};

TEST_P(Phrases, AreReadAsATeacherReadsThem)
{
    EXPECT_EQ(spokenMarkup(GetParam().markup), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(Comparison, Phrases, ::testing::ValuesIn(kComparison));
INSTANTIATE_TEST_SUITE_P(Equality, Phrases, ::testing::ValuesIn(kEquality));
INSTANTIATE_TEST_SUITE_P(Prepositions, Phrases, ::testing::ValuesIn(kPrepositions));
INSTANTIATE_TEST_SUITE_P(Nominative, Phrases, ::testing::ValuesIn(kNominative));
INSTANTIATE_TEST_SUITE_P(Units, Phrases, ::testing::ValuesIn(kUnits));
INSTANTIATE_TEST_SUITE_P(MixedAndDecimal, Phrases, ::testing::ValuesIn(kMixedAndDecimal));
INSTANTIATE_TEST_SUITE_P(AsWritten, Phrases, ::testing::ValuesIn(kAsWritten));

TEST(Markup, BrokenMarkupStillEndsInWords)
{
    for (std::string_view m : {"{12/7", "_x", "{", "_", "{/}", "{_/_}", "}{", "\xff{1/"})
        EXPECT_NO_THROW(spokenMarkup(m)) << m;
    // A file of nothing but opening marks, as a fuzzer or a stuck key writes it:
    // read in finite stack, whatever the nesting.
    for (std::string_view unit : {"{", "{1/", "_{", "{_"}) {
        std::string deep;
        for (int i = 0; i < 100000; ++i)
            deep += unit;
        EXPECT_NO_THROW(spokenMarkup(deep)) << unit;
    }
}

} // namespace
} // namespace fd::words
