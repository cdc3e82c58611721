// The lesson's writer and reader agree: every key the writer writes is one the
// reader reads, from the one table of keys, and every key of that table is
// written where the draft sets it; every text, whatever its characters, comes
// back exactly as written. Standard library and the lesson room alone: the
// writer needs no Qt.
#include "generate.h"
#include "keys.h"
#include "lesson.h"
#include "toml_text.h"
#include "writer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fd::lesson {
namespace {

std::string problemsOf(const Read& r)
{
    std::string out;
    for (const Problem& p : r.problems)
        out += p.text() + '\n';
    return out;
}

template <std::size_t N>
std::set<std::string> setOf(const std::array<std::string_view, N>& keys)
{
    return {keys.begin(), keys.end()};
}

// The keys of each table as the text has them: "" the lesson's own (its
// [[task]] and [[generate]] tables among them), "task", "generate".
std::map<std::string, std::set<std::string>> keysIn(std::string_view text)
{
    std::map<std::string, std::set<std::string>> out;
    std::string table;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.substr(0, 2) == "[[") {
            table = std::string(line.substr(2, line.find("]]") - 2));
            out[""].insert(table);
        } else if (const std::size_t eq = line.find(" = "); eq != std::string_view::npos && line[0] != '#') {
            out[table].insert(std::string(line.substr(0, eq)));
        }
    }
    return out;
}

// Every field the writer writes set: the lesson's settings, a task with its
// spoken fields, its own shuffle and its hints, and a block of each kind with every range
// that kind has, its pairs, its own question and a seed.
LessonDraft everything()
{
    LessonDraft d;
    d.topic = "Все поля";
    d.shuffleTasks = true;
    d.shuffleOptions = true;
    d.resultsFolder = "результаты";
    d.hints = false;
    d.tasks.push_back({"Какой является дробь {12/7}?",
                       {"правильной", "неправильной"},
                       2,
                       "Какой является дробь двенадцать седьмых?",
                       {"", "неправильной"},
                       false,
                       {"Числитель больше знаменателя: дробь {12/7} неправильная.", ""}});
    for (const generate::Kind kind : generate::allKinds()) {
        generate::Block b = generate::defaultBlock(kind);
        for (const generate::RangeField field : generate::rangesOf(kind))
            generate::setRange(b, field, generate::rangeOf(b, field));
        if (kind == generate::Kind::Compare)
            b.pairs = generate::Pairs::Different;
        b.question = "Вопрос";
        for (int n = 0; n < generate::placeholders(kind); ++n)
            b.question += " {}";
        b.seed = 7;
        d.blocks.push_back({b, 1});
    }
    return d;
}

TEST(WriterAndReader, AgreeOnEveryKeyOfTheOneTable)
{
    const LessonDraft d = everything();
    const std::string written = writeLesson(d);
    const Read r = parse(written, "урок.toml");
    ASSERT_TRUE(r.problems.empty()) << problemsOf(r) << written;
    EXPECT_TRUE(draftOf(r) == d) << written;

    const auto keys = keysIn(written);
    EXPECT_EQ(keys.size(), 3u) << written; // the lesson's own, [[task]] and [[generate]]: no other table
    EXPECT_EQ(keys.at(""), setOf(keys::OfLesson)) << written;
    EXPECT_EQ(keys.at(std::string(keys::Task)), setOf(keys::OfTask)) << written;
    EXPECT_EQ(keys.at(std::string(keys::Generate)), setOf(keys::OfBlock)) << written;
}

struct TextCase {
    const char* name;
    std::string text;
    // Also a topic, a question, an option and a results folder: one line
    // without control characters, sound markup. Every text may be a spoken one.
    bool plain;
};

const TextCase kTexts[] = {
    {"StraightQuotes", "Он сказал: \"дробь\" и 'ещё'", true},
    {"Backslashes", "C:\\Уроки\\5 класс\\", true},
    {"EscapeLookalikes", "\\n и \\u00A0 и \\\" и \\\\", true},
    {"TripleQuotes", "\"\"\" и ''' и \"\"\"\"", true},
    {"HashIsNoComment", "# не комментарий # и ещё", true},
    {"Markup", "Какой является дробь {12/7}? А 2{1/3}?", true},
    {"CyrillicAndYo", "Ёжик съел ¾ яблока — «вкусно»", true},
    {"Emoji", "Молодец 🎉🦉 👍🏽", true},
    {"NoBreakAndInvisibleSpaces", "5\u00a0кг\u202fи\u200bещё\u2060\ufeff", true},
    {"SoftHyphen", "пере\u00adнос", true},
    {"NewlinesAndTab", "строка 1\nстрока 2\r\n\tстрока 3", false},
    {"ControlCharacters", std::string("звонок\x01\x07\x1b\x1f\x7f конец"), false},
    {"NulInside", std::string("до\0после", sizeof("до\0после") - 1), false},
    {"C1Controls", "\u0085\u009f — не видны", false},
    {"EverythingAtOnce", "\"\\#{1/2}\n🎉Ё\t\u00a0'", false},
};

class TextRoundTrip : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRoundTrip, ComesBackExactlyInEveryField)
{
    const TextCase& c = GetParam();
    LessonDraft d;
    d.topic = c.plain ? c.text : "Тема";
    d.resultsFolder = c.plain ? c.text : "";
    d.tasks.push_back({c.plain ? c.text : "Вопрос?", {"да", c.plain ? c.text : "нет"}, 1, c.text, {c.text, ""}, {}});
    if (c.plain)
        d.tasks.back().hints = {"", c.text};
    const std::string written = writeLesson(d);

    // One line a key: no text breaks out of its string.
    for (const auto& [table, keys] : keysIn(written))
        for (const std::string& key : keys)
            EXPECT_TRUE(table.empty() ? key == "task" || setOf(keys::OfLesson).count(key) : setOf(keys::OfTask).count(key))
                << key << " in " << written;

    const Read r = parse(written, "урок.toml");
    ASSERT_TRUE(r.lesson) << problemsOf(r) << written;
    const drill::Task& t = r.lesson->tasks.at(0);
    EXPECT_EQ(t.spokenQuestion, c.text) << written;
    ASSERT_EQ(t.spokenOptions.size(), 2u);
    EXPECT_EQ(t.spokenOptions[0], c.text) << written;
    if (c.plain) {
        EXPECT_EQ(r.lesson->topic, c.text) << written;
        EXPECT_EQ(r.lesson->resultsFolder, c.text) << written;
        EXPECT_EQ(t.question, c.text) << written;
        EXPECT_EQ(t.options.at(1), c.text) << written;
        EXPECT_EQ(t.hints.at(1), c.text) << written;
    }
    EXPECT_TRUE(draftOf(r) == d) << written;
    // And the file itself is the same again.
    EXPECT_EQ(writeLesson(draftOf(r)), written);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRoundTrip, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// The one scanner of strings in a file's text, as the reader's messages and
// the writer's comment scan step over them.
struct SpanCase {
    const char* name;
    std::string_view text; // the string begins at text[0]
    StringSpan span;
};

const SpanCase kSpans[] = {
    {"Basic", R"("a # b" # c)", {7, true, false}},
    {"EscapedQuoteAndBackslash", R"("a\"b\\" x)", {8, true, false}},
    {"LiteralTakesNoEscape", R"('C:\' x)", {5, true, false}},
    {"Empty", R"("" x)", {2, true, false}},
    {"UnclosedStopsAtTheLineEnd", "\"abc\nd\"", {4, false, false}},
    {"BackslashAtTheLineEndTakesNotTheLine", "\"abc\\\nd\"", {5, false, false}},
    {"BrokenUnicodeEscapeKeepsTheQuote", R"("\u12" x)", {6, true, false}},
    {"UnicodeEscapes", R"("\u00A0\U0001F600" x)", {18, true, false}},
    {"Cyrillic", "\"ёж\" x", {6, true, false}},
    {"Multiline", "\"\"\"a\n\"b\" \\\"\"\" c\"\"\" x", {18, true, true}},
    {"MultilineEndsInQuotes", "\"\"\"a\"\"\"\"\" x", {9, true, true}},
    {"MultilineLiteral", "'''a\\''' x", {8, true, true}},
    {"MultilineUnclosed", "\"\"\"a\nb", {6, false, true}},
};

class SkipString : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SkipString, StepsOverTheWholeStringAsTheParserReadsIt)
{
    const SpanCase& c = GetParam();
    const StringSpan s = skipString(c.text, 0);
    EXPECT_EQ(s.end, c.span.end);
    EXPECT_EQ(s.closed, c.span.closed);
    EXPECT_EQ(s.multiline, c.span.multiline);
}

INSTANTIATE_TEST_SUITE_P(Strings, SkipString, ::testing::ValuesIn(kSpans),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fd::lesson

// The editor's recovery copy names a block's ranges by the generator's names;
// the file's keys are the lesson's: the same words.
TEST(LessonKeys, ARangeHasOneNameInTheFileAndInTheGenerator)
{
    for (const fd::generate::RangeField field : fd::generate::AllRanges)
        EXPECT_EQ(fd::lesson::keys::ofRange(field), fd::generate::keyOf(field));
}
