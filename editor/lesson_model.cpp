#include "lesson_model.h"

#include <QUndoCommand>

#include <algorithm>

#include <utility>

namespace fd::editor {
namespace {

// After a row went: the row now in its place (or the last one) is on show.
void touchNear(LessonModel& model, int row)
{
    const std::vector<Entry> rows = entriesOf(model.draft());
    if (rows.empty())
        return;
    const Entry e = rows[std::size_t(std::clamp(row, 0, int(rows.size()) - 1))];
    model.touch(e.block >= 0 ? Spot{-1, Field::None, -1, e.block} : Spot{e.task, Field::None});
}

// A value at one spot set: a field's text, the right option, an order, a
// block's fields. `at` finds the value in the lesson each time, since the lesson
// may have been replaced in between. Given a merge id, a run of edits at one
// spot undoes as one step (typing in one field, stepping a block's range).
template <class T>
class SetValue : public QUndoCommand {
public:
    using Access = T* (*)(LessonDraft&, Spot);
    SetValue(LessonModel& model, Spot spot, Access at, T value, const QString& name, int mergeId = -1)
        : model_(model), spot_(spot), at_(at), before_(*at(model.edit(), spot)), after_(std::move(value)),
          mergeId_(mergeId)
    {
        setText(name);
    }
    int id() const override { return mergeId_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // Qt asks only of a command with the same id, which is of this kind.
        const auto* next = static_cast<const SetValue*>(other);
        if (next->spot_ != spot_)
            return false;
        after_ = next->after_;
        return true;
    }
    void redo() override { put(after_); }
    void undo() override { put(before_); }

private:
    void put(const T& value)
    {
        if (T* v = at_(model_.edit(), spot_))
            *v = value;
        // A task's last hint taken back leaves it none, not a row of blank ones.
        if (spot_.field == Field::Hint)
            dropBlankHints(model_.edit(), spot_.task);
        model_.touch(spot_);
    }
    LessonModel& model_;
    Spot spot_;
    Access at_;
    T before_, after_;
    int mergeId_;
};

// The merge ids: each kind of value has its own.
constexpr int TextRun = 1, BlockRun = 2;

int* answerOf(LessonDraft& d, Spot spot) { return &d.tasks[std::size_t(spot.task)].answer; }
bool* shuffleTasksOf(LessonDraft& d, Spot) { return &d.shuffleTasks; }
bool* shuffleOptionsOf(LessonDraft& d, Spot) { return &d.shuffleOptions; }
std::optional<bool>* taskShuffleOf(LessonDraft& d, Spot spot)
{
    return &d.tasks[std::size_t(spot.task)].shuffleOptions;
}
generate::Block* blockOf(LessonDraft& d, Spot spot) { return &d.blocks[std::size_t(spot.block)].block; }
bool* hintsOf(LessonDraft& d, Spot) { return &d.hints; }
// A field's text; a task's first hint makes room for one beside every option.
std::string* textOrHintAt(LessonDraft& d, Spot spot)
{
    if (spot.field == Field::Hint)
        makeRoomForHints(d, spot.task);
    return textAt(d, spot);
}

using Blocks = std::vector<lesson::GeneratedBlock>;

// The blocks as they stand once a task comes in at `at` with `before` of them
// ahead of it, or once task `at` goes: the blocks past it keep their place
// among the tasks.
Blocks blocksWithTask(Blocks blocks, int before)
{
    for (std::size_t k = std::size_t(before); k < blocks.size(); ++k)
        ++blocks[k].after;
    return blocks;
}
Blocks blocksWithoutTask(Blocks blocks, int at)
{
    for (lesson::GeneratedBlock& b : blocks)
        if (b.after > std::size_t(at))
            --b.after;
    return blocks;
}

// Task `at`, at `row` of the list, put in or taken out, with the blocks as
// they stand then; the list told before and after.
void putTask(LessonModel& model, int at, int row, const TaskDraft& task, const Blocks& blocks, Field shown)
{
    LessonDraft& d = model.edit();
    model.beginTasks({TaskChange::Insert, at, -1, row});
    d.tasks.insert(d.tasks.begin() + at, task);
    d.blocks = blocks;
    model.endTasks({TaskChange::Insert, at, -1, row});
    model.touch({at, shown});
}
void takeTask(LessonModel& model, int at, int row, const Blocks& blocks)
{
    LessonDraft& d = model.edit();
    model.beginTasks({TaskChange::Remove, at, -1, row});
    d.tasks.erase(d.tasks.begin() + at);
    d.blocks = blocks;
    model.endTasks({TaskChange::Remove, at, -1, row});
    touchNear(model, row);
}

// A task comes in at a place (a new one or a copy); undone, it goes again.
class InsertTask : public QUndoCommand {
public:
    InsertTask(LessonModel& model, int at, int blocksBefore, TaskDraft task, const QString& name)
        : model_(model), at_(at), row_(at + blocksBefore), task_(std::move(task)), before_(model.draft().blocks),
          after_(blocksWithTask(before_, blocksBefore))
    {
        setText(name);
    }
    void redo() override { putTask(model_, at_, row_, task_, after_, Field::Question); }
    void undo() override { takeTask(model_, at_, row_, before_); }

private:
    LessonModel& model_;
    int at_, row_;
    TaskDraft task_;
    Blocks before_, after_;
};

class DeleteTask : public QUndoCommand {
public:
    DeleteTask(LessonModel& model, int task)
        : model_(model), at_(task), row_(rowOf(model.draft(), {task, -1})),
          task_(model.draft().tasks[std::size_t(task)]), before_(model.draft().blocks),
          after_(blocksWithoutTask(before_, task))
    {
        setText(QStringLiteral("удаление задания"));
    }
    void redo() override { takeTask(model_, at_, row_, after_); }
    void undo() override { putTask(model_, at_, row_, task_, before_, Field::None); }

private:
    LessonModel& model_;
    int at_, row_;
    TaskDraft task_;
    Blocks before_, after_;
};

class MoveTask : public QUndoCommand {
public:
    MoveTask(LessonModel& model, int from, int to) : model_(model), from_(from), to_(to)
    {
        setText(QStringLiteral("перестановка заданий"));
    }
    void redo() override { move(from_, to_); }
    void undo() override { move(to_, from_); }

private:
    void move(int from, int to)
    {
        auto& tasks = model_.edit().tasks;
        // The blocks keep their places among the rows: the task takes the row of the one it goes to.
        TaskChange change{TaskChange::Move, from, to, rowOf(model_.draft(), {from, -1}),
                          rowOf(model_.draft(), {to, -1})};
        // Past a block, the rows between shift as well: the list is told afresh.
        const auto& blocks = model_.draft().blocks;
        if (std::any_of(blocks.begin(), blocks.end(), [&](const lesson::GeneratedBlock& b) {
                return b.after > std::size_t(std::min(from, to)) && b.after <= std::size_t(std::max(from, to));
            }))
            change.kind = TaskChange::Reset;
        model_.beginTasks(change);
        TaskDraft t = std::move(tasks[std::size_t(from)]);
        tasks.erase(tasks.begin() + from);
        tasks.insert(tasks.begin() + to, std::move(t));
        model_.endTasks(change);
        model_.touch({to, Field::None});
    }
    LessonModel& model_;
    int from_, to_;
};

class AddOption : public QUndoCommand {
public:
    AddOption(LessonModel& model, int task) : model_(model), task_(task) { setText(QStringLiteral("новый вариант")); }
    void redo() override
    {
        TaskDraft& t = model_.edit().tasks[std::size_t(task_)];
        t.options.emplace_back();
        t.spokenOptions.resize(t.options.size());
        if (!t.hints.empty())
            t.hints.resize(t.options.size());
        model_.touch({task_, Field::Option, int(t.options.size()) - 1});
    }
    void undo() override
    {
        TaskDraft& t = model_.edit().tasks[std::size_t(task_)];
        t.options.pop_back();
        t.spokenOptions.resize(t.options.size());
        if (!t.hints.empty())
            t.hints.resize(t.options.size());
        model_.touch({task_, Field::Option, int(t.options.size()) - 1});
    }

private:
    LessonModel& model_;
    int task_;
};

// The options after it move up one, and the right answer stays with its option
// (on the one removed, it passes to the option now in its place).
class RemoveOption : public QUndoCommand {
public:
    RemoveOption(LessonModel& model, int task, int option) : model_(model), task_(task), option_(option)
    {
        const TaskDraft& t = model.draft().tasks[std::size_t(task)];
        text_ = t.options[std::size_t(option)];
        spoken_ = option < int(t.spokenOptions.size()) ? t.spokenOptions[std::size_t(option)] : std::string();
        hint_ = option < int(t.hints.size()) ? t.hints[std::size_t(option)] : std::string();
        answer_ = t.answer;
        setText(QStringLiteral("удаление варианта"));
    }
    void redo() override
    {
        TaskDraft& t = model_.edit().tasks[std::size_t(task_)];
        t.options.erase(t.options.begin() + option_);
        t.spokenOptions.resize(t.options.size() + 1);
        t.spokenOptions.erase(t.spokenOptions.begin() + option_);
        // A task's hints go with their options, or there are none.
        if (!t.hints.empty()) {
            t.hints.resize(t.options.size() + 1);
            t.hints.erase(t.hints.begin() + option_);
        }
        if (t.answer > option_ + 1)
            --t.answer;
        t.answer = std::max(1, std::min(t.answer, int(t.options.size())));
        model_.touch({task_, Field::Option, std::min(option_, int(t.options.size()) - 1)});
    }
    void undo() override
    {
        TaskDraft& t = model_.edit().tasks[std::size_t(task_)];
        t.options.insert(t.options.begin() + option_, text_);
        t.spokenOptions.resize(t.options.size() - 1);
        t.spokenOptions.insert(t.spokenOptions.begin() + option_, spoken_);
        if (!t.hints.empty() || !hint_.empty()) {
            t.hints.resize(t.options.size() - 1);
            t.hints.insert(t.hints.begin() + option_, hint_);
        }
        t.answer = answer_;
        model_.touch({task_, Field::Option, option_});
    }

private:
    LessonModel& model_;
    int task_, option_;
    std::string text_, spoken_, hint_;
    int answer_ = 1;
};

// A block comes in, goes or moves: the blocks before and after, the rows as
// the list sees them, and the block on show after each.
class ChangeBlocks : public QUndoCommand {
public:
    ChangeBlocks(LessonModel& model, const QString& name, Blocks after, TaskChange change, int shownAfter,
                 int shownBefore)
        : model_(model), before_(model.draft().blocks), after_(std::move(after)), change_(change),
          shownAfter_(shownAfter), shownBefore_(shownBefore)
    {
        setText(name);
    }
    void redo() override { put(after_, change_, shownAfter_); }
    void undo() override
    {
        TaskChange back = change_;
        if (back.kind == TaskChange::Insert)
            back.kind = TaskChange::Remove;
        else if (back.kind == TaskChange::Remove)
            back.kind = TaskChange::Insert;
        else
            std::swap(back.row, back.toRow);
        put(before_, back, shownBefore_);
    }

private:
    void put(const Blocks& blocks, TaskChange change, int shown)
    {
        model_.beginTasks(change);
        model_.edit().blocks = blocks;
        model_.endTasks(change);
        if (shown >= 0)
            model_.touch({-1, Field::None, -1, shown});
        else
            touchNear(model_, change.row);
    }
    LessonModel& model_;
    Blocks before_, after_;
    TaskChange change_;
    int shownAfter_, shownBefore_;
};

} // namespace

LessonModel::LessonModel(QObject* parent) : QObject(parent), draft_(newLesson()) {}

void LessonModel::reset(LessonDraft draft)
{
    history_.clear();
    beginTasks({TaskChange::Reset});
    draft_ = std::move(draft);
    if (draft_.tasks.empty() && draft_.blocks.empty())
        draft_.tasks.push_back(newTask());
    endTasks({TaskChange::Reset});
    history_.setClean();
    emit changed(draft_.tasks.empty() ? Spot{-1, Field::None, -1, 0} : Spot{0, Field::None});
}

void LessonModel::restore(LessonDraft draft)
{
    reset(std::move(draft));
    history_.resetClean();
}

void LessonModel::setText(Spot spot, std::string text)
{
    const std::string* now = textAt(draft_, spot);
    // A hint where the task has none yet: the first one typed gives it its hints.
    const bool newHint = !now && spot.field == Field::Hint && spot.task >= 0 && spot.task < int(draft_.tasks.size()) &&
                         spot.option >= 0 && spot.option < int(draft_.tasks[std::size_t(spot.task)].options.size());
    if ((now && *now != text) || (newHint && !text.empty()))
        history_.push(new SetValue<std::string>(*this, spot, textOrHintAt, std::move(text),
                                                QStringLiteral("правка текста"), TextRun));
}

void LessonModel::setHints(bool on)
{
    if (draft_.hints != on)
        history_.push(new SetValue<bool>(*this, {-1, Field::Hints}, hintsOf, on, QStringLiteral("подсказки")));
}

void LessonModel::setAnswer(int task, int answer)
{
    if (draft_.tasks[std::size_t(task)].answer != answer)
        history_.push(
            new SetValue<int>(*this, {task, Field::Answer}, answerOf, answer, QStringLiteral("верный вариант")));
}

void LessonModel::setLessonShuffle(Field field, bool on)
{
    const bool tasks = field == Field::ShuffleTasks;
    if ((tasks ? draft_.shuffleTasks : draft_.shuffleOptions) != on)
        history_.push(new SetValue<bool>(*this, {-1, field}, tasks ? shuffleTasksOf : shuffleOptionsOf, on,
                                         QStringLiteral("порядок")));
}

void LessonModel::setTaskShuffle(int task, std::optional<bool> shuffle)
{
    if (draft_.tasks[std::size_t(task)].shuffleOptions != shuffle)
        history_.push(new SetValue<std::optional<bool>>(*this, {task, Field::TaskShuffle}, taskShuffleOf, shuffle,
                                                        QStringLiteral("порядок вариантов")));
}

bool LessonModel::canAddTask() const { return taskCountOf(draft_) < lesson::MaxTaskCount; }
// The last written task may go where a block gives the lesson its tasks.
bool LessonModel::canDeleteTask() const
{
    return !draft_.tasks.empty() && int(draft_.tasks.size() + draft_.blocks.size()) > lesson::MinTaskCount;
}
bool LessonModel::canAddOption(int task) const
{
    return draft_.tasks[std::size_t(task)].options.size() < std::size_t(lesson::MaxOptionCount);
}
bool LessonModel::canRemoveOption(int task) const
{
    return draft_.tasks[std::size_t(task)].options.size() > std::size_t(lesson::MinOptionCount);
}

namespace {
// How many blocks stand before task `at`.
int blocksBefore(const LessonDraft& d, int at)
{
    return int(std::count_if(d.blocks.begin(), d.blocks.end(),
                             [at](const lesson::GeneratedBlock& b) { return b.after <= std::size_t(at); }));
}
} // namespace

void LessonModel::addTask(int at, int before)
{
    if (!canAddTask())
        return;
    at = std::clamp(at, 0, int(draft_.tasks.size()));
    const int standing = blocksBefore(draft_, at);
    // Only the blocks between task at-1 and task at may go after the new task.
    const int least = blocksBefore(draft_, at - 1) * (at > 0 ? 1 : 0);
    before = before < 0 ? standing : std::clamp(before, least, standing);
    history_.push(new InsertTask(*this, at, before, newTask(), QStringLiteral("новое задание")));
}

void LessonModel::duplicateTask(int task)
{
    if (canAddTask())
        history_.push(new InsertTask(*this, task + 1, blocksBefore(draft_, task), draft_.tasks[std::size_t(task)],
                                     QStringLiteral("копия задания")));
}

void LessonModel::deleteTask(int task)
{
    if (canDeleteTask())
        history_.push(new DeleteTask(*this, task));
}

void LessonModel::moveTask(int from, int to)
{
    // Moving the first task up or the last one down does nothing. Only the target is checked; from
    // must be a valid index.
    if (from != to && to >= 0 && to < int(draft_.tasks.size()))
        history_.push(new MoveTask(*this, from, to));
}

void LessonModel::setBlock(int block, Field field, generate::Block value)
{
    if (block < 0 || block >= int(draft_.blocks.size()) || draft_.blocks[std::size_t(block)].block == value)
        return;
    // A change of the kind or of the pairs is a step of its own.
    const bool alone = field == Field::BlockKind || field == Field::BlockPairs;
    history_.push(new SetValue<generate::Block>(*this, {-1, field, -1, block}, blockOf, std::move(value),
                                                QStringLiteral("блок заданий"), alone ? -1 : BlockRun));
}

bool LessonModel::canAddBlock() const { return taskCountOf(draft_) < lesson::MaxTaskCount; }
bool LessonModel::canDeleteBlock() const
{
    return !draft_.blocks.empty() && int(draft_.tasks.size() + draft_.blocks.size()) > lesson::MinTaskCount;
}

void LessonModel::addBlock(int at, lesson::GeneratedBlock block)
{
    if (!canAddBlock())
        return;
    Blocks blocks = draft_.blocks;
    at = std::clamp(at, 0, int(blocks.size()));
    // The blocks stay in the order of the tasks they stand before.
    const std::size_t low = at > 0 ? blocks[std::size_t(at - 1)].after : 0;
    const std::size_t high = at < int(blocks.size()) ? blocks[std::size_t(at)].after : draft_.tasks.size();
    block.after = std::clamp(block.after, low, high);
    blocks.insert(blocks.begin() + at, block);
    LessonDraft next = draft_;
    next.blocks = blocks;
    const int row = rowOf(next, {-1, at});
    history_.push(new ChangeBlocks(*this, QStringLiteral("новый блок заданий"), std::move(blocks),
                                   {TaskChange::Insert, -1, -1, row}, at, -1));
}

void LessonModel::deleteBlock(int block)
{
    if (!canDeleteBlock() || block < 0 || block >= int(draft_.blocks.size()))
        return;
    Blocks blocks = draft_.blocks;
    blocks.erase(blocks.begin() + block);
    history_.push(new ChangeBlocks(*this, QStringLiteral("удаление блока заданий"), std::move(blocks),
                                   {TaskChange::Remove, -1, -1, rowOf(draft_, {-1, block})}, -1, block));
}

bool LessonModel::canMoveBlock(int block, int step) const
{
    if (block < 0 || block >= int(draft_.blocks.size()) || (step != -1 && step != 1))
        return false;
    const int row = rowOf(draft_, {-1, block});
    return row + step >= 0 && row + step < int(draft_.tasks.size() + draft_.blocks.size());
}

void LessonModel::moveBlock(int block, int step)
{
    if (!canMoveBlock(block, step))
        return;
    Blocks blocks = draft_.blocks;
    const int row = rowOf(draft_, {-1, block});
    const Entry next = entriesOf(draft_)[std::size_t(row + step)];
    int shown = block;
    if (next.block >= 0) {
        // Two blocks between the same tasks change places.
        std::swap(blocks[std::size_t(block)], blocks[std::size_t(next.block)]);
        shown = next.block;
    } else {
        // Past a task: the block now stands before the task after it, or before this one.
        blocks[std::size_t(block)].after += step > 0 ? 1 : std::size_t(-1);
    }
    history_.push(new ChangeBlocks(*this, QStringLiteral("перестановка заданий"), std::move(blocks),
                                   {TaskChange::Move, -1, -1, row, row + step}, shown, block));
}

void LessonModel::addOption(int task)
{
    if (canAddOption(task))
        history_.push(new AddOption(*this, task));
}

void LessonModel::removeOption(int task, int option)
{
    if (canRemoveOption(task))
        history_.push(new RemoveOption(*this, task, option));
}

} // namespace fd::editor
