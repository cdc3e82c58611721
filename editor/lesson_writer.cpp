// A plain stand-in for the lesson writer: enough to save and read back.
#include "lesson_writer.h"

#include "words.h"

#include <cstdio>

namespace fd::editor {
namespace {

std::string tomlString(std::string_view s)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Where char is signed, the bytes of Cyrillic letters would be negative and fall under the
        // 0x20 test below.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
            // The no-break space is two bytes, C2 A0. One escape replaces both, hence the extra
            // step of i; otherwise a stray A0 would follow it.
            out += "\\u00A0";
            ++i;
        } else {
            out += char(c);
        }
    }
    return out + '"';
}

std::string list(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + tomlString(items[i]);
    return out + ']';
}

} // namespace

std::string writeLesson(const lesson::Lesson& lesson, std::string_view headerComments)
{
    std::string out(headerComments);
    // Without a closing newline, the last header comment would swallow the topic line.
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    if (!out.empty())
        out += '\n';
    // The lesson's keys have to precede the first [[task]]: in TOML, a key after a table header
    // belongs to that table, so shuffle_options there is the task's own.
    out += "topic = " + tomlString(lesson.topic) + '\n';
    if (lesson.shuffleTasks)
        out += "shuffle_tasks = true\n";
    if (lesson.shuffleOptions)
        out += "shuffle_options = true\n";
    for (const drill::Task& t : lesson.tasks) {
        out += "\n[[task]]\nquestion = " + tomlString(t.question) + "\noptions = " + list(t.options) +
               "\nanswer = " + std::to_string(t.answer) + '\n';
        if (t.spokenQuestion != words::spokenMarkup(t.question))
            out += "spoken_question = " + tomlString(t.spokenQuestion) + '\n';
        // A different length alone puts the list out, and it also skips the loop, which would read
        // past the end of a shorter spokenOptions.
        bool spoken = t.spokenOptions.size() != t.options.size();
        for (std::size_t k = 0; !spoken && k < t.options.size(); ++k)
            spoken = t.spokenOptions[k] != words::spokenMarkup(t.options[k]);
        if (spoken)
            out += "spoken_options = " + list(t.spokenOptions) + '\n';
        // An unset choice leaves no line, so the file tells it from false.
        if (t.shuffleOptions)
            out += std::string("shuffle_options = ") + (*t.shuffleOptions ? "true" : "false") + '\n';
    }
    return out;
}

Comments commentsOf(std::string_view bytes)
{
    Comments c;
    std::size_t pos = 0;
    bool inHeader = true;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(pos, end - pos);
        const std::size_t first = line.find_first_not_of(" \t\r");
        const bool comment = first != std::string_view::npos && line[first] == '#';
        if (inHeader && (comment || first == std::string_view::npos)) {
            if (comment)
                c.header += std::string(line) + '\n';
            else if (!c.header.empty())
                c.header += '\n';
        } else {
            inHeader = false;
            // A '#' outside a string starts a comment.
            char quote = 0;
            for (std::size_t i = 0; i < line.size(); ++i) {
                const char ch = line[i];
                if (quote) {
                    // In double quotes a backslash takes the next character with it, so \" does
                    // not end the string; single-quoted TOML strings have no escapes.
                    if (ch == '\\' && quote == '"')
                        ++i;
                    else if (ch == quote)
                        quote = 0;
                } else if (ch == '"' || ch == '\'') {
                    quote = ch;
                } else if (ch == '#') {
                    c.others = true;
                    break;
                }
            }
        }
        pos = end + 1;
    }
    // writeLesson() puts a blank line after the header. Trimming it here keeps the header from
    // growing by a line with each save and reading.
    while (c.header.size() >= 2 && c.header.ends_with("\n\n"))
        c.header.pop_back();
    return c;
}

} // namespace fd::editor
