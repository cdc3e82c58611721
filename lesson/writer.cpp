/*
 * Turns a lesson into a draft and a draft into TOML text, and picks out the comments of an
 * existing text so they can be carried over. A Lesson goes through draftOf, where taskDraftOf
 * leaves out spoken fields that only repeat the computed reading; writeLesson then prints the
 * draft, settings first, tasks and blocks after them in the order orderOf gives. expandedDraftOf
 * puts drawn tasks in place of the blocks before that same printing. commentsOf works apart from
 * these on raw bytes, and its header is what writeLesson accepts as headerComments and passes
 * through commentBlock.
 */
#include "writer.h"

#include "keys.h"
#include "toml_text.h"
#include "utf8.h"

#include <algorithm>

namespace fd::lesson {
namespace {

using namespace std::string_view_literals;

// «key = value», a line of the file.
void line(std::string& out, std::string_view key, std::string_view value)
{
    // The value goes in as it stands, so a text must have been through tomlString first.
    out.append(key).append(" = ").append(value) += '\n';
}

std::string quotedList(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + tomlString(items[i]);
    return out + ']';
}

std::string tableHeader(std::string_view table) { return "[[" + std::string(table) + "]]\n"; }

// The comment lines as TOML takes them: every line a comment or empty, valid
// UTF-8, no control characters but tabs. Leading and trailing empty lines go.
std::string commentBlock(std::string_view header)
{
    std::string out;
    // Empty lines wait here until another comment line follows; those still waiting at the end are
    // dropped.
    std::string pendingBlank;
    // start may equal the size once, for the empty row after a final line feed; end + 1 then
    // passes the size and ends the loop.
    for (std::size_t start = 0; start <= header.size();) {
        std::size_t end = header.find('\n', start);
        if (end == std::string_view::npos)
            end = header.size();
        std::string_view row = header.substr(start, end - start);
        start = end + 1;
        while (!row.empty() && (row.back() == '\r' || row.back() == ' ' || row.back() == '\t'))
            row.remove_suffix(1);
        const std::size_t first = row.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            if (!out.empty())
                pendingBlank += '\n';
            continue;
        }
        out += pendingBlank;
        pendingBlank.clear();
        // A row without its own # would be read as TOML, so "note" becomes "# note".
        if (row[first] != '#')
            out += "# ";
        for (std::size_t i = 0; i < row.size();) {
            char32_t c;
            const std::size_t len = text::decodeUtf8(row, i, c);
            if (len == 0 || (c < 0x20 && c != '\t') || c == 0x7f)
                out += len == 0 ? "\uFFFD" : " ";
            else
                out.append(row, i, len);
            i += len ? len : 1;
        }
        out += '\n';
    }
    return out;
}

void writeTask(std::string& out, const TaskDraft& task)
{
    out += tableHeader(keys::Task);
    line(out, keys::Question, tomlString(task.question));
    line(out, keys::Options, quotedList(task.options));
    line(out, keys::Answer, std::to_string(task.answer));
    if (!isBlankSpoken(task.spokenQuestion))
        line(out, keys::SpokenQuestion, tomlString(task.spokenQuestion));
    // All of them or none: one left blank is written empty, so that, read back, it
    // still follows its option's markup as the program reads it.
    std::vector<std::string> spoken;
    bool own = false;
    // The options set the length: with three options and spoken texts "" and "x", the list written
    // is ["", "x", ""]. Spoken texts past the last option are dropped.
    for (std::size_t k = 0; k < task.options.size(); ++k) {
        const std::string_view written = k < task.spokenOptions.size() ? task.spokenOptions[k] : std::string_view();
        const bool blank = isBlankSpoken(written);
        own = own || !blank;
        spoken.emplace_back(blank ? std::string_view() : written);
    }
    if (own)
        line(out, keys::SpokenOptions, quotedList(spoken));
    // This asks whether a value is set, not whether it is true: a set false is written too, and
    // stays distinct from unset.
    if (task.shuffleOptions)
        line(out, keys::ShuffleOptions, *task.shuffleOptions ? "true" : "false");
    // One for each option, as the reader asks, or none at all; a sentence a line,
    // so that each stands under the one before it as the options do on the page.
    if (std::any_of(task.hints.begin(), task.hints.end(), [](const std::string& h) { return !isBlankSpoken(h); })) {
        std::string hints = "[\n";
        for (std::size_t k = 0; k < task.options.size(); ++k) {
            const bool blank = k >= task.hints.size() || isBlankSpoken(task.hints[k]);
            // The comma after the last entry is valid in a TOML array, so every line can be
            // written alike.
            hints += "    " + tomlString(blank ? std::string_view() : std::string_view(task.hints[k])) + ",\n";
        }
        line(out, keys::Hints, hints + ']');
    }
}

// A block of generated tasks: its kind and count, then only what the file set.
void writeBlock(std::string& out, const generate::Block& b)
{
    out += tableHeader(keys::Generate);
    line(out, keys::Kind, tomlString(generate::keyOf(b.kind)));
    line(out, keys::Count, std::to_string(b.count));
    // Ranges come out in the order of AllRanges, whatever order the file had; low 2 and high 9 are
    // written [2, 9].
    for (const generate::RangeField field : generate::AllRanges)
        if (generate::writtenOf(b, field)) {
            const generate::Range r = generate::rangeOf(b, field);
            line(out, keys::ofRange(field), "[" + std::to_string(r.low) + ", " + std::to_string(r.high) + "]");
        }
    if (b.pairs != generate::Pairs::Any)
        line(out, keys::Pairs, tomlString(generate::keyOf(b.pairs)));
    if (!b.question.empty())
        line(out, keys::Question, tomlString(b.question));
    if (b.seed)
        line(out, keys::Seed, std::to_string(*b.seed));
}

} // namespace

TaskDraft taskDraftOf(const drill::Task& t, Read::OwnReading own)
{
    TaskDraft task;
    task.question = t.question;
    task.options = t.options;
    task.answer = t.answer;
    task.shuffleOptions = t.shuffleOptions;
    task.hints = t.hints;
    if (own.question || t.spokenQuestion != spokenReading({}, t.question))
        task.spokenQuestion = t.spokenQuestion;
    // Sized before filling, so entry k always belongs to option k, and an option with no spoken
    // text kept has an empty entry.
    task.spokenOptions.resize(t.options.size());
    // The own flags may be fewer than the options; past their end only the comparison with the
    // computed reading decides.
    for (std::size_t k = 0; k < t.options.size() && k < t.spokenOptions.size(); ++k)
        if ((k < own.options.size() && own.options[k]) || t.spokenOptions[k] != spokenReading({}, t.options[k]))
            task.spokenOptions[k] = t.spokenOptions[k];
    return task;
}

LessonDraft draftOf(const Lesson& lesson, const std::vector<Read::OwnReading>& ownReadings)
{
    LessonDraft d;
    d.topic = lesson.topic;
    d.shuffleTasks = lesson.shuffleTasks;
    d.shuffleOptions = lesson.shuffleOptions;
    d.resultsFolder = lesson.resultsFolder;
    d.hints = lesson.hints;
    d.blocks = lesson.blocks;
    // Readings are matched to tasks by index, and a task beyond their end is drafted with a
    // default OwnReading.
    for (std::size_t i = 0; i < lesson.tasks.size(); ++i)
        d.tasks.push_back(taskDraftOf(lesson.tasks[i], i < ownReadings.size() ? ownReadings[i] : Read::OwnReading{}));
    return d;
}

LessonDraft draftOf(const Read& read) { return read.lesson ? draftOf(*read.lesson, read.ownReadings) : LessonDraft{}; }

LessonDraft expandedDraftOf(const Lesson& lesson, const std::vector<Read::OwnReading>& ownReadings,
                            const std::vector<drill::Task>& drawn)
{
    LessonDraft d = draftOf(lesson, ownReadings);
    std::vector<TaskDraft> tasks;
    for (const Slot& s : orderOf(lesson.tasks.size(), lesson.blocks)) {
        if (s.block < 0) {
            tasks.push_back(d.tasks[std::size_t(s.task)]);
            continue;
        }
        // Slot numbers count from 1 and drawn from 0: first 2 and last 4 take drawn[1] to
        // drawn[3]. With only three tasks drawn, the run stops after drawn[2].
        for (int n = s.first; n <= s.last() && n <= int(drawn.size()); ++n)
            tasks.push_back(taskDraftOf(drawn[std::size_t(n - 1)]));
    }
    // Replaced only after the loop, which still reads the written tasks from d.tasks. The blocks
    // must go as well, or writeLesson would print them beside the tasks drawn from them.
    d.tasks = std::move(tasks);
    d.blocks.clear();
    return d;
}

std::string writeLesson(const Lesson& lesson, std::string_view headerComments)
{
    return writeLesson(draftOf(lesson), headerComments);
}

std::string writeLesson(const LessonDraft& lesson, std::string_view headerComments)
{
    std::string out = commentBlock(headerComments);
    // commentsOf ends the header at its last comment line, so this empty line is not picked up and
    // does not multiply over repeated saves.
    if (!out.empty())
        out += '\n';
    // All settings must stand before the first [[ ]] header, because TOML gives any key after a
    // table header to that table.
    line(out, keys::Topic, tomlString(lesson.topic));
    if (lesson.shuffleTasks)
        line(out, keys::ShuffleTasks, "true");
    if (lesson.shuffleOptions)
        line(out, keys::ShuffleOptions, "true");
    if (!lesson.resultsFolder.empty())
        line(out, keys::ResultsFolder, tomlString(lesson.resultsFolder));
    if (!lesson.hints)
        line(out, keys::Hints, "false");
    // In the lesson's order, so that the reader finds every block where it stood among the tasks.
    for (const Slot& s : orderOf(lesson.tasks.size(), lesson.blocks)) {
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
    // Left in place, the byte order mark would count as code below and end the leading block
    // before its first comment.
    if (bytes.substr(0, 3) == "\xef\xbb\xbf"sv)
        bytes.remove_prefix(3);
    Comments out;
    bool leading = true;       // only comments and empty lines so far
    std::size_t headerEnd = 0; // past the last comment line of the leading block
    bool lineHasCode = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        if (c == '\n') {
            lineHasCode = false;
            ++i;
        } else if (c == '#') {
            // Strings are skipped whole further down, so a # met here does start a comment. The
            // jump goes past the line feed, which is why lineHasCode is reset here as well.
            std::size_t end = bytes.find('\n', i);
            end = end == std::string_view::npos ? bytes.size() : end + 1;
            if (leading && !lineHasCode)
                headerEnd = end;
            else
                out.others = true;
            i = end;
            lineHasCode = false;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else {
            leading = false;
            lineHasCode = true;
            // A # inside a string, as in "a # b", is stepped over with it. An unclosed one-line
            // string stops at its line feed, which the next pass handles.
            i = c == '"' || c == '\'' ? skipString(bytes, i).end : i + 1;
        }
    }
    for (char ch : bytes.substr(0, headerEnd))
        if (ch != '\r')
            out.header += ch;
    // Empty lines before the first comment are not part of the block.
    const std::size_t first = out.header.find_first_not_of(" \t\n");
    // Cuts at the start of the first comment's line, keeping its indent: "\n  # a\n" becomes "  #
    // a\n". When no line feed comes before it, rfind gives npos, and npos + 1 wraps to 0, so
    // nothing is erased.
    out.header.erase(0, first == std::string::npos ? out.header.size() : out.header.rfind('\n', first) + 1);
    return out;
}

} // namespace fd::lesson
