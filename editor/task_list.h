#pragma once
// The list of the lesson's tasks: a list model over the lesson model (one row
// a task, its problems marked), and the panel that shows it in a list view
// with the buttons that add, copy, delete and move tasks.

#include "lesson_model.h"

#include <QAbstractListModel>
#include <QWidget>

#include <vector>

class QListView;
class QPushButton;

namespace fd::editor {

struct FieldProblem;

class TaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // What a row stands for. Every row is a task today; a row of another kind
    // gets a kind of its own here and its own words in data().
    enum Role { KindRole = Qt::UserRole + 1, HasProblemsRole };
    enum Kind { PlainTask };

    explicit TaskListModel(LessonModel& lesson, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The tasks with problems are marked; the rows that change are told.
    void setProblems(const std::vector<FieldProblem>& problems);

private:
    void taskTouched(Spot spot);
    LessonModel& lesson_;
    std::vector<bool> wrong_;
};

class TaskList : public QWidget {
    Q_OBJECT
public:
    explicit TaskList(LessonModel& lesson, QWidget* parent = nullptr);

    TaskListModel& model() { return model_; }
    QListView* view() const { return view_; }
    // The row on show as the current one, and the buttons as it allows.
    void setCurrent(int task);

signals:
    // The teacher chose a task in the list.
    void chosen(int task);

private:
    void updateButtons();
    LessonModel& lesson_;
    TaskListModel model_;
    QListView* view_ = nullptr;
    QPushButton *add_ = nullptr, *duplicate_ = nullptr, *delete_ = nullptr, *up_ = nullptr, *down_ = nullptr;
    int current_ = 0;
    bool setting_ = false;
};

} // namespace fd::editor
