#pragma once
// The lesson being edited and its history: every edit goes through the undo
// stack as a command of its own kind, so that each can be undone and a run of
// typing in one field undoes as one step. Its limits (how many tasks, how many
// options) are the lesson's own: what the reader takes, the model allows.

#include "draft.h"

#include <QObject>
#include <QUndoStack>

#include <optional>

namespace fd::editor {

// A change to the list of tasks, told before and after it is made, so that a
// list over them keeps its rows and its selection.
struct TaskChange {
    enum Kind { Reset, Insert, Remove, Move } kind = Reset;
    int from = -1; // Insert: where it comes in; Remove: the one that goes; Move: from
    int to = -1;   // Move: to
    // The same as rows of the list of tasks (entriesOf), blocks among the tasks.
    int row = -1, toRow = -1;
};

class LessonModel : public QObject {
    Q_OBJECT
public:
    explicit LessonModel(QObject* parent = nullptr);

    const LessonDraft& draft() const { return draft_; }
    QUndoStack& history() { return history_; }
    const QUndoStack& history() const { return history_; }

    // A lesson afresh, with an empty history, marked as saved.
    void reset(LessonDraft draft);
    // A lesson afresh, with an empty history, marked as not saved: a draft
    // brought back differs from its file.
    void restore(LessonDraft draft);

    void setText(Spot spot, std::string text);
    void setAnswer(int task, int answer);
    void setLessonShuffle(Field field, bool on); // ShuffleTasks or ShuffleOptions
    void setHints(bool on);                      // the lesson's hints, on or off (hints = false)
    void setTaskShuffle(int task, std::optional<bool> shuffle);
    // A new empty task, placed at `at`, with that many of the blocks before it
    // (-1: every block that stands before task `at` now).
    void addTask(int at, int blocksBefore = -1);
    void duplicateTask(int task);
    void deleteTask(int task);
    void moveTask(int from, int to);
    void addOption(int task);
    void removeOption(int task, int option);

    // A block of generated tasks: each edit of one of its fields (field, one of
    // the Block* fields) sets the whole block, one command for all of them.
    void setBlock(int block, Field field, generate::Block value);
    // A new block at that place among the blocks, standing before task `after`.
    void addBlock(int at, lesson::GeneratedBlock block);
    void deleteBlock(int block);
    // One row up (-1) or down (+1) in the list of tasks, past a task or a block.
    void moveBlock(int block, int step);
    bool canAddBlock() const;
    bool canDeleteBlock() const;
    bool canMoveBlock(int block, int step) const;

    bool canAddTask() const;
    bool canDeleteTask() const;
    bool canAddOption(int task) const;
    bool canRemoveOption(int task) const;

    // For the commands: the lesson itself, and the news of a change.
    LessonDraft& edit() { return draft_; }
    void touch(Spot spot) { emit changed(spot); }
    void beginTasks(TaskChange change) { emit tasksAboutToChange(change); }
    void endTasks(TaskChange change) { emit tasksChanged(change); }

signals:
    // After every edit, undo and redo: the spot it touched, so that the window
    // can show it (a task that moved is at its new place).
    void changed(fd::editor::Spot spot);
    void tasksAboutToChange(fd::editor::TaskChange change);
    void tasksChanged(fd::editor::TaskChange change);

private:
    LessonDraft draft_;
    QUndoStack history_;
};

} // namespace fd::editor
