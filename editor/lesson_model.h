#pragma once
// The lesson being edited and its history: every edit goes through the undo
// stack as a command of its own kind, so that each can be undone and a run of
// typing in one field undoes as one step.

#include "draft.h"

#include <QObject>
#include <QUndoStack>

#include <optional>

namespace fd::editor {

class LessonModel : public QObject {
    Q_OBJECT
public:
    explicit LessonModel(QObject* parent = nullptr);

    const LessonDraft& draft() const { return draft_; }
    QUndoStack& history() { return history_; }

    // A lesson afresh, with an empty history, marked as saved.
    void reset(LessonDraft draft);

    void setText(Spot spot, std::string text);
    void setAnswer(int task, int answer);
    void setLessonShuffle(Field field, bool on); // ShuffleTasks or ShuffleOptions
    void setTaskShuffle(int task, std::optional<bool> shuffle);
    void addTask(int at); // a new empty task, placed at `at`
    void duplicateTask(int task);
    void deleteTask(int task);
    void moveTask(int from, int to);
    void addOption(int task);
    void removeOption(int task, int option);

    // For the commands: the lesson itself, and the news of a change at spot.
    LessonDraft& edit() { return draft_; }
    void touch(Spot spot) { emit changed(spot); }

signals:
    // After every edit, undo and redo: the spot it touched, so that the window
    // can show it (a task that moved is at its new place).
    void changed(fd::editor::Spot spot);

private:
    LessonDraft draft_;
    QUndoStack history_;
};

} // namespace fd::editor
