/*
 * Turns the bytes of a lesson file into a Read: a lesson when nothing was wrong, otherwise a list
 * of problems in Russian, with the line and column where they stand. readFile checks and loads the
 * file and passes its bytes to parse, which rules out input the TOML parser should not see and
 * hands the rest to a Reader. Reader::run parses the text, walks the resulting tables part by part
 * and keeps going after a problem, so that one pass reports as much as it can. Source converts
 * between byte offsets and editor places for all these steps, and SyntaxError rewords a parser
 * failure. The objects here hold views into the caller's bytes, which must stay alive until parse
 * returns.
 */
#include "lesson.h"

#include "markup.h"
#include "utf8.h"
#include "words.h"

#include "blocks.h"
#include "keys.h"
#include "toml_parser.h"
#include "toml_text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <utility>

namespace fd::lesson {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view Bom = "\xef\xbb\xbf";

// Length of the UTF-8 sequence at s[i], 0 if it is not valid.
std::size_t sequenceAt(std::string_view s, std::size_t i)
{
    // Callers need only the length, so the decoded character is dropped. Zero means the loops
    // below must choose their own step, since adding it would leave them standing still.
    char32_t cp;
    return text::decodeUtf8(s, i, cp);
}

// Characters (code points) in a UTF-8 text.
int charactersIn(std::string_view s)
{
    // The count goes up in the loop header, once per step, so a byte that does not decode counts
    // as one character. "да" is four bytes and gives 2.
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) {
        const std::size_t len = sequenceAt(s, i);
        i += len ? len : 1;
    }
    return n;
}

// The text of a file, with lines and columns as an editor counts them:
// lines from 1, columns from 1 in characters (not bytes).
class Source {
public:
    // Keeps a view of the text, not a copy, so the text must outlive the Source. The list starts
    // with 0, so even an empty text has one line and placeOf can subtract 1 from the line without
    // a check.
    explicit Source(std::string_view text) : text_(text)
    {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text_.size(); ++i)
            if (text_[i] == '\n')
                starts_.push_back(i + 1);
    }

    Place placeOf(std::size_t offset) const
    {
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
        const std::size_t line = std::size_t(it - starts_.begin());
        int column = 1;
        for (std::size_t i = starts_[line - 1]; i < offset && i < text_.size();) {
            const std::size_t len = sequenceAt(text_, i);
            i += len ? len : 1;
            ++column;
        }
        return {int(line), column};
    }

    // The byte offset of a place, or npos past the text.
    std::size_t offsetOf(Place p) const
    {
        // A text that ends in a newline has one more, empty line, whose start equals the text's
        // size. So a result other than npos can still be the size of the text, and callers compare
        // it with the size before reading a byte.
        if (p.line < 1 || std::size_t(p.line) > starts_.size())
            return std::string_view::npos;
        std::size_t i = starts_[std::size_t(p.line) - 1];
        // A column past the end of its line stops at the newline and does not run on into the next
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
    // Unlike the counting loops above, this one does not step over a bad byte but returns its
    // offset, so that the place reported is that of the first one.
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = sequenceAt(s, i);
        if (len == 0)
            return i;
        i += len;
    }
    return std::string_view::npos;
}

// toml++ 3.3.0 does not check what follows the '[' of a table header before
// reading it as a name ("[&", "[" at the end of a line): an assertion, or
// undefined behaviour without one (toml++ issue 294). Such a header is found
// here first. A line of a multi-line string that begins so is taken for one
// too: telling strings apart is the parser's job, and this check must not
// miss a header.
std::optional<std::size_t> brokenTableHeader(std::string_view t)
{
    for (std::size_t start = 0; start < t.size();) {
        std::size_t end = t.find('\n', start);
        if (end == std::string_view::npos)
            end = t.size();
        const std::string_view line = t.substr(start, end - start);
        std::size_t i = line.find_first_not_of(" \t");
        if (i != std::string_view::npos && line[i] == '[') {
            ++i;
            if (i < line.size() && line[i] == '[')
                ++i;
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            // A header that stops right after its brackets is given a newline as its next
            // character. That is not among the characters allowed below, so "[[" at the end of a
            // line is reported at the offset just past the brackets.
            const char c = i < line.size() ? line[i] : '\n';
            // A closing bracket passes here although it is no name: "[]" is left for the parser to
            // refuse. The check looks at one character and does not judge the rest of the header.
            const bool name = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '_' || c == '-' || c == '"' || c == '\'' || c == ']';
            if (!name)
                return start + i;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// toml++ counts lines and columns from 1 and leaves zeros where it recorded no position, so the
// floor of 1 keeps such a node at a place that exists.
Place placeOf(const toml::source_region& region)
{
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
    // Besides a place outside the text, this catches a value that does not begin with a quote
    // where the parser says it does. The walk below counts from the opening quote and would mean
    // nothing there.
    if (i >= t.size() || (t[i] != '"' && t[i] != '\''))
        return quote;
    const char q = t[i];
    if (skipString(t, i).multiline)
        return quote;
    ++i;
    for (int c = 1; c < column && i < t.size() && t[i] != q && t[i] != '\n'; ++c)
        i += writtenWidth(t, i, q == '"');
    return src.placeOf(std::min(i, t.size()));
}

// Levenshtein distance, counted in bytes, with one row of the table kept in place of the whole.
// Before row i is filled, row[j] holds the distance from the first i - 1 bytes of a to the first j
// bytes of b. "topc" against "topic" gives 1, for the one inserted letter.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, because the next column needs it
            // as its diagonal neighbour.
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// Words the complaint about a key that is not in the list: one near match if there is one,
// otherwise the whole list after the name of the place. N comes from the array, so a key added to
// the list appears in the message with no change here.
template <std::size_t N>
std::string unknownKey(std::string_view key, const std::array<std::string_view, N>& known, std::string_view where)
{
    std::string_view best;
    std::size_t bestDistance = 3; // a slip of a letter or two, not another word
    for (std::string_view k : known) {
        // The comparison is strict, so a suggestion is at most 2 edits away, and of two equally
        // near keys the one that stands first in the list wins.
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

// Quotes a word processor puts in place of the straight ones, with the pair
// each opens, as a teacher would recognise it.
std::string_view curlyPair(char32_t c)
{
    switch (c) {
    case U'“':
    case U'”':
        return "“…”";
    case U'«':
    case U'»':
        return "«…»";
    case U'„':
        return "„…“";
    case U'‘':
    case U'’':
        return "‘…’";
    case U'‚':
        return "‚…‘";
    default:
        return {};
    }
}

std::string curlyQuotes(char32_t c)
{
    return "текст пишется в прямых кавычках \"…\", а здесь кавычки " + std::string(curlyPair(c)) +
           ", какие ставит текстовый редактор: наберите \" (в русской раскладке Shift+2) "
           "или отключите в редакторе замену кавычек";
}

// What a parse error is, told from where it stands in the text: the
// character there and what comes before it on its line. Only what that
// cannot tell is taken from toml++'s own words, which are English and may
// change with the library: each of those is pinned by a bad file in the
// tests, so a new wording fails a test, never a teacher.
class SyntaxError {
public:
    SyntaxError(const Source& src, Place at, std::string_view what) : src_(src), at_(at), what_(what)
    {
        const std::string_view t = src.text();
        // offsetOf gives npos for a place past the text. Clamping it to the size makes an error at
        // the end of the file an ordinary offset, with the last line before it.
        offset_ = std::min(src.offsetOf(at), t.size());
        // The search starts one byte before the offset, so an error standing on a newline belongs
        // to the line which that newline ends. In "a\nb" offset 2 finds the newline at 1, and the
        // line starts at 2.
        lineStart_ = t.rfind('\n', offset_ == 0 ? 0 : offset_ - 1);
        lineStart_ = lineStart_ == std::string_view::npos || offset_ == 0 ? 0 : lineStart_ + 1;
        // "Error while parsing KIND: DETAIL": the kind names what was being read.
        constexpr std::string_view Prefix = "Error while parsing ";
        if (what_.substr(0, Prefix.size()) == Prefix) {
            // "Error while parsing value: ..." gives the kind "value". Without a colon the kind
            // stays empty, and the message then depends on the other tests or falls to the general
            // one.
            const std::size_t colon = what_.find(':', Prefix.size());
            kind_ = what_.substr(Prefix.size(), colon == std::string_view::npos ? 0 : colon - Prefix.size());
        }
    }

    Place place() const { return at_; }

    // The first test that fits decides, so the order matters: what can be seen in the text comes
    // before the parser's wording, and narrow cases come before broad ones. When no test fits, a
    // general phrase is returned, so the message is never empty.
    std::string message()
    {
        const std::string_view t = src_.text();
        const char32_t c = charAt(offset_);
        const std::string_view before = t.substr(lineStart_, offset_ - lineStart_);
        // A carriage return counts as the end of the line too, so that files with Windows line
        // endings get the same messages.
        const bool lineEnds = offset_ >= t.size() || t[offset_] == '\n' || t[offset_] == '\r';
        const bool fileEnds = t.find_first_not_of(" \t\r\n", offset_) == std::string_view::npos;

        // This goes first because a curly quote at the error itself explains the failure better
        // than the tests below, which would speak of a missing value or a wrong field name.
        if (!curlyPair(c).empty())
            return curlyQuotes(c);
        if (lineEnds && openString(before)) {
            // "Тема” : opened straight, closed curly. Curly quotes in pairs
            // within the text («дробь») are the text's own.
            std::size_t last = before.find_last_not_of(" \t");
            // Bytes of the form 10xxxxxx continue a UTF-8 character. Stepping back over them
            // reaches its first byte, the only one from which charAt can decode a curly quote.
            while (last > 0 && (static_cast<unsigned char>(before[last]) & 0xc0) == 0x80)
                --last;
            if (const char32_t q = charAt(lineStart_ + last); !curlyPair(q).empty()) {
                const std::size_t open = before.find_last_of('"');
                int curly = 0;
                // The loop goes byte by byte. From the inside of a character charAt does not
                // decode and gives 0, which is no quote, so a curly quote of three bytes is
                // counted once.
                for (std::size_t i = open + 1; i < before.size(); ++i)
                    curly += !curlyPair(charAt(lineStart_ + i)).empty();
                // An odd count means a curly quote without its pair, taken for the intended end of
                // the string. In "Тема” there is one, and the teacher is told of the quotes; in
                // "про «дробь» there are two, and the string is simply not closed.
                if (curly % 2 == 1) {
                    // Moves the reported place from the end of the line to the curly quote itself,
                    // which is the character to be replaced.
                    at_ = src_.placeOf(lineStart_ + last);
                    return curlyQuotes(q);
                }
            }
            return "текст не закрыт кавычкой в конце строки";
        }
        // A file that ends right after an equals sign is left to the test for a missing value
        // below, which says more exactly what to add.
        if (fileEnds && !endsWith(before, '='))
            return "файл кончился раньше времени: не закрыта кавычка или скобка";
        // The error stands just after the backslash. The backslash is cut off before the line is
        // examined, as it would otherwise be read as the start of an escape; what remains must end
        // inside an open string. The byte before the offset is not a newline here, so the line's
        // text has at least that one byte to cut.
        if (offset_ > 0 && t[offset_ - 1] == '\\' && openString(before.substr(0, before.size() - 1)))
            return "обратная косая черта «\\» в кавычках начинает особый знак; для дроби пишите «/», "
                   "а саму «\\» — двумя: «\\\\»";
        if (endsWith(before, '=') && (lineEnds || c == '#'))
            return "после «=» ничего нет: допишите значение — текст в кавычках, число или список в квадратных "
                   "скобках";
        // Catches a fraction written bare, as in question = {1/2}, which TOML takes for an inline
        // table. The brace is looked for only after the equals sign, and both are looked for
        // outside strings, so question = "{1/2}" does not match.
        if (const std::size_t eq = outsideStrings(before, '='); eq != std::string_view::npos &&
                                                                  outsideStrings(before.substr(eq), '{') !=
                                                                      std::string_view::npos)
            return "дробь пишется внутри кавычек, как и весь текст: \"{1/2}\"";
        // A value can begin after an equals sign, an opening bracket or a comma; only there is a
        // bare word judged as a yes or a no. Elsewhere the same word may be a field's name.
        if ((endsWith(before, '=') || endsWith(before, '[') || endsWith(before, ',')) && yesOrNo(t.substr(offset_)))
            return "да и нет пишутся как true и false: латинскими маленькими буквами и без кавычек";

        // Parts of words are searched for, so that one test covers several forms, such as
        // "redefine" and "redefinition".
        const auto has = [&](std::string_view s) { return what_.find(s) != std::string_view::npos; };
        if (has("nest"))
            return "слишком много скобок одна в другой";
        if (has("redefin"))
            return "это поле или задание уже записано выше";
        // The kind is searched for the word, not compared with it, because the parser names
        // several kinds of string. The plain mistakes in strings, an open quote and a backslash,
        // have been answered by now.
        if (kind_.find("string") != std::string_view::npos)
            return "в тексте стоит невидимый управляющий знак: сотрите его вместе с соседними буквами и "
                   "наберите их заново";
        if (kind_ == "array")
            return "варианты в квадратных скобках разделяются запятыми: [\"да\", \"нет\"]";
        if (kind_ == "table header")
            return "задание начинается строкой [[task]]: две квадратные скобки с каждой стороны";
        if (kind_ == "root table" || kind_ == "table")
            return "здесь ожидается имя поля и знак «=», например question = \"…\"; имена полей пишутся "
                   "латиницей";
        if (kind_ == "key-value pair")
            return has("comment") ? "после значения в строке ничего не пишется: каждое поле — на своей строке"
                                  : "здесь ожидается имя поля и знак «=», например question = \"…\"; имена "
                                    "полей пишутся латиницей";
        if (kind_ == "value")
            return "после «=» ожидается значение: текст в кавычках, число или список в квадратных скобках";
        if (kind_.find("integer") != std::string_view::npos || kind_.find("float") != std::string_view::npos)
            return "число записано с ошибкой: только цифры, например answer = 2";
        return "ошибка записи";
    }

private:
    // Gives 0 past the end and where the bytes do not decode. 0 is no quote and no sign tested
    // for, so callers need no check of their own.
    char32_t charAt(std::size_t i) const
    {
        char32_t cp = 0;
        return i < src_.text().size() && text::decodeUtf8(src_.text(), i, cp) ? cp : 0;
    }

    // Blanks at the end are passed over, so "answer = " still ends with the equals sign. A line of
    // nothing but blanks ends with no character at all.
    static bool endsWith(std::string_view s, char c)
    {
        const std::size_t i = s.find_last_not_of(" \t");
        return i != std::string_view::npos && s[i] == c;
    }

    // Whether a line's text ends inside a one-line string.
    static bool openString(std::string_view line)
    {
        for (std::size_t i = 0; i < line.size();) {
            const char q = line[i];
            // Strings are skipped whole below, so a number sign met here is outside them and
            // starts a comment, where quotes mean nothing.
            if (q == '#')
                return false;
            if (q != '"' && q != '\'') {
                ++i;
                continue;
            }
            const StringSpan string = skipString(line, i);
            if (string.multiline)
                return false; // not told here
            if (!string.closed)
                return true;
            i = string.end;
        }
        return false;
    }

    // Where c stands in a line outside its strings and comment, or npos.
    static std::size_t outsideStrings(std::string_view line, char c)
    {
        for (std::size_t i = 0; i < line.size();) {
            const char q = line[i];
            // The sought character is compared before quotes and comments are looked at, while the
            // strings passed on the way are jumped over whole. In 'a = "b=c"' the first equals
            // sign is found, at offset 2, and the one in the string is not seen.
            if (q == c)
                return i;
            if (q == '#')
                break;
            i = q == '"' || q == '\'' ? skipString(line, i).end : i + 1;
        }
        return std::string_view::npos;
    }

    // A yes or a no written as a word, where TOML has only true and false.
    static bool yesOrNo(std::string_view rest)
    {
        std::size_t n = 0;
        // Bytes from 0x80 up count as letters, so a Cyrillic word is taken whole. The entire word
        // must match: "нет" is a no, "нетто" is not. The cast keeps isalpha from being given a
        // negative value, which is undefined.
        while (n < rest.size() && (std::isalpha(static_cast<unsigned char>(rest[n])) ||
                                   static_cast<unsigned char>(rest[n]) >= 0x80))
            ++n;
        const std::string_view word = rest.substr(0, n);
        for (std::string_view w : {"True", "TRUE", "False", "FALSE", "да", "Да", "ДА", "нет", "Нет", "НЕТ", "yes",
                                   "Yes", "no", "No", "истина", "ложь"})
            if (word == w)
                return true;
        return false;
    }

    const Source& src_;
    Place at_;
    std::string_view what_;
    std::string_view kind_;
    std::size_t offset_ = 0;
    std::size_t lineStart_ = 0;
};

// One setting for the whole program, added to syntax errors in run. It is atomic so that it can be
// switched while another thread reads a lesson.
std::atomic<bool> verboseMessages{false};

// Reads one lesson and is used once: run moves the result out of the object. The read functions
// take the parsed tables, fill the Lesson passed to them and put complaints in out_, so a problem
// in one part does not stop the others.
class Reader {
public:
    Reader(std::string_view text, std::string_view file) : src_(text), file_(file) { out_.file = file_; }

    Read run()
    {
        toml::table root;
        try {
            root = toml::parse(src_.text(), std::string_view(file_));
        } catch (const toml::parse_error& e) {
            SyntaxError error(src_, placeOf(e.source()), e.description());
            // message() is called before place(), as it may move the place to the quote at fault.
            std::string message = error.message();
            if (verboseMessages)
                message += " (TOML: " + std::string(e.description()) + ")";
            // With a syntax error there is no table to look through, so this is the one problem
            // reported, and no lesson is given.
            problem(error.place(), {}, std::move(message));
            return std::move(out_);
        }
        // From here on nothing returns early. The lesson may be half filled after a problem, which
        // does no harm, because it is handed out only when there are none.
        Lesson lesson;
        for (auto&& [key, value] : root)
            if (std::find(keys::OfLesson.begin(), keys::OfLesson.end(), key.str()) == keys::OfLesson.end())
                problem(placeOf(key.source()), {-1, std::string(key.str())},
                        unknownKey(key.str(), keys::OfLesson, "в уроке"));
        readTopic(root, lesson);
        readSwitch(root, -1, keys::ShuffleTasks, "перемешивать задания", lesson.shuffleTasks);
        readSwitch(root, -1, keys::ShuffleOptions, "перемешивать варианты", lesson.shuffleOptions);
        readResultsFolder(root, lesson);
        readHintsSwitch(root, lesson);
        // The written tasks go before the blocks: readBlocks starts its total from the number of
        // tasks already in the lesson.
        readTasks(root, lesson);
        readBlocks(root, lesson);
        if (out_.problems.empty())
            out_.lesson = std::move(lesson);
        // Problems are found by part, keys first, and the teacher reads the file from the top, so
        // they are put in the file's order. The sort is stable: two problems at one place stay in
        // the order they were found.
        std::stable_sort(out_.problems.begin(), out_.problems.end(), [](const Problem& a, const Problem& b) {
            return std::pair(a.place.line, a.place.column) < std::pair(b.place.line, b.place.column);
        });
        // A file that is not a lesson at all would bury the teacher in lines.
        if (out_.problems.size() > MaxProblems) {
            const std::size_t more = out_.problems.size() - MaxProblems;
            // The place of the first problem to be left out is taken before the resize removes it.
            // The closing line stands there, so the list stays in order and ends up with
            // MaxProblems + 1 entries; three problems over the limit are announced as 3.
            const Place at = out_.problems[MaxProblems].place;
            out_.problems.resize(MaxProblems);
            out_.problems.push_back(
                {file_,
                 at,
                 "и ещё ошибок ниже: " + std::to_string(more) + "; исправьте эти и проверьте файл снова",
                 {}});
        }
        return std::move(out_);
    }

private:
    // local: the message without the task's name, where the message names it.
    void problem(Place at, Location where, std::string message, std::string local = {})
    {
        out_.problems.push_back({file_, at, std::move(message), std::move(where), std::move(local)});
    }

    // The key of the task being read (-1: the lesson's own), as the file names it.
    static Location keyOf(int task, std::string_view key, int option = -1) { return {task, std::string(key), option}; }
    static Location blockKey(int block, std::string_view key) { return {-1, std::string(key), -1, -1, block}; }

    // Whether the text's markup is sound; if not, a problem says why.
    bool markup(const toml::node& node, Location at, std::string_view where, const std::string& text)
    {
        const auto e = typeset::checkMarkup(text);
        if (e) {
            // checkMarkup counts columns from 1 in the string's value, and a Location counts
            // characters from 0. The place in the file is worked out separately, since escapes
            // make the written text longer than the value.
            at.character = e->column - 1;
            problem(placeInString(src_, placeOf(node.source()), e->column), std::move(at),
                    std::string(where) + ": " + std::string(typeset::describe(e->problem)));
        }
        return !e;
    }

    // A yes-or-no setting: true or false, nothing else. Absent, it keeps its default.
    template <typename Value>
    void readSwitch(const toml::table& table, int task, std::string_view key, std::string_view what, Value& value)
    {
        const toml::node* node = table.get(key);
        if (!node)
            return;
        if (const auto* b = node->as_boolean())
            value = b->get();
        else
            problem(placeOf(node->source()), keyOf(task, key),
                    std::string(what) + " (" + std::string(key) + ") — true или false, " +
                        "без кавычек: " + std::string(key) + " = true");
    }

    void readTopic(const toml::table& root, Lesson& lesson)
    {
        const toml::node* node = root.get(keys::Topic);
        if (!node) {
            problem({1, 1}, keyOf(-1, keys::Topic), "нет темы урока: допишите в начало файла строку topic = \"…\"");
            return;
        }
        const auto* s = node->as_string();
        if (!s) {
            problem(placeOf(node->source()), keyOf(-1, keys::Topic), "тема (topic) пишется в кавычках: topic = \"…\"");
            return;
        }
        lesson.topic = s->get();
        // Recorded as soon as the topic is known to be a string, before its contents are judged,
        // so the place is there for a blank topic too.
        out_.topic = placeOf(node->source());
        // The set is searched by bytes: a space and the two bytes of a no-break space. In valid
        // UTF-8 no other character is made of these bytes alone, so a topic with a real letter is
        // not taken for blank. An empty topic is blank as well.
        const bool blank = lesson.topic.find_first_not_of(" \u00a0"sv) == std::string::npos;
        const auto control = std::find_if(lesson.topic.begin(), lesson.topic.end(),
                                          [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
        Location at = keyOf(-1, keys::Topic);
        if (blank) {
            at.character = 0;
            problem(placeOf(node->source()), std::move(at), "тема урока пустая");
        } else if (control != lesson.topic.end()) {
            // The number of characters before the control character is its index from 0. In
            // "ab\tc" two stand before the tab, so the index is 2.
            at.character =
                charactersIn(std::string_view(lesson.topic).substr(0, std::size_t(control - lesson.topic.begin())));
            problem(placeOf(node->source()), std::move(at),
                    "тема урока должна уместиться в одну строку, без табуляций");
        }
    }

    void readResultsFolder(const toml::table& root, Lesson& lesson)
    {
        const toml::node* node = root.get(keys::ResultsFolder);
        if (!node)
            return;
        const Place at = placeOf(node->source());
        // A later warning about the folder itself points at the key, as the line the teacher looks for.
        for (auto&& [key, value] : root)
            if (key.str() == "results_folder")
                out_.resultsFolder = placeOf(key.source());
        const auto* s = node->as_string();
        if (!s) {
            problem(at, keyOf(-1, keys::ResultsFolder),
                    "папка результатов (results_folder) пишется в кавычках: results_folder = \"результаты\"");
            return;
        }
        const std::string& folder = s->get();
        // Counted in characters, not bytes: a Cyrillic letter takes two bytes, and a limit in
        // bytes would halve the length of a Russian name.
        const std::size_t characters = std::size_t(charactersIn(folder));
        if (folder.find_first_not_of(" \u00a0"sv) == std::string::npos)
            problem(at, keyOf(-1, keys::ResultsFolder),
                    "папка результатов пустая: назовите папку, results_folder = \"результаты\", или уберите строку");
        else if (std::any_of(folder.begin(), folder.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
            problem(at, keyOf(-1, keys::ResultsFolder),
                    "в имени папки результатов не может быть табуляций, переводов строки и других управляющих знаков");
        else if (characters > MaxResultsFolderLength)
            problem(at, keyOf(-1, keys::ResultsFolder),
                    "имя папки результатов длиннее " + std::to_string(MaxResultsFolderLength) + " знаков");
        else
            lesson.resultsFolder = folder;
    }

    // hints = false turns every hint off; a list here is a task's, written above its [[task]].
    void readHintsSwitch(const toml::table& root, Lesson& lesson)
    {
        const toml::node* node = root.get(keys::Hints);
        if (node && node->is_array()) {
            problem(placeOf(node->source()), keyOf(-1, keys::Hints),
                    "подсказки к вариантам (hints = [\"…\"]) пишутся в задании, после его строки [[task]]; в начале "
                    "урока hints бывает только false — тогда подсказок нет ни в одном задании");
            return;
        }
        readSwitch(root, -1, keys::Hints, "подсказки после неверного ответа", lesson.hints);
    }

    // A task's hints: one per option, an empty one for none, none for the right option.
    void readHints(const toml::table& t, int i, drill::Task& task, bool optionsRead, bool answerRead)
    {
        const toml::node* node = t.get(keys::Hints);
        if (!node)
            return;
        const auto* a = node->as_array();
        if (!a) {
            problem(placeOf(node->source()), keyOf(i, keys::Hints),
                    "подсказки (hints) пишутся списком в квадратных скобках, по одной на вариант, \"\" — где "
                    "подсказки нет: hints = [\"\", \"…\"]; выключает все подсказки урока строка hints = false в "
                    "начале файла");
            return;
        }
        bool any = false;
        bool soundMarkup = true;
        std::vector<std::string> hints;
        for (std::size_t k = 0; k < a->size(); ++k) {
            const toml::node& e = *a->get(k);
            const auto* s = e.as_string();
            const Location at = keyOf(i, keys::Hints, int(k));
            if (!s) {
                problem(placeOf(e.source()), at,
                        "подсказка к варианту " + std::to_string(k + 1) + " пишется в кавычках");
                // An empty hint holds the place, so that the hint at index k still belongs to
                // option k.
                hints.emplace_back();
                continue;
            }
            const std::string& hint = s->get();
            if (isBlankSpoken(hint)) {
                hints.emplace_back();
                continue;
            }
            const std::string which = "в подсказке к варианту " + std::to_string(k + 1);
            if (answerRead && int(k) + 1 == task.answer) {
                problem(placeOf(e.source()), at,
                        "подсказка к варианту " + std::to_string(k + 1) +
                            ", а он верный: подсказку показывают после неверного ответа; оставьте здесь \"\"");
            } else if (const std::size_t length = std::size_t(charactersIn(hint)); length > MaxHintLength) {
                // The same character counted in two ways: MaxHintLength from 0 is the first
                // character too many, and MaxHintLength + 1 is its column from 1.
                Location past = at;
                past.character = int(MaxHintLength);
                problem(placeInString(src_, placeOf(e.source()), int(MaxHintLength) + 1), std::move(past),
                        "подсказка к варианту " + std::to_string(k + 1) + " длиннее " + std::to_string(MaxHintLength) +
                            " знаков, которые уместятся в окне, а в ней " + std::to_string(length) + " " +
                            std::string(words::counted(std::int64_t(length), "знак", "знака", "знаков")) +
                            ": сократите её");
            } else {
                // Unlike &&, this operator runs the check even after an earlier hint has failed,
                // so further mistakes are reported in the same pass.
                soundMarkup &= markup(e, at, which, hint);
            }
            any = true;
            hints.push_back(hint);
        }
        if (optionsRead && a->size() != task.options.size()) {
            problem(placeOf(node->source()), keyOf(i, keys::Hints),
                    "вариантов ответа " + std::to_string(task.options.size()) + ", а подсказок (hints) " +
                        std::to_string(a->size()) + ": по одной на каждый вариант, \"\" — где подсказки нет");
            return;
        }
        // A list of blank hints counts as none, and the task's hints stay empty, as if the key
        // were not written.
        if (!any)
            return;
        task.hints = std::move(hints);
        // An entry is added for a blank hint too, so the spoken hints keep the indexes of the
        // written ones. One hint with bad markup leaves them all empty.
        for (const std::string& hint : task.hints)
            task.spokenHints.push_back(soundMarkup && !hint.empty() ? words::spokenMarkup(hint) : std::string());
    }

    void readTasks(const toml::table& root, Lesson& lesson)
    {
        const toml::node* node = root.get(keys::Task);
        // A lesson may be made of generated blocks alone, so a missing task list is a problem only
        // where there are no blocks either.
        if (!node && root.get(keys::Generate))
            return;
        if (!node) {
            problem({1, 1}, keyOf(-1, keys::Task), "в уроке нет ни одного задания: каждое начинается строкой [[task]]");
            return;
        }
        const toml::array* tasks = node->as_array();
        if (!tasks || !tasks->is_array_of_tables()) {
            problem(placeOf(node->source()), keyOf(-1, keys::Task),
                    "задания записываются под заголовком [[task]], в двойных квадратных скобках");
            return;
        }
        for (std::size_t i = 0; i < tasks->size(); ++i) {
            const toml::table& t = *tasks->get(i)->as_table();
            const int number = int(i) + 1;
            // Said once, at the first task over the limit, and the rest are not read: their own
            // mistakes would only hide this one.
            if (number > MaxTaskCount) {
                problem(placeOf(t.source()), keyOf(number - 1, ""),
                        "заданий больше " + std::to_string(MaxTaskCount) + ": в уроке их может быть не больше " +
                            std::to_string(MaxTaskCount) + ", а здесь " + std::to_string(tasks->size()));
                break;
            }
            lesson.tasks.push_back(readTask(t, number));
        }
        if (tasks->empty())
            problem(placeOf(node->source()), keyOf(-1, keys::Task),
                    "в уроке нет ни одного задания: каждое начинается строкой [[task]]");
    }

    // The [[generate]] blocks (blocks.h), each placed after the written tasks above it.
    void readBlocks(const toml::table& root, Lesson& lesson)
    {
        const toml::node* node = root.get(keys::Generate);
        if (!node)
            return;
        const toml::array* blocks = node->as_array();
        if (!blocks || !blocks->is_array_of_tables()) {
            problem(placeOf(node->source()), keyOf(-1, keys::Generate),
                    "блок заданий записывается под заголовком [[generate]], в двойных "
                    "квадратных скобках");
            return;
        }
        const toml::array* tasks = root.get(keys::Task) ? root.get(keys::Task)->as_array() : nullptr;
        int total = int(lesson.tasks.size());
        for (std::size_t i = 0; i < blocks->size(); ++i) {
            const toml::table& t = *blocks->get(i)->as_table();
            // Recorded before the block is read, so the places keep the numbering of the blocks in
            // the file even when one of them fails.
            out_.blocks.push_back(placeOf(t.source()));
            for (auto&& [key, value] : t)
                if (std::find(keys::OfBlock.begin(), keys::OfBlock.end(), key.str()) == keys::OfBlock.end())
                    problem(placeOf(key.source()), blockKey(int(i), key.str()),
                            unknownKey(key.str(), keys::OfBlock, "в блоке заданий"));
            // The block's reader knows nothing of files or locations; it reports through this
            // function, which adds the block's index. A block that comes back empty is left out of
            // the lesson and of the total.
            auto block = detail::readBlock(
                t, int(i) + 1, [this, i](Place at, std::string_view key, std::string m) {
                    problem(at, blockKey(int(i), key), std::move(m));
                });
            if (!block)
                continue;
            GeneratedBlock placed{*block, 0};
            if (tasks)
                for (const toml::node& task : *tasks)
                    placed.after += task.source().begin < t.source().begin ? 1 : 0;
            // Only the block that crosses the limit is blamed, not those that follow it. If the
            // limit were 20, then 12 tasks and blocks of 5, 6 and 4 would give totals of 17, 23
            // and 27, and the second block alone would be reported.
            const bool fitted = total <= drill::MaxTaskCount;
            total += block->count;
            if (fitted && total > drill::MaxTaskCount)
                problem(placeOf(t.source()), blockKey(int(i), keys::Count),
                        "заданий в уроке больше " + std::to_string(drill::MaxTaskCount) + ": вместе с этим блоком их " +
                            std::to_string(total) + "; уменьшите count");
            lesson.blocks.push_back(std::move(placed));
        }
    }

    // The parts are read in an order that later ones rely on: the question and options settle
    // whether the markup is sound, the answer is compared with the options, and the readings and
    // hints need all of these. The task is returned even when it has problems, so the numbering of
    // the tasks holds.
    drill::Task readTask(const toml::table& t, int number)
    {
        drill::Task task;
        task.number = number;
        const Place at = placeOf(t.source());
        const int i = number - 1;
        // A key the task lacks: said with the task's number, and without it under the task's heading.
        const auto missing = [&](std::string_view key, std::string local) {
            problem(at, keyOf(i, key), "в задании " + std::to_string(number) + ' ' + local, local);
        };
        for (auto&& [key, value] : t)
            if (std::find(keys::OfTask.begin(), keys::OfTask.end(), key.str()) == keys::OfTask.end())
                problem(placeOf(key.source()), keyOf(i, key.str()), unknownKey(key.str(), keys::OfTask, "в задании"));

        // Words are made from markup only once it is sound: a file of
        // nothing but «{» would otherwise nest the reading words as deep.
        bool soundMarkup = false;

        // One entry is added here and one in questions below for each task read, so both lists
        // have the same indexes as the lesson's tasks.
        const std::size_t own = out_.ownReadings.size();
        out_.ownReadings.emplace_back();

        // The question.
        out_.questions.push_back(at);
        if (const toml::node* q = t.get(keys::Question)) {
            out_.questions.back() = placeOf(q->source());
            if (const auto* s = q->as_string()) {
                task.question = s->get();
                soundMarkup = markup(*q, keyOf(i, keys::Question), "в вопросе", task.question);
            } else {
                problem(placeOf(q->source()), keyOf(i, keys::Question),
                        "вопрос (question) пишется в кавычках: question = \"…\"");
            }
        } else {
            missing(keys::Question, "нет вопроса: допишите question = \"…\"");
        }

        // The options.
        const toml::node* o = t.get(keys::Options);
        // True only when the options are a list of strings of an allowed length. The later
        // comparisons with the number of options depend on it.
        bool optionsRead = false;
        if (!o) {
            missing(keys::Options, "нет вариантов ответа: допишите options = [\"…\", \"…\"]");
        } else if (const auto* a = o->as_array()) {
            optionsRead = true;
            for (std::size_t k = 0; k < a->size(); ++k) {
                const toml::node& e = *a->get(k);
                const std::string which = "в варианте " + std::to_string(k + 1);
                if (const auto* s = e.as_string()) {
                    task.options.push_back(s->get());
                    soundMarkup &= markup(e, keyOf(i, keys::Options, int(k)), which, task.options.back());
                } else {
                    // An empty option keeps the indexes of those after it, so that later messages
                    // name the option the teacher sees in the file.
                    task.options.emplace_back();
                    optionsRead = false;
                    problem(placeOf(e.source()), keyOf(i, keys::Options, int(k)),
                            "вариант " + std::to_string(k + 1) + " пишется в кавычках");
                }
            }
            const int count = int(a->size());
            if (count < MinOptionCount || count > MaxOptionCount) {
                optionsRead = false;
                problem(placeOf(o->source()), keyOf(i, keys::Options),
                        "вариантов ответа должно быть от " + std::to_string(MinOptionCount) + " до " +
                            std::to_string(MaxOptionCount) + ", а здесь " + std::to_string(count));
            }
        } else {
            problem(placeOf(o->source()), keyOf(i, keys::Options),
                    "варианты (options) пишутся списком в квадратных скобках: options = [\"да\", \"нет\"]");
        }

        // The right option.
        bool answerRead = false;
        if (const toml::node* r = t.get(keys::Answer)) {
            if (const auto* v = r->as_integer()) {
                // Kept in 64 bits until it has been checked. Narrowed to int first, a huge number
                // could turn into a small one and pass as a valid option.
                const std::int64_t answer = v->get();
                const int count = int(task.options.size());
                if (answer < 1)
                    problem(placeOf(r->source()), keyOf(i, keys::Answer),
                            "номер верного варианта (answer) начинается с 1");
                else if (optionsRead && answer > count)
                    problem(placeOf(r->source()), keyOf(i, keys::Answer),
                            "верный вариант answer = " + std::to_string(answer) + ", а вариантов всего " +
                                std::to_string(count));
                else if (answer > MaxOptionCount)
                    problem(placeOf(r->source()), keyOf(i, keys::Answer),
                            "верный вариант answer = " + std::to_string(answer) + ", а вариантов бывает не больше " +
                                std::to_string(MaxOptionCount));
                else {
                    task.answer = int(answer);
                    answerRead = true;
                }
            } else {
                problem(placeOf(r->source()), keyOf(i, keys::Answer),
                        "номер верного варианта (answer) — целое число без кавычек, например answer = 2");
            }
        } else {
            missing(keys::Answer, "не указан верный вариант: допишите answer = его номер");
        }

        readSwitch(t, i, keys::ShuffleOptions, "перемешивать варианты", task.shuffleOptions);

        // How it is read aloud: as the file says, else from the markup.
        // A blank one means the automatic reading, as where it is not written at all.
        const auto automatic = [soundMarkup](const std::string& markup) {
            return soundMarkup ? words::spokenMarkup(markup) : std::string();
        };
        const toml::node* sq = t.get(keys::SpokenQuestion);
        const auto* writtenQuestion = sq ? sq->as_string() : nullptr;
        if (sq && !writtenQuestion)
            problem(placeOf(sq->source()), keyOf(i, keys::SpokenQuestion),
                    "как читать вопрос (spoken_question) пишется в кавычках: spoken_question = \"…\"");
        // Records whether the reading is the teacher's own or made from the markup, which the
        // spoken text itself does not show. When true, writtenQuestion is not null, and the next
        // line relies on that.
        out_.ownReadings[own].question = writtenQuestion && !isBlankSpoken(writtenQuestion->get());
        task.spokenQuestion = out_.ownReadings[own].question ? writtenQuestion->get() : automatic(task.question);
        if (const toml::node* so = t.get(keys::SpokenOptions)) {
            const auto* a = so->as_array();
            if (!a) {
                problem(placeOf(so->source()), keyOf(i, keys::SpokenOptions),
                        "как читать варианты (spoken_options) пишется списком в квадратных "
                        "скобках, как и сами варианты");
            } else {
                for (std::size_t k = 0; k < a->size(); ++k) {
                    const toml::node& e = *a->get(k);
                    const auto* s = e.as_string();
                    if (!s)
                        problem(placeOf(e.source()), keyOf(i, keys::SpokenOptions, int(k)),
                                "как читать вариант " + std::to_string(k + 1) + " пишется в кавычках");
                    const bool written = s && !isBlankSpoken(s->get());
                    out_.ownReadings[own].options.push_back(written);
                    if (written)
                        task.spokenOptions.push_back(s->get());
                    else if (s)
                        task.spokenOptions.push_back(k < task.options.size() ? automatic(task.options[k])
                                                                             : std::string());
                }
                if (optionsRead && a->size() != task.options.size())
                    problem(placeOf(so->source()), keyOf(i, keys::SpokenOptions),
                            "вариантов ответа " + std::to_string(task.options.size()) +
                                ", а как их читать (spoken_options) записано для " + std::to_string(a->size()));
            }
        } else {
            for (const std::string& option : task.options)
                task.spokenOptions.push_back(automatic(option));
        }
        // Comes last because it compares the hints with the options and with the right answer.
        readHints(t, i, task, optionsRead, answerRead);
        return task;
    }

    Source src_;
    std::string file_;
    Read out_;
};

} // namespace

void setVerboseMessages(bool on) { verboseMessages = on; }

// An empty field is blank too. The no-break space is matched by its two bytes, which works for
// valid UTF-8 because no other character consists of them alone.
bool isBlankSpoken(std::string_view field)
{
    return field.find_first_not_of(" \t\n\r\u00a0"sv) == std::string_view::npos;
}

// Follows the rule readTask applies to a file: the written reading if there is one, otherwise one
// made from the markup. Markup that does not pass the check gives an empty string, since words are
// not made from it.
std::string spokenReading(std::string_view spoken, std::string_view markup)
{
    if (!isBlankSpoken(spoken))
        return std::string(spoken);
    return typeset::checkMarkup(markup) ? std::string() : words::spokenMarkup(markup);
}

// The form compilers use, which many editors can follow to the spot: name:3:5: and then the
// message.
std::string Problem::text() const
{
    return file + ':' + std::to_string(place.line) + ':' + std::to_string(place.column) + ": " + message;
}

std::string Problem::placedMessage() const
{
    return "Строка " + std::to_string(place.line) + ", столбец " + std::to_string(place.column) + ": " + message;
}

Read parse(std::string_view bytes, std::string_view file)
{
    // Editors on Windows often begin a UTF-8 file with a byte-order mark; it is no part of the text.
    if (bytes.substr(0, Bom.size()) == Bom)
        bytes.remove_prefix(Bom.size());
    const std::string name(file);
    // Caught here because an empty text is valid TOML: it would parse without error and then be
    // reported as lacking a topic and tasks separately.
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        Read out;
        out.file = name;
        out.problems.push_back({name, {1, 1}, "файл пустой: в нём нет ни темы, ни заданий"});
        return out;
    }
    if (const std::size_t bad = firstInvalidUtf8(bytes); bad != std::string_view::npos) {
        Read out;
        out.file = name;
        out.problems.push_back({name, Source(bytes).placeOf(bad),
                                "файл не в кодировке UTF-8: сохраните его заново, выбрав кодировку UTF-8"});
        return out;
    }
    if (const auto at = brokenTableHeader(bytes)) {
        Read out;
        out.file = name;
        out.problems.push_back({name, Source(bytes).placeOf(*at),
                                "после «[» ожидается имя: задание начинается строкой [[task]]"});
        return out;
    }
    return Reader(bytes, file).run();
}

Read readFile(const std::filesystem::path& path, std::string_view file)
{
    const std::string name(file);
    auto refused = [&](std::string message) {
        Read out;
        out.file = name;
        out.problems.push_back({name, {1, 1}, std::move(message)});
        return out;
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A missing file may show in the type or in the error code, so both are looked at before the
    // system's own words are used for other failures.
    if (ec || status.type() == std::filesystem::file_type::not_found)
        return refused(status.type() == std::filesystem::file_type::not_found || ec == std::errc::no_such_file_or_directory
                           ? "такого файла нет"
                           : "файл не удаётся открыть: " + ec.message());
    if (status.type() == std::filesystem::file_type::directory)
        return refused("это папка, а не файл урока");
    // A pipe or a device could keep the program waiting for ever, or never end.
    if (status.type() != std::filesystem::file_type::regular)
        return refused("это не обычный файл, а урок читается только из файла");
    // Binary mode leaves line endings as they are, so the bytes checked and counted are those of
    // the file.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return refused("файл не удаётся прочитать: нет прав на чтение или он занят");
    // One byte more than the limit is asked for, which tells a file of exactly MaxFileBytes from a
    // larger one without trusting a size reported beforehand or reading the rest.
    std::string bytes(MaxFileBytes + 1, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // A file shorter than the buffer sets the end and fail flags in the normal course, so only
    // bad(), a real read error, counts as a failure. How much was read comes from gcount.
    if (in.bad())
        return refused("файл не удаётся прочитать до конца");
    bytes.resize(std::size_t(in.gcount()));
    if (bytes.size() > MaxFileBytes)
        return refused("файл больше 1 МБ: урок из двадцати заданий занимает несколько килобайт, "
                       "это, наверное, не тот файл");
    return parse(bytes, file);
}

// The lesson is made at the first call and lives until the program ends, so the reference can be
// kept. C++ has other threads wait while a static local is being made.
const Lesson& builtin()
{
    // Read once. The text is checked by the tests and the generator, so it has no problems.
    static const Lesson lesson = [] {
        Read r = parse(builtinText(), BuiltinName);
        // Should the text have a problem after all, callers get an empty lesson instead of reading
        // an optional with nothing in it.
        return r.lesson ? std::move(*r.lesson) : Lesson{};
    }();
    return lesson;
}

} // namespace fd::lesson
