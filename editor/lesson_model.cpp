#include "lesson_model.h"

#include <QUndoCommand>

#include <algorithm>

#include <utility>

namespace fd::editor {
namespace {

// Typing in one field: a run of it merges into one step.
class EditText : public QUndoCommand {
public:
    EditText(LessonModel& model, Spot spot, std::string text)
        : model_(model), spot_(spot), before_(*textAt(model.draft(), spot)), after_(std::move(text))
    {
        setText(QStringLiteral("правка текста"));
    }
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const EditText*>(other);
        if (next->spot_ != spot_)
            return false;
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

// A setting of the lesson or of a task: the right option, an order. One kind
// of command for every value that is simply set; `at` finds the value in the
// lesson each time, since the lesson may have been replaced in between.
template <class T>
class SetValue : public QUndoCommand {
public:
    using Access = T& (*)(LessonDraft&, int task);
    SetValue(LessonModel& model, Spot spot, Access at, T value, const QString& name)
        : model_(model), spot_(spot), at_(at), before_(at(model.edit(), spot.task)), after_(std::move(value))
    {
        setText(name);
    }
    void redo() override { put(after_); }
    void undo() override { put(before_); }

private:
    void put(const T& value)
    {
        at_(model_.edit(), spot_.task) = value;
        model_.touch(spot_);
    }
    LessonModel& model_;
    Spot spot_;
    Access at_;
    T before_, after_;
};

int& answerOf(LessonDraft& d, int task) { return d.tasks[std::size_t(task)].answer; }
bool& shuffleTasksOf(LessonDraft& d, int) { return d.shuffleTasks; }
bool& shuffleOptionsOf(LessonDraft& d, int) { return d.shuffleOptions; }
std::optional<bool>& taskShuffleOf(LessonDraft& d, int task) { return d.tasks[std::size_t(task)].shuffleOptions; }

// A task comes in at a place (a new one or a copy); undone, it goes again.
class InsertTask : public QUndoCommand {
public:
    InsertTask(LessonModel& model, int at, TaskDraft task, const QString& name)
        : model_(model), at_(at), task_(std::move(task))
    {
        setText(name);
    }
    void redo() override
    {
        auto& tasks = model_.edit().tasks;
        model_.beginTasks({TaskChange::Insert, at_});
        tasks.insert(tasks.begin() + at_, task_);
        model_.endTasks({TaskChange::Insert, at_});
        model_.touch({at_, Field::Question});
    }
    void undo() override
    {
        auto& tasks = model_.edit().tasks;
        model_.beginTasks({TaskChange::Remove, at_});
        tasks.erase(tasks.begin() + at_);
        model_.endTasks({TaskChange::Remove, at_});
        model_.touch({std::min(at_, int(tasks.size()) - 1), Field::None});
    }

private:
    LessonModel& model_;
    int at_;
    TaskDraft task_;
};

class DeleteTask : public QUndoCommand {
public:
    DeleteTask(LessonModel& model, int task) : model_(model), at_(task), task_(model.draft().tasks[std::size_t(task)])
    {
        setText(QStringLiteral("удаление задания"));
    }
    void redo() override
    {
        auto& tasks = model_.edit().tasks;
        model_.beginTasks({TaskChange::Remove, at_});
        tasks.erase(tasks.begin() + at_);
        model_.endTasks({TaskChange::Remove, at_});
        model_.touch({std::min(at_, int(tasks.size()) - 1), Field::None});
    }
    void undo() override
    {
        auto& tasks = model_.edit().tasks;
        model_.beginTasks({TaskChange::Insert, at_});
        tasks.insert(tasks.begin() + at_, task_);
        model_.endTasks({TaskChange::Insert, at_});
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
    void move(int from, int to)
    {
        auto& tasks = model_.edit().tasks;
        model_.beginTasks({TaskChange::Move, from, to});
        TaskDraft t = std::move(tasks[std::size_t(from)]);
        tasks.erase(tasks.begin() + from);
        tasks.insert(tasks.begin() + to, std::move(t));
        model_.endTasks({TaskChange::Move, from, to});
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
        spoken_ = option < int(t.spokenOptions.size()) ? t.spokenOptions[std::size_t(option)] : std::string();
        answer_ = t.answer;
        setText(QStringLiteral("удаление варианта"));
    }
    void redo() override
    {
        TaskDraft& t = model_.edit().tasks[std::size_t(task_)];
        t.options.erase(t.options.begin() + option_);
        t.spokenOptions.resize(t.options.size() + 1);
        t.spokenOptions.erase(t.spokenOptions.begin() + option_);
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
    history_.clear();
    beginTasks({TaskChange::Reset});
    draft_ = std::move(draft);
    if (draft_.tasks.empty())
        draft_.tasks.push_back(newTask());
    endTasks({TaskChange::Reset});
    history_.setClean();
    emit changed({0, Field::None});
}

void LessonModel::restore(LessonDraft draft)
{
    reset(std::move(draft));
    history_.resetClean();
}

void LessonModel::setText(Spot spot, std::string text)
{
    if (const std::string* now = textAt(draft_, spot); now && *now != text)
        history_.push(new EditText(*this, spot, std::move(text)));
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

bool LessonModel::canAddTask() const { return int(draft_.tasks.size()) < lesson::MaxTaskCount; }
bool LessonModel::canDeleteTask() const { return int(draft_.tasks.size()) > lesson::MinTaskCount; }
bool LessonModel::canAddOption(int task) const
{
    return draft_.tasks[std::size_t(task)].options.size() < std::size_t(lesson::MaxOptionCount);
}
bool LessonModel::canRemoveOption(int task) const
{
    return draft_.tasks[std::size_t(task)].options.size() > std::size_t(lesson::MinOptionCount);
}

void LessonModel::addTask(int at)
{
    if (canAddTask())
        history_.push(new InsertTask(*this, std::clamp(at, 0, int(draft_.tasks.size())), newTask(),
                                     QStringLiteral("новое задание")));
}

void LessonModel::duplicateTask(int task)
{
    if (canAddTask())
        history_.push(
            new InsertTask(*this, task + 1, draft_.tasks[std::size_t(task)], QStringLiteral("копия задания")));
}

void LessonModel::deleteTask(int task)
{
    if (canDeleteTask())
        history_.push(new DeleteTask(*this, task));
}

void LessonModel::moveTask(int from, int to)
{
    if (from != to && to >= 0 && to < int(draft_.tasks.size()))
        history_.push(new MoveTask(*this, from, to));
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
