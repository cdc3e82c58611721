/*
 * Works out what the editor shows of a lesson's draft and where its texts live. Row order and
 * numbering come from lesson::orderOf on each call and nothing is cached, so they follow the draft
 * as tasks and blocks come and go. The titles of tasks and blocks join those numbers with words.
 * textAt turns a Spot into the string to read or change, and the two hint functions keep a task's
 * list of hints either full length or empty.
 */
#include "draft.h"

#include "markup_tokens.h"
#include "words.h"

#include <algorithm>

namespace fd::editor {

TaskDraft newTask()
{
    TaskDraft t;
    // Both lists get the same length, since a spoken option belongs to the written one at its
    // index. Hints stay empty, which stands for a task without any.
    t.options.assign(lesson::MinOptionCount, std::string());
    t.spokenOptions.assign(lesson::MinOptionCount, std::string());
    return t;
}

LessonDraft newLesson()
{
    LessonDraft d;
    d.tasks.push_back(newTask());
    return d;
}

std::vector<Entry> entriesOf(const LessonDraft& draft)
{
    std::vector<Entry> rows;
    for (const lesson::Slot& s : lesson::orderOf(draft.tasks.size(), draft.blocks))
        rows.push_back({s.task, s.block});
    return rows;
}

int rowOf(const LessonDraft& draft, Entry entry)
{
    const std::vector<Entry> rows = entriesOf(draft);
    const auto at = std::find(rows.begin(), rows.end(), entry);
    return at == rows.end() ? -1 : int(at - rows.begin());
}

int taskCountOf(const LessonDraft& draft) { return lesson::taskCountOf(draft.tasks.size(), draft.blocks); }

lesson::Slot slotOf(const LessonDraft& draft, Entry entry)
{
    for (const lesson::Slot& s : lesson::orderOf(draft.tasks.size(), draft.blocks))
        if (s.task == entry.task && s.block == entry.block)
            return s;
    return {};
}

std::string numbersOf(const LessonDraft& draft, Entry entry)
{
    const lesson::Slot s = slotOf(draft, entry);
    // A block whose slot runs from 3 to 7 gives «3–7»; a count of one gives the first number
    // alone.
    return s.count > 1 ? std::to_string(s.first) + "–" + std::to_string(s.last()) : std::to_string(s.first);
}

std::string blockWords(const generate::Block& block)
{
    // The count in words, so that it does not run into the row's numbers: «3–7. Пять заданий».
    std::string count = words::number(block.count, words::Gender::Neuter);
    // Its first letter a capital: every number's word begins with one of а–я (U+0430..U+044F).
    const auto byte = [&](std::size_t i) { return (unsigned char)count[i]; };
    // The letters are changed as UTF-8 bytes. «пять» starts with d0 bf, which becomes d0 9f, «П»;
    // «три» starts with d1 82 and takes the other branch to d0 a2, «Т», where the lead byte
    // changes too.
    if (count.size() >= 2 && byte(0) == 0xd0 && byte(1) >= 0xb0 && byte(1) <= 0xbf) {
        count[1] = char(byte(1) - 0x20); // а–п: U+0410..U+041F
    } else if (count.size() >= 2 && byte(0) == 0xd1 && byte(1) >= 0x80 && byte(1) <= 0x8f) {
        count[0] = char(0xd0); // р–я: U+0420..U+042F
        count[1] = char(byte(1) + 0x20);
    }
    return count + ' ' + std::string(words::counted(block.count, "задание", "задания", "заданий")) + ": " +
           std::string(generate::titleOf(block.kind));
}

std::string blockTitle(const LessonDraft& draft, int block)
{
    // The index is not checked here, so it must be that of an existing block.
    return numbersOf(draft, {-1, block}) + ". " + blockWords(draft.blocks[std::size_t(block)].block);
}

std::string* textAt(LessonDraft& draft, Spot spot)
{
    // The lesson's own fields are answered before the task index is looked at, since their spots
    // carry -1 there.
    if (spot.field == Field::Topic)
        return &draft.topic;
    if (spot.field == Field::ResultsFolder)
        return &draft.resultsFolder;
    if (spot.task < 0 || spot.task >= int(draft.tasks.size()))
        return nullptr;
    TaskDraft& t = draft.tasks[std::size_t(spot.task)];
    const auto at = [&](std::vector<std::string>& v) {
        return spot.option >= 0 && spot.option < int(v.size()) ? &v[std::size_t(spot.option)] : nullptr;
    };
    switch (spot.field) {
    case Field::Question: return &t.question;
    case Field::SpokenQuestion: return &t.spokenQuestion;
    case Field::Option: return at(t.options);
    case Field::SpokenOption: return at(t.spokenOptions);
    case Field::Hint: return at(t.hints);
    default: return nullptr;
    }
}

// The cast is harmless as the other overload only looks the string up, and the pointer is const
// again on return.
const std::string* textAt(const LessonDraft& draft, Spot spot) { return textAt(const_cast<LessonDraft&>(draft), spot); }

void makeRoomForHints(LessonDraft& draft, int task)
{
    TaskDraft& t = draft.tasks[std::size_t(task)];
    // Only ever lengthens the list, so hints already written keep their places.
    if (t.hints.size() < t.options.size())
        t.hints.resize(t.options.size());
}

void dropBlankHints(LessonDraft& draft, int task)
{
    std::vector<std::string>& hints = draft.tasks[std::size_t(task)].hints;
    // One hint with text keeps the whole list, blanks included, because a hint is matched to its
    // option by index.
    if (std::all_of(hints.begin(), hints.end(), [](const std::string& h) { return lesson::isBlankSpoken(h); }))
        hints.clear();
}

std::string taskWords(const LessonDraft& draft, int task)
{
    return text::plainText(draft.tasks[std::size_t(task)].question);
}

std::string taskTitle(const LessonDraft& draft, int task)
{
    return numbersOf(draft, {task, -1}) + ". " + taskWords(draft, task);
}

} // namespace fd::editor
