#include "lesson_writer.h"

#include "markup.h"
#include "utf8.h"
#include "words.h"

#include <cstdio>

namespace fd::editor {
namespace {

using namespace std::string_view_literals;

// Characters a text editor shows as nothing or as an ordinary space: written
// as escapes, so that what the teacher put there stays visible in the file.
bool invisible(char32_t c)
{
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0xa0 || c == 0xad ||
           (c >= 0x2000 && c <= 0x200f) || (c >= 0x2028 && c <= 0x202f) || (c >= 0x205f && c <= 0x206f) ||
           c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb);
}

void escapeInto(std::string& out, char32_t c)
{
    switch (c) {
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
    out += buf;
}

// A TOML basic string, in double quotes.
std::string tomlString(std::string_view s)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        char32_t c;
        const std::size_t len = text::decodeUtf8(s, i, c);
        if (len == 0) { // not UTF-8: the editor's text always is, but a file must stay readable
            escapeInto(out, 0xfffd);
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (invisible(c)) {
            escapeInto(out, c);
        } else {
            out.append(s, i, len);
        }
        i += len;
    }
    return out + '"';
}

std::string quotedList(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + tomlString(items[i]);
    return out + ']';
}

// The comment lines as TOML takes them: every line a comment or empty, valid
// UTF-8, no control characters but tabs. Leading and trailing empty lines go.
std::string commentBlock(std::string_view header)
{
    std::string out;
    std::string pendingBlank;
    for (std::size_t start = 0; start <= header.size();) {
        std::size_t end = header.find('\n', start);
        if (end == std::string_view::npos)
            end = header.size();
        std::string_view line = header.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            if (!out.empty())
                pendingBlank += '\n';
            continue;
        }
        out += pendingBlank;
        pendingBlank.clear();
        if (line[first] != '#')
            out += "# ";
        for (std::size_t i = 0; i < line.size();) {
            char32_t c;
            const std::size_t len = text::decodeUtf8(line, i, c);
            if (len == 0 || (c < 0x20 && c != '\t') || c == 0x7f)
                out += len == 0 ? "\uFFFD" : " ";
            else
                out.append(line, i, len);
            i += len ? len : 1;
        }
        out += '\n';
    }
    return out;
}

void writeTask(std::string& out, const TaskDraft& task)
{
    out += "[[task]]\n";
    out += "question = " + tomlString(task.question) + '\n';
    out += "options = " + quotedList(task.options) + '\n';
    out += "answer = " + std::to_string(task.answer) + '\n';
    if (!lesson::isBlankSpoken(task.spokenQuestion))
        out += "spoken_question = " + tomlString(task.spokenQuestion) + '\n';
    // All of them or none: one left blank is written empty, so that, read back, it
    // still follows its option's markup as the program reads it.
    std::vector<std::string> spoken;
    bool own = false;
    for (std::size_t k = 0; k < task.options.size(); ++k) {
        const std::string_view written = k < task.spokenOptions.size() ? task.spokenOptions[k] : std::string_view();
        const bool blank = lesson::isBlankSpoken(written);
        own = own || !blank;
        spoken.emplace_back(blank ? std::string_view() : written);
    }
    if (own)
        out += "spoken_options = " + quotedList(spoken) + '\n';
    if (task.shuffleOptions)
        out += std::string("shuffle_options = ") + (*task.shuffleOptions ? "true" : "false") + '\n';
}

// The state of a TOML scan: outside strings, or inside one of the four kinds.
struct Scanner {
    std::string_view t;
    std::size_t i = 0;

    // Skips the string that begins at i (a quote there); stops at the end of
    // the line for a one-line string, as the parser would.
    void skipString()
    {
        const char q = t[i];
        const bool basic = q == '"';
        const std::string triple(3, q);
        if (t.substr(i, 3) == triple) {
            for (i += 3; i < t.size(); ++i) {
                if (basic && t[i] == '\\') {
                    ++i;
                } else if (t.substr(i, 3) == triple) {
                    i += 3;
                    for (int extra = 0; extra < 2 && i < t.size() && t[i] == q; ++extra)
                        ++i;
                    return;
                }
            }
            return;
        }
        for (++i; i < t.size() && t[i] != '\n'; ++i) {
            if (basic && t[i] == '\\')
                ++i;
            else if (t[i] == q) {
                ++i;
                return;
            }
        }
    }
};

// A block of generated tasks: its kind and count, then only what the file set.
void writeBlock(std::string& out, const generate::Block& b)
{
    out += "[[generate]]\n";
    out += "kind = " + tomlString(std::string(generate::keyOf(b.kind))) + '\n';
    out += "count = " + std::to_string(b.count) + '\n';
    for (const generate::RangeField field : generate::AllRanges)
        if (generate::writtenOf(b, field)) {
            const generate::Range r = generate::rangeOf(b, field);
            out += std::string(generate::keyOf(field)) + " = [" + std::to_string(r.low) + ", " +
                   std::to_string(r.high) + "]\n";
        }
    if (b.pairs != generate::Pairs::Any)
        out += "pairs = " + tomlString(std::string(generate::keyOf(b.pairs))) + '\n';
    if (!b.question.empty())
        out += "question = " + tomlString(b.question) + '\n';
    if (b.seed)
        out += "seed = " + std::to_string(*b.seed) + '\n';
}

} // namespace

std::string writeLesson(const lesson::Lesson& lesson, std::string_view headerComments)
{
    return writeLesson(draftOf(lesson), headerComments);
}

std::string writeLesson(const LessonDraft& lesson, std::string_view headerComments)
{
    std::string out = commentBlock(headerComments);
    if (!out.empty())
        out += '\n';
    out += "topic = " + tomlString(lesson.topic) + '\n';
    if (lesson.shuffleTasks)
        out += "shuffle_tasks = true\n";
    if (lesson.shuffleOptions)
        out += "shuffle_options = true\n";
    if (!lesson.resultsFolder.empty())
        out += "results_folder = " + tomlString(lesson.resultsFolder) + '\n';
    // In the lesson's order, so that the reader finds every block where it stood among the tasks.
    for (const lesson::Slot& s : lesson::orderOf(lesson.tasks.size(), lesson.blocks)) {
        out += '\n';
        if (s.block >= 0)
            writeBlock(out, lesson.blocks[std::size_t(s.block)].block);
        else
            writeTask(out, lesson.tasks[std::size_t(s.task)]);
    }
    return out;
}

Comments commentsOf(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xef\xbb\xbf"sv)
        bytes.remove_prefix(3);
    Comments out;
    Scanner s{bytes};
    bool leading = true;       // only comments and empty lines so far
    std::size_t headerEnd = 0; // past the last comment line of the leading block
    bool lineHasCode = false;
    while (s.i < bytes.size()) {
        const char c = bytes[s.i];
        if (c == '\n') {
            lineHasCode = false;
            ++s.i;
        } else if (c == '#') {
            std::size_t end = bytes.find('\n', s.i);
            end = end == std::string_view::npos ? bytes.size() : end + 1;
            if (leading && !lineHasCode)
                headerEnd = end;
            else
                out.others = true;
            s.i = end;
            lineHasCode = false;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++s.i;
        } else {
            leading = false;
            lineHasCode = true;
            if (c == '"' || c == '\'')
                s.skipString();
            else
                ++s.i;
        }
    }
    for (char ch : bytes.substr(0, headerEnd))
        if (ch != '\r')
            out.header += ch;
    // Empty lines before the first comment are not part of the block.
    const std::size_t first = out.header.find_first_not_of(" \t\n");
    out.header.erase(0, first == std::string::npos ? out.header.size() : out.header.rfind('\n', first) + 1);
    return out;
}

} // namespace fd::editor
