// The words a screen reader speaks for each task: present for every option the
// picture offers, free of the signs and digits a synthesiser misreads, and
// saying every fraction of the picture in words.
#include "lesson.h"
#include "words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace fd::drill {
namespace {

using namespace std::string_view_literals;

constexpr int Question = 0; // a place: the question; 1..AnswerCount is that option

struct Spoken {
    int place;
    std::string_view words;
};

struct SpokenCase {
    int task;
    // Every fraction the markup stacks, in the order the markup has them.
    std::vector<Spoken> fractions;
    // Other things the picture writes with digits or signs: numbers, units, relations.
    std::vector<Spoken> others;
};

const SpokenCase kCases[] = {
    {1, {{Question, "двенадцать седьмых"}}, {}},
    {2, {{1, "тринадцать шестых"}, {2, "шесть тринадцатых"}}, {{Question, "больше единицы"}}},
    {3,
     {{Question, "одна вторая"},
      {Question, "шесть седьмых"},
      {Question, "одиннадцать десятых"},
      {Question, "три восьмых"},
      {1, "одна вторая"},
      {2, "шесть седьмых"},
      {3, "одиннадцать десятых"},
      {4, "три восьмых"}},
     {}},
    {4,
     {{Question, "икс пятых"}},
     {{1, "икс любое число"},
      {2, "икс равен пяти или икс меньше пяти"},
      {3, "икс равен пяти или икс больше пяти"},
      {4, "икс больше нуля и меньше пяти"}}},
    {5,
     {{Question, "четыре, делённое на а"}},
     {{Question, "значениях а"},
      {1, "один, два, три"},
      {2, "один, два, три, четыре"},
      {3, "а больше четырёх"},
      {4, "при любых"}}},
    {6,
     {{Question, "девять двадцатых"},
      {Question, "семь двадцатых"},
      {Question, "шесть двадцатых"},
      {Question, "три двадцатых"}},
     {}},
    {7, {}, {{Question, "на двенадцать меньше"}}},
    {8, {{Question, "одной седьмой"}, {Question, "пятью седьмыми"}}, {{Question, "знаменателем семь"}}},
    {9,
     {{Question, "шесть пятых"}},
     {{1, "двенадцать минут"}, {2, "десять минут"}, {3, "пятьдесят минут"}, {4, "семьдесят две минуты"}}},
    {10,
     {{Question, "семь десятых"}},
     {{1, "семьдесят килограммов"},
      {2, "семьсот килограммов"},
      {3, "семь килограммов"},
      {4, "семь тысяч килограммов"}}},
};
TEST(SpokenTasks, EveryBuiltInTaskHasItsRowHere)
{
    EXPECT_EQ(std::size(kCases), lesson::builtin().tasks.size());
}

void PrintTo(const SpokenCase& c, std::ostream* os) { *os << "task " << c.task; }

std::string_view markupAt(const Task& t, int place)
{
    if (place == Question)
        return t.question;
    return place <= t.optionCount() ? std::string_view(t.options[static_cast<std::size_t>(place - 1)]) : ""sv;
}

std::string_view spokenAt(const Task& t, int place)
{
    if (place == Question)
        return t.spokenQuestion;
    const auto i = static_cast<std::size_t>(place - 1);
    return i < t.spokenOptions.size() ? std::string_view(t.spokenOptions[i]) : ""sv;
}

std::string placeName(int place) { return place == Question ? "the question" : "option " + std::to_string(place); }

bool isSeparator(char c) { return std::string_view(" ,.?!").find(c) != std::string_view::npos; }

// Where the words stand in text as whole words, at or after from; npos if nowhere.
// Whole words, so «семь килограммов» is not found inside «семьдесят килограммов».
std::size_t findWords(std::string_view text, std::string_view words, std::size_t from)
{
    for (std::size_t at = text.find(words, from); at != std::string_view::npos; at = text.find(words, at + 1)) {
        const std::size_t end = at + words.size();
        if ((at == 0 || isSeparator(text[at - 1])) && (end == text.size() || isSeparator(text[end])))
            return at;
    }
    return std::string_view::npos;
}

// Markup with nothing a teacher would put into other words: no fraction, italic
// letter, digit or sign.
bool isPlainWords(std::string_view markup)
{
    for (std::string_view sign : {"{"sv, "_"sv, "="sv, "<"sv, ">"sv, "—"sv, "…"sv})
        if (markup.find(sign) != std::string_view::npos)
            return false;
    return std::none_of(markup.begin(), markup.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string withPlainSpaces(std::string_view markup)
{
    std::string out(markup);
    for (std::size_t at = out.find("\u00a0"); at != std::string::npos; at = out.find("\u00a0", at))
        out.replace(at, std::string_view("\u00a0").size(), " ");
    return out;
}

class SpokenTask : public ::testing::TestWithParam<SpokenCase> {
protected:
    const Task& task() const { return lesson::builtin().tasks.at(static_cast<std::size_t>(GetParam().task - 1)); }
};

TEST_P(SpokenTask, QuestionAndEveryOfferedOptionAreSpokenAndNothingBeyond)
{
    const Task& t = task();
    ASSERT_EQ(t.number, GetParam().task);
    EXPECT_FALSE(t.spokenQuestion.empty());
    for (int place = 1; place <= AnswerCount; ++place)
        EXPECT_EQ(spokenAt(t, place).empty(), place > t.optionCount()) << placeName(place);
}

TEST_P(SpokenTask, HoldsNoSignOrDigitTheVoiceWouldMisread)
{
    // Markup, slashes and dashes, brackets and ellipses are read as symbol names or
    // swallowed; a digit is read in the nominative whatever the sentence needs; a
    // Latin letter (x, or an a that looks Cyrillic) switches the voice to English.
    static constexpr std::string_view Banned[] = {"/"sv, ":"sv, "("sv, ")"sv, ";"sv, "{"sv,
                                                  "}"sv, "_"sv, "—"sv, "–"sv, "…"sv, ".."sv};
    const Task& t = task();
    for (int place = Question; place <= t.optionCount(); ++place) {
        const std::string_view spoken = spokenAt(t, place);
        SCOPED_TRACE(placeName(place) + ": «" + std::string(spoken) + "»");
        for (std::string_view sign : Banned)
            EXPECT_TRUE(spoken.find(sign) == std::string_view::npos) << "holds «" << sign << "»";
        for (char c : spoken)
            EXPECT_FALSE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                << "holds «" << c << "»";
    }
}

TEST_P(SpokenTask, SaysEveryFractionNumberAndUnitInWordsWhereThePictureHasThem)
{
    const Task& t = task();
    std::vector<std::size_t> from(AnswerCount + 1, 0); // fractions follow one another as in the markup
    for (const Spoken& f : GetParam().fractions) {
        const std::string_view spoken = spokenAt(t, f.place);
        const std::size_t at = findWords(spoken, f.words, from[static_cast<std::size_t>(f.place)]);
        EXPECT_TRUE(at != std::string_view::npos)
            << placeName(f.place) << ": «" << f.words << "» missing or out of order in «" << spoken << "»";
        if (at != std::string_view::npos)
            from[static_cast<std::size_t>(f.place)] = at + f.words.size();
    }
    for (const Spoken& o : GetParam().others)
        EXPECT_TRUE(findWords(spokenAt(t, o.place), o.words, 0) != std::string_view::npos)
            << placeName(o.place) << ": «" << o.words << "» missing in «" << spokenAt(t, o.place) << "»";
}

// What the picture already writes in plain words is spoken word for word: no
// hint added, nothing dropped, options in the picture's order.
TEST_P(SpokenTask, PlainWordsAreSpokenAsThePictureWritesThem)
{
    const Task& t = task();
    for (int place = Question; place <= t.optionCount(); ++place) {
        if (isPlainWords(markupAt(t, place))) {
            EXPECT_EQ(spokenAt(t, place), withPlainSpaces(markupAt(t, place))) << placeName(place);
        }
    }
}

// A fraction added to a picture's markup without its spoken form here fails,
// and so does a spoken form listed for a fraction the markup does not have.
TEST_P(SpokenTask, EveryFractionInTheMarkupHasItsSpokenForm)
{
    const Task& t = task();
    for (int place = Question; place <= AnswerCount; ++place) {
        const std::string_view markup = markupAt(t, place);
        const auto stacked = std::count(markup.begin(), markup.end(), '{');
        const auto spoken = std::count_if(GetParam().fractions.begin(), GetParam().fractions.end(),
                                          [place](const Spoken& f) { return f.place == place; });
        EXPECT_EQ(stacked, spoken) << placeName(place) << ": «" << markup << "»";
    }
}

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The spoken form follows the markup: a fraction whose denominator changed
// ({12/7} made {12/5}) while its words stayed «двенадцать седьмых» fails.
// Compared on the ordinal's stem, which every case of it keeps (седьмых, седьмой, седьмыми).
TEST_P(SpokenTask, EachFractionsDenominatorIsInTheWordsSpokenForIt)
{
    const Task& t = task();
    for (int place = Question; place <= t.optionCount(); ++place) {
        const std::string_view markup = markupAt(t, place);
        const std::string_view spoken = spokenAt(t, place);
        for (std::size_t open = markup.find('{'); open != std::string_view::npos; open = markup.find('{', open + 1)) {
            const std::size_t close = markup.find('}', open);
            const std::string_view body = markup.substr(open + 1, close - open - 1);
            const std::string_view den = body.substr(body.find('/') + 1);
            if (!allDigits(den))
                continue; // a letter: «делённое на а»
            std::string stem = words::fraction(2, std::stoll(std::string(den))).substr(std::string_view("две ").size());
            stem.resize(stem.size() - std::string_view("ых").size());
            EXPECT_NE(spoken.find(stem), std::string_view::npos)
                << placeName(place) << ": {" << body << "} but «" << spoken << "»";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bank, SpokenTask, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SpokenCase>& info) {
                             const int n = info.param.task;
                             return std::string("task") + (n < 10 ? "0" : "") + std::to_string(n);
                         });

} // namespace
} // namespace fd::drill
