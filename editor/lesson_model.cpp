/*
 * Turns requests to change the lesson into undoable commands. A request that would change nothing
 * or break a limit on counts is dropped before a command exists; otherwise the command is pushed,
 * and QUndoStack runs its redo() at once, so the push itself makes the edit. Commands write
 * through the model's edit() and announce the result with touch(). They keep task and option
 * positions, not pointers, because inserting and erasing shifts the vectors; a position still fits
 * on replay since the stack undoes and redoes strictly in order.
 */
#include "lesson_model.h"

#include <QUndoCommand>

#include <utility>

namespace fd::editor {
namespace {

// Typing in one field: a run of it merges into one step.
class EditText : public QUndoCommand {
public:
    // Has to be built before the edit is made, since before_ is read from the draft here. The
    // result of textAt() is used unchecked: setText() creates the command only for a spot that has
    // text.
    EditText(LessonModel& model, Spot spot, std::string text)
        : model_(model), spot_(spot), before_(*textAt(model.draft(), spot)), after_(std::move(text))
    {
        setText(QStringLiteral("правка текста"));
    }
    // QUndoStack offers a command for merging only when both ids are equal and not -1. The other
    // commands keep the default -1, so they stay separate steps, and the cast below can rely on
    // the type.
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const EditText*>(other);
        if (next->spot_ != spot_)
            return false;
        // Only the end of the run moves on; before_ stays as it was at the first change. Typing 1,
        // 12, 123 into an empty field leaves one command, from empty to 123, so one undo empties
        // the field.
        after_ = next->after_;
        return true;
    }
    void redo() override { put(after_); }
    void undo() override { put(before_); }

private:
    void put(const std::string& text)
    {
        if (std::string* t = textAt(model_.edit(), spot_))
            *t = text;
        model_.touch(spot_);
    }
    LessonModel& model_;
    Spot spot_;
    std::string before_, after_;
};

class SetAnswer : public QUndoCommand {
public:
    SetAnswer(LessonModel& model, int task, int answer)
        : model_(model), task_(task), before_(model.draft().tasks[std::size_t(task)].answer), after_(answer)
    {
        setText(QStringLiteral("верный вариант"));
    }
    void redo() override { put(after_); }
    void undo() override { put(before_); }

private:
    void put(int answer)
    {
        model_.edit().tasks[std::size_t(task_)].answer = answer;
        model_.touch({task_, Field::Answer});
    }
    LessonModel& model_;
    int task_, before_, after_;
};

class SetLessonShuffle : public QUndoCommand {
public:
    // No earlier value is stored: setLessonShuffle() pushes only when the flag differs from on, so
    // the value to go back to is !on.
    SetLessonShuffle(LessonModel& model, Field field, bool on) : model_(model), field_(field), on_(on)
    {
        setText(QStringLiteral("порядок"));
    }
    void redo() override { put(on_); }
    void undo() override { put(!on_); }

private:
    void put(bool on)
    {
        (field_ == Field::ShuffleTasks ? model_.edit().shuffleTasks : model_.edit().shuffleOptions) = on;
        model_.touch({-1, field_});
    }
    LessonModel& model_;
    Field field_;
    bool on_;
};

class SetTaskShuffle : public QUndoCommand {
public:
    SetTaskShuffle(LessonModel& model, int task, std::optional<bool> shuffle)
        : model_(model), task_(task), before_(model.draft().tasks[std::size_t(task)].shuffleOptions), after_(shuffle)
    {
        setText(QStringLiteral("порядок вариантов"));
    }
    void redo() override { put(after_); }
    void undo() override { put(before_); }

private:
    void put(std::optional<bool> shuffle)
    {
        model_.edit().tasks[std::size_t(task_)].shuffleOptions = shuffle;
        model_.touch({task_, Field::TaskShuffle});
    }
    LessonModel& model_;
    int task_;
    std::optional<bool> before_, after_;
};

// A task comes in at a place (a new one or a copy); undone, it goes again.
class InsertTask : public QUndoCommand {
public:
    InsertTask(LessonModel& model, int at, TaskDraft task, const QString& name)
        : model_(model), at_(at), task_(std::move(task))
    {
        setText(name);
    }
    // Inserts a copy and keeps task_, so that a redo after an undo can insert it again. Text typed
    // into the task later is not in task_; the commands that typed it are redone after this one.
    void redo() override
    {
        auto& tasks = model_.edit().tasks;
        tasks.insert(tasks.begin() + at_, task_);
        model_.touch({at_, Field::Question});
    }
    void undo() override
    {
        auto& tasks = model_.edit().tasks;
        tasks.erase(tasks.begin() + at_);
        // Points at the task that closed the gap, or at the last one when the end was removed:
        // with at_ 3 and 3 tasks left, the spot is 2.
        model_.touch({std::min(at_, int(tasks.size()) - 1), Field::None});
    }

private:
    LessonModel& model_;
    int at_;
    TaskDraft task_;
};

class DeleteTask : public QUndoCommand {
public:
    // Copies the whole task while it is still in the draft; undo() has nothing else to restore it
    // from.
    DeleteTask(LessonModel& model, int task)
        : model_(model), at_(task), task_(model.draft().tasks[std::size_t(task)])
    {
        setText(QStringLiteral("удаление задания"));
    }
    void redo() override
    {
        auto& tasks = model_.edit().tasks;
        tasks.erase(tasks.begin() + at_);
        model_.touch({std::min(at_, int(tasks.size()) - 1), Field::None});
    }
    void undo() override
    {
        auto& tasks = model_.edit().tasks;
        tasks.insert(tasks.begin() + at_, task_);
        model_.touch({at_, Field::None});
    }

private:
    LessonModel& model_;
    int at_;
    TaskDraft task_;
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
    // The target is the place in the finished list, after the erase has closed the gap, so neither
    // direction needs a correction. From A B C D, move(0, 2) erases to B C D and inserts to B C A
    // D; the undo, move(2, 0), gives A B C D again.
    void move(int from, int to)
    {
        auto& tasks = model_.edit().tasks;
        TaskDraft t = std::move(tasks[std::size_t(from)]);
        tasks.erase(tasks.begin() + from);
        tasks.insert(tasks.begin() + to, std::move(t));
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
        model_.touch({task_, Field::Option, int(t.options.size()) - 1});
    }
    // No text needs saving: whatever was typed into the option came later and is undone earlier,
    // so the last option is again the empty one redo() added.
    void undo() override
    {
        TaskDraft& t = model_.edit().tasks[std::size_t(task_)];
        t.options.pop_back();
        t.spokenOptions.resize(t.options.size());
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
        // The spoken list may be shorter than the options; a missing entry is kept as empty.
        spoken_ = option < int(t.spokenOptions.size()) ? t.spokenOptions[std::size_t(option)] : std::string();
        answer_ = t.answer;
        setText(QStringLiteral("удаление варианта"));
    }
    void redo() override
    {
        TaskDraft& t = model_.edit().tasks[std::size_t(task_)];
        t.options.erase(t.options.begin() + option_);
        // The option is already erased, so size() + 1 is the old count. Padding a short spoken
        // list to it makes the erase at option_ valid.
        t.spokenOptions.resize(t.options.size() + 1);
        t.spokenOptions.erase(t.spokenOptions.begin() + option_);
        // The answer counts from 1, option_ from 0. With option_ 1, answer 3 is above 2 and
        // becomes 2, still the same option; answer 2 stays 2 and now means the option that moved
        // up.
        if (t.answer > option_ + 1)
            --t.answer;
        // Needed when the last option was the right one: with 4 options, answer 4 and option_ 3,
        // nothing moves up, and the answer falls back to 3.
        t.answer = std::max(1, std::min(t.answer, int(t.options.size())));
        model_.touch({task_, Field::Option, std::min(option_, int(t.options.size()) - 1)});
    }
    void undo() override
    {
        TaskDraft& t = model_.edit().tasks[std::size_t(task_)];
        t.options.insert(t.options.begin() + option_, text_);
        t.spokenOptions.resize(t.options.size() - 1);
        t.spokenOptions.insert(t.spokenOptions.begin() + option_, spoken_);
        // Taken from the saved value because the shift cannot be reversed: with option_ 1 removed,
        // answers 2 and 3 both end as 2.
        t.answer = answer_;
        model_.touch({task_, Field::Option, option_});
    }

private:
    LessonModel& model_;
    int task_, option_;
    std::string text_, spoken_;
    int answer_ = 1;
};

} // namespace

LessonModel::LessonModel(QObject* parent) : QObject(parent), draft_(newLesson()) {}

void LessonModel::reset(LessonDraft draft)
{
    // Old commands hold positions and texts of the previous lesson; undoing one against the new
    // draft would damage it.
    history_.clear();
    draft_ = std::move(draft);
    // Together with deleteTask() refusing the last task, this keeps at least one in the list, so
    // the spot for task 0 below exists and the commands' size() - 1 does not reach -1.
    if (draft_.tasks.empty())
        draft_.tasks.push_back(newTask());
    history_.setClean();
    emit changed({0, Field::None});
}

void LessonModel::setText(Spot spot, std::string text)
{
    // Setting a field to the text it already holds adds no step and sends no signal.
    if (const std::string* now = textAt(draft_, spot); now && *now != text)
        history_.push(new EditText(*this, spot, std::move(text)));
}

void LessonModel::setAnswer(int task, int answer)
{
    if (draft_.tasks[std::size_t(task)].answer != answer)
        history_.push(new SetAnswer(*this, task, answer));
}

void LessonModel::setLessonShuffle(Field field, bool on)
{
    if ((field == Field::ShuffleTasks ? draft_.shuffleTasks : draft_.shuffleOptions) != on)
        history_.push(new SetLessonShuffle(*this, field, on));
}

// Unset is a value of its own: going from unset to false counts as a change and gets a step.
void LessonModel::setTaskShuffle(int task, std::optional<bool> shuffle)
{
    if (draft_.tasks[std::size_t(task)].shuffleOptions != shuffle)
        history_.push(new SetTaskShuffle(*this, task, shuffle));
}

void LessonModel::addTask(int at)
{
    // With 3 tasks, a place of 10 becomes 3, which appends, and -1 becomes 0.
    history_.push(new InsertTask(*this, std::clamp(at, 0, int(draft_.tasks.size())), newTask(),
                                 QStringLiteral("новое задание")));
}

void LessonModel::duplicateTask(int task)
{
    history_.push(new InsertTask(*this, task + 1, draft_.tasks[std::size_t(task)], QStringLiteral("копия задания")));
}

void LessonModel::deleteTask(int task)
{
    if (draft_.tasks.size() > 1)
        history_.push(new DeleteTask(*this, task));
}

void LessonModel::moveTask(int from, int to)
{
    // Moving the first task up or the last one down does nothing. Only the target is checked; from
    // must be a valid index.
    if (from != to && to >= 0 && to < int(draft_.tasks.size()))
        history_.push(new MoveTask(*this, from, to));
}

void LessonModel::addOption(int task)
{
    if (draft_.tasks[std::size_t(task)].options.size() < std::size_t(drill::AnswerCount))
        history_.push(new AddOption(*this, task));
}

void LessonModel::removeOption(int task, int option)
{
    if (draft_.tasks[std::size_t(task)].options.size() > 1)
        history_.push(new RemoveOption(*this, task, option));
}

} // namespace fd::editor
