#include "draft.h"

#include "words.h"

namespace fd::editor {

TaskDraft newTask()
{
    TaskDraft t;
    t.options.assign(drill::MinOptionCount, std::string());
    t.spokenOptions.assign(drill::MinOptionCount, std::string());
    return t;
}

LessonDraft newLesson()
{
    LessonDraft d;
    d.tasks.push_back(newTask());
    return d;
}

LessonDraft draftOf(const lesson::Lesson& lesson)
{
    LessonDraft d;
    d.topic = lesson.topic;
    d.shuffleTasks = lesson.shuffleTasks;
    d.shuffleOptions = lesson.shuffleOptions;
    d.blocks = lesson.blocks;
    for (const drill::Task& t : lesson.tasks) {
        TaskDraft task;
        task.question = t.question;
        task.options = t.options;
        task.answer = t.answer;
        task.shuffleOptions = t.shuffleOptions;
        if (t.spokenQuestion != words::spokenMarkup(t.question))
            task.spokenQuestion = t.spokenQuestion;
        task.spokenOptions.resize(t.options.size());
        for (std::size_t k = 0; k < t.options.size() && k < t.spokenOptions.size(); ++k)
            if (t.spokenOptions[k] != words::spokenMarkup(t.options[k]))
                task.spokenOptions[k] = t.spokenOptions[k];
        d.tasks.push_back(std::move(task));
    }
    return d;
}

lesson::Lesson lessonOf(const LessonDraft& draft)
{
    lesson::Lesson l;
    l.topic = draft.topic;
    l.shuffleTasks = draft.shuffleTasks;
    l.shuffleOptions = draft.shuffleOptions;
    l.blocks = draft.blocks;
    int number = 0;
    for (const TaskDraft& t : draft.tasks) {
        drill::Task task;
        task.number = ++number;
        task.question = t.question;
        task.options = t.options;
        task.answer = t.answer;
        task.shuffleOptions = t.shuffleOptions;
        task.spokenQuestion = t.spokenQuestion.empty() ? words::spokenMarkup(t.question) : t.spokenQuestion;
        for (std::size_t k = 0; k < t.options.size(); ++k) {
            const std::string own = k < t.spokenOptions.size() ? t.spokenOptions[k] : std::string();
            task.spokenOptions.push_back(own.empty() ? words::spokenMarkup(t.options[k]) : own);
        }
        l.tasks.push_back(std::move(task));
    }
    return l;
}

std::string* textAt(LessonDraft& draft, Spot spot)
{
    if (spot.field == Field::Topic)
        return &draft.topic;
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

std::string taskTitle(const LessonDraft& draft, int task)
{
    std::string plain;
    for (const char c : draft.tasks[std::size_t(task)].question)
        if (c != '{' && c != '}' && c != '_')
            plain += c;
    return std::to_string(task + 1) + ". " + plain;
}

} // namespace fd::editor
