/*
 * Judges a draft by writing it out as lesson text, parsing that text and checking the pages, so
 * the editor needs no rules of its own. Each problem's location is then turned into the spot of an
 * editor field. readTask and readBlock reuse the result of that check when the whole lesson could
 * be read; otherwise they write a small lesson holding just the one item and parse that.
 */
#include "problems.h"

#include "form_page.h"
#include "keys.h"
#include "pages.h"
#include "writer.h"

#include <utility>

namespace fd::editor {
namespace {

Field fieldOf(const lesson::Location& at)
{
    // Blocks need their own table because a key can occur in both: question is BlockQuestion in a
    // block and Question in a task.
    if (at.block >= 0) {
        constexpr std::pair<std::string_view, Field> BlockKeys[] = {
            {lesson::keys::Kind, Field::BlockKind},
            {lesson::keys::Count, Field::BlockCount},
            {lesson::keys::Denominators, Field::BlockDenominators},
            {lesson::keys::Wholes, Field::BlockWholes},
            {lesson::keys::Numbers, Field::BlockNumbers},
            {lesson::keys::Pairs, Field::BlockPairs},
            {lesson::keys::Question, Field::BlockQuestion},
            {lesson::keys::Seed, Field::BlockSeed},
        };
        for (const auto& [key, field] : BlockKeys)
            if (at.key == key)
                return field;
        // An unknown key in a block stops here and must not fall through to the task and lesson
        // fields below.
        return Field::None;
    }
    constexpr std::pair<std::string_view, Field> Keys[] = {
        {lesson::keys::Topic, Field::Topic},
        {lesson::keys::ShuffleTasks, Field::ShuffleTasks},
        {lesson::keys::ResultsFolder, Field::ResultsFolder},
        {lesson::keys::Question, Field::Question},
        {lesson::keys::Options, Field::Option},
        {lesson::keys::Answer, Field::Answer},
        {lesson::keys::SpokenQuestion, Field::SpokenQuestion},
        {lesson::keys::SpokenOptions, Field::SpokenOption},
    };
    // The same key serves the lesson and a task, and only the index tells them apart: task -1
    // gives ShuffleOptions, task 3 gives TaskShuffle. Hints follow the same pattern.
    if (at.key == lesson::keys::ShuffleOptions)
        return at.task < 0 ? Field::ShuffleOptions : Field::TaskShuffle;
    if (at.key == lesson::keys::Hints)
        return at.task < 0 ? Field::Hints : Field::Hint;
    for (const auto& [key, field] : Keys)
        if (at.key == key)
            return field;
    return Field::None;
}

} // namespace

FieldProblem fieldProblem(const lesson::Problem& problem)
{
    FieldProblem f;
    f.spot = {problem.at.task, fieldOf(problem.at), problem.at.option, problem.at.block};
    f.position = problem.at.character;
    f.problem = problem;
    return f;
}

Checked check(const LessonDraft& draft, std::string_view headerComments, std::string_view fileName,
              const QFont& topicFont)
{
    Checked c;
    c.bytes = lesson::writeLesson(draft, headerComments);
    c.read = lesson::parse(c.bytes, fileName);
    // Has to run before the loop, so that whatever it adds to the problems in c.read is copied
    // too.
    lesson::checkPages(c.read, topicFont, app::FormPage);
    for (const lesson::Problem& p : c.read.problems)
        c.problems.push_back(fieldProblem(p));
    return c;
}

std::vector<FieldProblem> problemsOf(const LessonDraft& draft, std::string_view headerComments,
                                     std::string_view fileName, const QFont& topicFont)
{
    return check(draft, headerComments, fileName, topicFont).problems;
}

std::optional<drill::Task> readTask(const Checked& checked, const LessonDraft& draft, int task)
{
    if (task < 0 || task >= int(draft.tasks.size()))
        return std::nullopt;
    // The index is checked against the lesson as read as well, since it was only compared with the
    // draft so far.
    if (checked.read.lesson && task < int(checked.read.lesson->tasks.size()))
        return checked.read.lesson->tasks[std::size_t(task)];
    // An error elsewhere can leave the whole lesson unread. Read by itself, this task can still be
    // shown while its neighbours are broken.
    LessonDraft alone;
    // The topic does not change how a task reads, but an empty one would not read.
    alone.topic = lesson::isBlankSpoken(draft.topic) ? std::string("урок") : draft.topic;
    alone.shuffleOptions = draft.shuffleOptions;
    alone.tasks.push_back(draft.tasks[std::size_t(task)]);
    lesson::Read r = lesson::parse(lesson::writeLesson(alone), checked.read.file);
    if (!r.lesson || r.lesson->tasks.empty())
        return std::nullopt;
    drill::Task t = std::move(r.lesson->tasks.front());
    // The task was read as the first of its small lesson, so its number is set from its index in
    // the draft: index 4 becomes 5.
    t.number = task + 1;
    return t;
}

std::optional<generate::Block> readBlock(const Checked& checked, const LessonDraft& draft, int block)
{
    if (block < 0 || block >= int(draft.blocks.size()))
        return std::nullopt;
    if (checked.read.lesson && block < int(checked.read.lesson->blocks.size()))
        return checked.read.lesson->blocks[std::size_t(block)].block;
    LessonDraft alone;
    alone.topic = "урок";
    // The block stands before task 0, the only place there is in a lesson without tasks.
    alone.blocks.push_back({draft.blocks[std::size_t(block)].block, 0});
    lesson::Read r = lesson::parse(lesson::writeLesson(alone), checked.read.file);
    if (!r.lesson || r.lesson->blocks.empty())
        return std::nullopt;
    return r.lesson->blocks.front().block;
}

} // namespace fd::editor
