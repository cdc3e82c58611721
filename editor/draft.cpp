#include "draft.h"

#include "markup_tokens.h"
#include "words.h"

#include <algorithm>

namespace fd::editor {

TaskDraft newTask()
{
    TaskDraft t;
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

LessonDraft draftOf(const lesson::Lesson& lesson, const std::vector<lesson::Read::OwnReading>& ownReadings)
{
    LessonDraft d;
    d.topic = lesson.topic;
    d.shuffleTasks = lesson.shuffleTasks;
    d.shuffleOptions = lesson.shuffleOptions;
    d.resultsFolder = lesson.resultsFolder;
    d.blocks = lesson.blocks;
    for (std::size_t i = 0; i < lesson.tasks.size(); ++i) {
        const drill::Task& t = lesson.tasks[i];
        const lesson::Read::OwnReading own = i < ownReadings.size() ? ownReadings[i] : lesson::Read::OwnReading{};
        TaskDraft task;
        task.question = t.question;
        task.options = t.options;
        task.answer = t.answer;
        task.shuffleOptions = t.shuffleOptions;
        if (own.question || t.spokenQuestion != lesson::spokenReading({}, t.question))
            task.spokenQuestion = t.spokenQuestion;
        task.spokenOptions.resize(t.options.size());
        for (std::size_t k = 0; k < t.options.size() && k < t.spokenOptions.size(); ++k)
            if (own.options || t.spokenOptions[k] != lesson::spokenReading({}, t.options[k]))
                task.spokenOptions[k] = t.spokenOptions[k];
        d.tasks.push_back(std::move(task));
    }
    return d;
}

LessonDraft draftOf(const lesson::Read& read)
{
    return read.lesson ? draftOf(*read.lesson, read.ownReadings) : LessonDraft{};
}

std::vector<Entry> entriesOf(const LessonDraft& draft)
{
    std::vector<Entry> rows;
    std::size_t block = 0;
    for (std::size_t i = 0; i <= draft.tasks.size(); ++i) {
        for (; block < draft.blocks.size() && (draft.blocks[block].after <= i || i == draft.tasks.size()); ++block)
            rows.push_back({-1, int(block)});
        if (i < draft.tasks.size())
            rows.push_back({int(i), -1});
    }
    return rows;
}

int rowOf(const LessonDraft& draft, Entry entry)
{
    const std::vector<Entry> rows = entriesOf(draft);
    const auto at = std::find(rows.begin(), rows.end(), entry);
    return at == rows.end() ? -1 : int(at - rows.begin());
}

int taskCountOf(const LessonDraft& draft)
{
    int n = int(draft.tasks.size());
    for (const lesson::GeneratedBlock& b : draft.blocks)
        n += b.block.count;
    return n;
}

std::string blockTitle(const generate::Block& block)
{
    return std::to_string(block.count) + ' ' +
           std::string(words::counted(block.count, "задание", "задания", "заданий")) + ": " +
           std::string(generate::titleOf(block.kind));
}

std::string* textAt(LessonDraft& draft, Spot spot)
{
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
    default: return nullptr;
    }
}

const std::string* textAt(const LessonDraft& draft, Spot spot) { return textAt(const_cast<LessonDraft&>(draft), spot); }

std::string taskWords(const LessonDraft& draft, int task)
{
    return text::plainText(draft.tasks[std::size_t(task)].question);
}

std::string taskTitle(const LessonDraft& draft, int task)
{
    return std::to_string(task + 1) + ". " + taskWords(draft, task);
}

} // namespace fd::editor
