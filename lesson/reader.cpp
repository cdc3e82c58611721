/*
 * Turns the bytes of a TOML lesson into a Lesson, or into a list of problems with their places.
 * readFile refuses what is not a readable regular file of bounded size and passes the bytes to
 * parse, which drops a byte-order mark, refuses blank or wrongly encoded text and hands the rest
 * to a Reader. The Reader stops at a syntax error, but otherwise goes on after a mistake to
 * collect the others, and gives a lesson only when it found none. Source converts between byte
 * offsets and the lines and columns of problems. The built-in lesson takes the same path through
 * parse.
 */
#include "lesson.h"

#include "markup.h"
#include "words.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <utility>

namespace fd::lesson {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view Bom = "\xef\xbb\xbf";

// The keys a lesson may hold, and those of one task.
constexpr std::array<std::string_view, 2> LessonKeys{"topic", "task"};
constexpr std::array<std::string_view, 5> TaskKeys{"question", "options", "answer", "spoken_question",
                                                   "spoken_options"};

// Length of the UTF-8 sequence at s[i], 0 if it is not valid (no overlong forms,
// surrogates or code points past U+10FFFF).
std::size_t sequenceAt(std::string_view s, std::size_t i)
{
    // Where char is signed, bytes from 0x80 up would compare as negative numbers without the cast.
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = b(i);
    if (b0 < 0x80)
        return 1;
    std::size_t len;
    // These bounds hold for the second byte only; later bytes may be anything from 80 to BF.
    std::uint8_t lo = 0x80, hi = 0xbf;
    if (b0 >= 0xc2 && b0 <= 0xdf)
        len = 2;
    else if (b0 >= 0xe0 && b0 <= 0xef) {
        len = 3;
        // After E0 a second byte below A0 would be an overlong form: E0 9F BF spells U+07FF, which
        // fits in two bytes.
        lo = b0 == 0xe0 ? 0xa0 : 0x80;
        // ED A0 80 would be U+D800, the first surrogate, so after ED the second byte ends at 9F.
        hi = b0 == 0xed ? 0x9f : 0xbf;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        len = 4;
        lo = b0 == 0xf0 ? 0x90 : 0x80;
        // F4 90 80 80 would be U+110000, one past the last code point.
        hi = b0 == 0xf4 ? 0x8f : 0xbf;
    } else
        return 0;
    // A sequence cut off by the end of the text is invalid. The caller must pass i below the size,
    // or the subtraction wraps around.
    if (s.size() - i < len)
        return 0;
    for (std::size_t k = 1; k < len; ++k)
        if (b(i + k) < (k == 1 ? lo : 0x80) || b(i + k) > (k == 1 ? hi : 0xbf))
            return 0;
    return len;
}

// The text of a file, with lines and columns as an editor counts them:
// lines from 1, columns from 1 in characters (not bytes).
class Source {
public:
    // Keeps a view, so the text must outlive the Source. The first line starts at 0 even in empty
    // text, so starts_ has at least one entry, and a final line break opens one more, empty line.
    explicit Source(std::string_view text) : text_(text)
    {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text_.size(); ++i)
            if (text_[i] == '\n')
                starts_.push_back(i + 1);
    }

    Place placeOf(std::size_t offset) const
    {
        // The first start past the offset has as its index the line number counted from 1. It is
        // at least 1 because starts_[0] is 0.
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
        const std::size_t line = std::size_t(it - starts_.begin());
        int column = 1;
        for (std::size_t i = starts_[line - 1]; i < offset && i < text_.size();) {
            const std::size_t len = sequenceAt(text_, i);
            // A byte that is not UTF-8 counts as one character, so the walk moves on even in text
            // that fails the encoding check.
            i += len ? len : 1;
            ++column;
        }
        return {int(line), column};
    }

    // The byte offset of a place, or npos past the text.
    std::size_t offsetOf(Place p) const
    {
        if (p.line < 1 || std::size_t(p.line) > starts_.size())
            return std::string_view::npos;
        std::size_t i = starts_[std::size_t(p.line) - 1];
        // Stops at the line break, so a column past the end of a line does not run into the next
        // line.
        for (int c = 1; c < p.column && i < text_.size() && text_[i] != '\n'; ++c) {
            const std::size_t len = sequenceAt(text_, i);
            i += len ? len : 1;
        }
        return i;
    }

    std::string_view text() const { return text_; }

private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

// The first byte that is not UTF-8, or npos.
std::size_t firstInvalidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = sequenceAt(s, i);
        if (len == 0)
            return i;
        i += len;
    }
    return std::string_view::npos;
}

Place placeOf(const toml::source_region& region)
{
    // A region without a position holds zeros; they are raised to 1, since lines and columns count
    // from 1 here.
    return {std::max(1, int(region.begin.line)), std::max(1, int(region.begin.column))};
}

// Where the character `column` (from 1) of a string's value stands in the
// file. The string begins at `quote`; escapes such as \u00A0 take their
// written width. Where that cannot be told (a multi-line string), the
// string's own place.
Place placeInString(const Source& src, Place quote, int column)
{
    const std::string_view t = src.text();
    std::size_t i = src.offsetOf(quote);
    // This also catches npos from offsetOf, which is larger than any text.
    if (i >= t.size() || (t[i] != '"' && t[i] != '\''))
        return quote;
    const char q = t[i];
    if (t.substr(i, 3) == (q == '"' ? "\"\"\""sv : "'''"sv))
        return quote;
    ++i;
    // Ends at the closing quote at the latest, so a column just past the value points at that
    // quote.
    for (int c = 1; c < column && i < t.size() && t[i] != q && t[i] != '\n'; ++c) {
        // Only double-quoted strings have escapes; in a single-quoted one the backslash is an
        // ordinary character.
        if (q == '"' && t[i] == '\\' && i + 1 < t.size()) {
            const char e = t[i + 1];
            i += e == 'u' ? 6 : e == 'U' ? 10 : 2;
        } else {
            const std::size_t len = sequenceAt(t, i);
            i += len ? len : 1;
        }
    }
    // An escape broken off at the end of the text could carry i beyond it.
    return src.placeOf(std::min(i, t.size()));
}

// The least number of letters to insert, delete or replace to turn a into b, kept in one row of
// the usual table. "anser" to "answer" is 1; two swapped letters, as in "anwser", cost 2.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diag is the cell up and to the left, saved before row[j] is overwritten; up then becomes
        // the diag of the next column.
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// Suggests the nearest known key at a distance of 2 or less, the earlier one in the list on a tie;
// with none that near, it lists the known keys instead.
template <std::size_t N>
std::string unknownKey(std::string_view key, const std::array<std::string_view, N>& known, std::string_view where)
{
    std::string_view best;
    std::size_t bestDistance = 3; // a slip of a letter or two, not another word
    for (std::string_view k : known) {
        if (const std::size_t d = editDistance(key, k); d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    std::string out = "неизвестное поле «" + std::string(key) + "»";
    if (!best.empty())
        return out + ": может быть, «" + std::string(best) + "»?";
    out += "; " + std::string(where) + " бывают только ";
    for (std::size_t i = 0; i < N; ++i)
        out += (i ? ", " : "") + std::string(known[i]);
    return out;
}

// toml++ says what it expected in English; a teacher is told what to look at.
std::string syntaxMessage(std::string_view what)
{
    // The cases rest on fragments of the parser's wording. A message that matches none of them
    // gets the general hint.
    const auto has = [&](std::string_view s) { return what.find(s) != std::string_view::npos; };
    std::string hint;
    // The first match decides, so the order counts: "value" is a broad word and is tried last,
    // after the narrower phrases.
    if (has("redefin") || has("already"))
        hint = "это поле или задание уже записано выше";
    else if (has("unknown escape"))
        hint = "обратная косая черта «\\» в кавычках начинает особый знак; для дроби пишите «/», "
               "а саму «\\» — двумя: «\\\\»";
    else if (has("end-of-file") || has("end of file"))
        hint = "файл кончился раньше времени: не закрыта кавычка или скобка";
    else if (has("control char"))
        hint = "текст не закрыт кавычкой в конце строки";
    else if (has("expected '='") || has("bare key") || has("expected keys"))
        hint = "здесь ожидается имя поля и знак «=», например question = \"…\"; имена полей пишутся латиницей";
    else if (has("comma") || has("']'"))
        hint = "варианты в квадратных скобках разделяются запятыми: [\"да\", \"нет\"]";
    else if (has("value"))
        hint = "после «=» ожидается значение: текст в кавычках, число или список в квадратных скобках";
    else
        hint = "ошибка записи";
    return hint + " (TOML: " + std::string(what) + ")";
}

// Good for one run: run moves the result out. The read methods report mistakes through problem and
// carry on where they can, so one pass shows a teacher as many of them as possible.
class Reader {
public:
    Reader(std::string_view text, std::string_view file) : src_(text), file_(file) { out_.file = file_; }

    Read run()
    {
        toml::table root;
        try {
            root = toml::parse(src_.text(), std::string_view(file_));
        } catch (const toml::parse_error& e) {
            // After a syntax error there is no table to look through, so this is the only problem
            // reported.
            problem(placeOf(e.source()), syntaxMessage(e.description()));
            return std::move(out_);
        }
        Lesson lesson;
        for (auto&& [key, value] : root)
            if (std::find(LessonKeys.begin(), LessonKeys.end(), key.str()) == LessonKeys.end())
                problem(placeOf(key.source()), unknownKey(key.str(), LessonKeys, "в уроке"));
        readTopic(root, lesson);
        readTasks(root, lesson);
        // A lesson filled in only partly is dropped here; the methods below may therefore leave
        // gaps in it once they have reported a problem.
        if (out_.problems.empty())
            out_.lesson = std::move(lesson);
        // A toml++ table is walked in the order of its keys, not of the file, so the problems come
        // out mixed. The stable sort keeps those at one place as found: with both topic and tasks
        // missing, both at 1:1, the topic comes first.
        std::stable_sort(out_.problems.begin(), out_.problems.end(), [](const Problem& a, const Problem& b) {
            return std::pair(a.place.line, a.place.column) < std::pair(b.place.line, b.place.column);
        });
        return std::move(out_);
    }

private:
    void problem(Place at, std::string message) { out_.problems.push_back({file_, at, std::move(message)}); }

    void markup(const toml::node& node, std::string_view where, const std::string& text)
    {
        // checkMarkup counts columns in the value, after escapes are resolved; placeInString turns
        // them into columns of the file.
        if (const auto e = typeset::checkMarkup(text))
            problem(placeInString(src_, placeOf(node.source()), e->column),
                    std::string(where) + ": " + std::string(typeset::describe(e->problem)));
    }

    void readTopic(const toml::table& root, Lesson& lesson)
    {
        const toml::node* node = root.get("topic");
        if (!node) {
            // A missing key has no place of its own, so the problem goes to the beginning of the
            // file.
            problem({1, 1}, "нет темы урока: допишите в начало файла строку topic = \"…\"");
            return;
        }
        const auto* s = node->as_string();
        if (!s) {
            problem(placeOf(node->source()), "тема (topic) пишется в кавычках: topic = \"…\"");
            return;
        }
        lesson.topic = s->get();
        // Kept for checkPages, which reports a topic too wide for its line at this place.
        out_.topic = placeOf(node->source());
        // The set is searched byte by byte: 20, C2 and A0. In valid UTF-8 these bytes can spell
        // only spaces and no-break spaces, and parse has checked the encoding before.
        const bool blank = lesson.topic.find_first_not_of(" \u00a0"sv) == std::string::npos;
        // Without the cast, Cyrillic bytes would be negative where char is signed and pass for
        // control characters. An escape such as \n can bring a real one into a string written on
        // one line.
        const bool control = std::any_of(lesson.topic.begin(), lesson.topic.end(),
                                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
        if (blank)
            problem(placeOf(node->source()), "тема урока пустая");
        else if (control)
            problem(placeOf(node->source()), "тема урока должна уместиться в одну строку, без табуляций");
    }

    void readTasks(const toml::table& root, Lesson& lesson)
    {
        const toml::node* node = root.get("task");
        if (!node) {
            problem({1, 1}, "в уроке нет ни одного задания: каждое начинается строкой [[task]]");
            return;
        }
        const toml::array* tasks = node->as_array();
        // Once this holds, as_table below gives no null for any element.
        if (!tasks || !tasks->is_array_of_tables()) {
            problem(placeOf(node->source()),
                    "задания записываются под заголовком [[task]], в двойных квадратных скобках");
            return;
        }
        for (std::size_t i = 0; i < tasks->size(); ++i) {
            const toml::table& t = *tasks->get(i)->as_table();
            const int number = int(i) + 1;
            // Reported once, at the first task too many, with the full count in the message; the
            // tasks from there on are not read.
            if (number > drill::MaxTaskCount) {
                problem(placeOf(t.source()), "заданий больше " + std::to_string(drill::MaxTaskCount) +
                                                 ": в уроке их может быть не больше " +
                                                 std::to_string(drill::MaxTaskCount) + ", а здесь " +
                                                 std::to_string(tasks->size()));
                break;
            }
            // readTask returns a task even when it reported problems, so the numbering goes on
            // without gaps.
            lesson.tasks.push_back(readTask(t, number));
        }
        if (tasks->empty())
            problem(placeOf(node->source()), "в уроке нет ни одного задания: каждое начинается строкой [[task]]");
    }

    drill::Task readTask(const toml::table& t, int number)
    {
        drill::Task task;
        task.number = number;
        // The place of the whole task, used for a field that is missing and so has none.
        const Place at = placeOf(t.source());
        const std::string n = "в задании " + std::to_string(number);
        for (auto&& [key, value] : t)
            if (std::find(TaskKeys.begin(), TaskKeys.end(), key.str()) == TaskKeys.end())
                problem(placeOf(key.source()), unknownKey(key.str(), TaskKeys, "в задании"));

        // The question.
        out_.questions.push_back(at);
        if (const toml::node* q = t.get("question")) {
            out_.questions.back() = placeOf(q->source());
            if (const auto* s = q->as_string()) {
                task.question = s->get();
                markup(*q, "в вопросе", task.question);
            } else {
                problem(placeOf(q->source()), "вопрос (question) пишется в кавычках: question = \"…\"");
            }
        } else {
            problem(at, n + " нет вопроса: допишите question = \"…\"");
        }

        // The options.
        const toml::node* o = t.get("options");
        // True only if the options are a list of strings of an allowed length. The checks of
        // answer and spoken_options compare with the number of options only then, so one mistake
        // does not bring further ones after it.
        bool optionsRead = false;
        if (!o) {
            problem(at, n + " нет вариантов ответа: допишите options = [\"…\", \"…\"]");
        } else if (const auto* a = o->as_array()) {
            optionsRead = true;
            for (std::size_t k = 0; k < a->size(); ++k) {
                const toml::node& e = *a->get(k);
                const std::string which = "в варианте " + std::to_string(k + 1);
                if (const auto* s = e.as_string()) {
                    task.options.push_back(s->get());
                    markup(e, which, task.options.back());
                } else {
                    // An empty option holds the place of the wrong one, so the options after it
                    // keep their numbers.
                    task.options.emplace_back();
                    optionsRead = false;
                    problem(placeOf(e.source()), "вариант " + std::to_string(k + 1) + " пишется в кавычках");
                }
            }
            const int count = int(a->size());
            if (count < drill::MinOptionCount || count > drill::AnswerCount) {
                optionsRead = false;
                problem(placeOf(o->source()), "вариантов ответа должно быть от " +
                                                  std::to_string(drill::MinOptionCount) + " до " +
                                                  std::to_string(drill::AnswerCount) + ", а здесь " +
                                                  std::to_string(count));
            }
        } else {
            problem(placeOf(o->source()),
                    "варианты (options) пишутся списком в квадратных скобках: options = [\"да\", \"нет\"]");
        }

        // The right option.
        if (const toml::node* r = t.get("answer")) {
            if (const auto* v = r->as_integer()) {
                // Stays 64 bits wide until the range is checked, since a huge number would be cut
                // short in an int.
                const std::int64_t answer = v->get();
                const int count = int(task.options.size());
                // With two options read properly, answer = 3 is refused as one of two. If the
                // options themselves are wrong, only the general limit AnswerCount applies.
                if (answer < 1)
                    problem(placeOf(r->source()), "номер верного варианта (answer) начинается с 1");
                else if (optionsRead && answer > count)
                    problem(placeOf(r->source()), "верный вариант answer = " + std::to_string(answer) +
                                                      ", а вариантов всего " + std::to_string(count));
                else if (answer > drill::AnswerCount)
                    problem(placeOf(r->source()), "верный вариант answer = " + std::to_string(answer) +
                                                      ", а вариантов бывает не больше " +
                                                      std::to_string(drill::AnswerCount));
                else
                    task.answer = int(answer);
            } else {
                problem(placeOf(r->source()),
                        "номер верного варианта (answer) — целое число без кавычек, например answer = 2");
            }
        } else {
            problem(at, n + " не указан верный вариант: допишите answer = его номер");
        }

        // How it is read aloud: as the file says, else from the markup.
        if (const toml::node* sq = t.get("spoken_question")) {
            // A blank text is refused rather than replaced by the one made from the markup;
            // leaving the key out is the way to get that.
            if (const auto* s = sq->as_string(); s && !blank(s->get()))
                task.spokenQuestion = s->get();
            else
                problem(placeOf(sq->source()),
                        "как читать вопрос (spoken_question) пишется в кавычках и не пустым: spoken_question = \"…\"");
        } else {
            // The question is still empty here if it was missing or not a string; that problem is
            // already noted, so the lesson is dropped anyway.
            task.spokenQuestion = words::spokenMarkup(task.question);
        }
        if (const toml::node* so = t.get("spoken_options")) {
            const auto* a = so->as_array();
            if (!a) {
                problem(placeOf(so->source()), "как читать варианты (spoken_options) пишется списком в квадратных "
                                               "скобках, как и сами варианты");
            } else {
                for (std::size_t k = 0; k < a->size(); ++k) {
                    const toml::node& e = *a->get(k);
                    if (const auto* s = e.as_string(); s && !blank(s->get()))
                        task.spokenOptions.push_back(s->get());
                    else
                        problem(placeOf(e.source()),
                                "как читать вариант " + std::to_string(k + 1) + " пишется в кавычках и не пустым");
                }
                // Compares the length of the written list, not of spokenOptions, from which wrong
                // entries were left out; otherwise one bad entry would also be reported as a wrong
                // count.
                if (optionsRead && a->size() != task.options.size())
                    problem(placeOf(so->source()), "вариантов ответа " + std::to_string(task.options.size()) +
                                                       ", а как их читать (spoken_options) записано для " +
                                                       std::to_string(a->size()));
            }
        } else {
            // One spoken text per option, in the same order, so the two lists go together by
            // index.
            for (const std::string& option : task.options)
                task.spokenOptions.push_back(words::spokenMarkup(option));
        }
        return task;
    }

    // Wider than the test for the topic: tabs and line breaks count as blank too.
    static bool blank(std::string_view s) { return s.find_first_not_of(" \t\n\r\u00a0"sv) == std::string_view::npos; }

    // Only views the text, which therefore has to stay alive until run returns; the strings of the
    // result are copies.
    Source src_;
    std::string file_;
    Read out_;
};

} // namespace

std::string Problem::text() const
{
    return file + ':' + std::to_string(place.line) + ':' + std::to_string(place.column) + ": " + message;
}

// The mark goes first, so that the first real character is column 1 in the places reported.
Read parse(std::string_view bytes, std::string_view file)
{
    // Editors on Windows often begin a UTF-8 file with a byte-order mark; it is no part of the text.
    if (bytes.substr(0, Bom.size()) == Bom)
        bytes.remove_prefix(Bom.size());
    const std::string name(file);
    // A file of only spaces and line breaks gets one message of its own instead of two about a
    // missing topic and missing tasks.
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        Read out{name};
        out.problems.push_back({name, {1, 1}, "файл пустой: в нём нет ни темы, ни заданий"});
        return out;
    }
    if (const std::size_t bad = firstInvalidUtf8(bytes); bad != std::string_view::npos) {
        Read out{name};
        out.problems.push_back({name, Source(bytes).placeOf(bad),
                                "файл не в кодировке UTF-8: сохраните его заново, выбрав кодировку UTF-8"});
        return out;
    }
    return Reader(bytes, file).run();
}

Read readFile(const std::filesystem::path& path, std::string_view file)
{
    const std::string name(file);
    // No text has been read yet, so the refusals are placed at 1:1.
    auto refused = [&](std::string message) {
        Read out{name};
        out.problems.push_back({name, {1, 1}, std::move(message)});
        return out;
    };
    std::error_code ec;
    // Follows symbolic links, so a link to a lesson is accepted; with ec given, errors are
    // returned and not thrown.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found)
        return refused(status.type() == std::filesystem::file_type::not_found || ec == std::errc::no_such_file_or_directory
                           ? "такого файла нет"
                           : "файл не удаётся открыть: " + ec.message());
    if (status.type() == std::filesystem::file_type::directory)
        return refused("это папка, а не файл урока");
    // A pipe or a device could keep the program waiting for ever, or never end.
    if (status.type() != std::filesystem::file_type::regular)
        return refused("это не обычный файл, а урок читается только из файла");
    // Binary mode keeps the bytes as they are in the file, with no translation of line ends on
    // Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return refused("файл не удаётся прочитать: нет прав на чтение или он занят");
    // One byte more than allowed tells a full file from one too large: 1048576 bytes pass, while
    // 1048577 or more fill the buffer and are refused without reading the rest.
    std::string bytes(MaxFileBytes + 1, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // A file shorter than the buffer sets the fail and end flags as a matter of course, so only
    // bad() means a read error.
    if (in.bad())
        return refused("файл не удаётся прочитать до конца");
    bytes.resize(std::size_t(in.gcount()));
    if (bytes.size() > MaxFileBytes)
        return refused("файл больше 1 МБ: урок из двадцати заданий занимает несколько килобайт, "
                       "это, наверное, не тот файл");
    return parse(bytes, file);
}

const Lesson& builtin()
{
    // Read once. The text is checked by the tests and the generator, so it has no problems.
    static const Lesson lesson = [] {
        Read r = parse(builtinText(), BuiltinName);
        // If the text had problems, the result would be a lesson without a topic or tasks; an
        // empty optional is not dereferenced.
        return r.lesson ? std::move(*r.lesson) : Lesson{};
    }();
    return lesson;
}

} // namespace fd::lesson
