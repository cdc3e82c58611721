#include "problems.h"

#include "form_page.h"
#include "lesson_writer.h"
#include "markup.h"
#include "pages.h"
#include "utf8.h"

#include <utility>

namespace fd::editor {
namespace {

constexpr std::pair<std::string_view, Field> Keys[] = {
    {"topic", Field::Topic},
    {"shuffle_tasks", Field::ShuffleTasks},
    {"question", Field::Question},
    {"options", Field::Option},
    {"answer", Field::Answer},
    {"spoken_question", Field::SpokenQuestion},
    {"spoken_options", Field::SpokenOption},
};

std::vector<std::string_view> linesOf(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos <= bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// The byte of a line at a column counted in characters from 1.
std::size_t byteAt(std::string_view line, int column)
{
    std::size_t i = 0;
    for (int c = 1; c < column && i < line.size(); ++c) {
        char32_t cp;
        const std::size_t len = text::decodeUtf8(line, i, cp);
        i += len ? len : 1;
    }
    return i;
}

// Before `end` in the text of one key's value: how many strings began, and in
// the one that is open, how many characters of its value come before `end`.
struct InValue {
    int strings = 0;
    int character = -1; // -1: `end` is outside any string
};

InValue scanValue(std::string_view text, std::size_t end)
{
    InValue v;
    bool open = false;
    for (std::size_t i = 0; i < text.size() && i < end;) {
        const char c = text[i];
        if (!open) {
            if (c == '"') {
                open = true;
                ++v.strings;
                v.character = 0;
            }
            ++i;
            continue;
        }
        if (c == '"') {
            open = false;
            v.character = -1;
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < text.size()) {
            const char e = text[i + 1];
            i += e == 'u' ? 6 : e == 'U' ? 10 : 2;
        } else {
            char32_t cp;
            const std::size_t len = text::decodeUtf8(text, i, cp);
            i += len ? len : 1;
        }
        ++v.character;
    }
    if (!open && end < text.size() && text[end] == '"') {
        // At the opening quote: the string's beginning.
        ++v.strings;
        v.character = 0;
    }
    return v;
}

// The key a line gives a value to, or nothing.
std::string_view keyOf(std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return {};
    std::string_view key = line.substr(0, eq);
    while (!key.empty() && key.back() == ' ')
        key.remove_suffix(1);
    return key.find_first_of(" \"[") == std::string_view::npos ? key : std::string_view();
}

} // namespace

FieldProblem locate(std::string_view bytes, lesson::Place place)
{
    FieldProblem out;
    const std::vector<std::string_view> lines = linesOf(bytes);
    const int last = std::min(place.line, int(lines.size()));
    // The task the line belongs to, and the key whose value runs over it.
    int keyLine = -1;
    for (int l = 1; l <= last; ++l) {
        const std::string_view line = lines[std::size_t(l - 1)];
        if (line.starts_with("[[task]]")) {
            ++out.spot.task;
            out.spot.field = Field::None;
            keyLine = -1;
            continue;
        }
        const std::string_view key = keyOf(line);
        if (key == "shuffle_options") {
            out.spot.field = out.spot.task < 0 ? Field::ShuffleOptions : Field::TaskShuffle;
            keyLine = l;
        }
        for (const auto& [name, field] : Keys)
            if (key == name) {
                out.spot.field = field;
                keyLine = l;
            }
    }
    if (keyLine < 0 || place.line > int(lines.size()))
        return out;
    // The value's text from its key to the place.
    std::size_t from = 0, to = 0;
    for (int l = 1; l < keyLine; ++l)
        from += lines[std::size_t(l - 1)].size() + 1;
    to = from;
    for (int l = keyLine; l < place.line; ++l)
        to += lines[std::size_t(l - 1)].size() + 1;
    to += byteAt(lines[std::size_t(place.line - 1)], place.column);
    const std::size_t eq = bytes.find('=', from);
    const InValue v = scanValue(bytes.substr(eq + 1), to - eq - 1);
    if (out.spot.field == Field::Option || out.spot.field == Field::SpokenOption)
        out.spot.option = v.strings > 0 ? v.strings - 1 : -1;
    out.position = v.character;
    return out;
}

std::vector<FieldProblem> problemsOf(const LessonDraft& draft, std::string_view headerComments,
                                     std::string_view fileName, const QFont& topicFont)
{
    const std::string bytes = writeLesson(lessonOf(draft), headerComments);
    lesson::Read read = lesson::parse(bytes, fileName);
    lesson::checkPages(read, topicFont, app::FormPage);
    std::vector<FieldProblem> out;
    for (lesson::Problem& p : read.problems) {
        FieldProblem f = locate(bytes, p.place);
        f.problem = std::move(p);
        out.push_back(std::move(f));
    }
    return out;
}

} // namespace fd::editor
