#pragma once
// The list of the lesson's tasks: a list model over the lesson model (one row
// a task, its problems marked), and the panel that shows it in a list view
// with the buttons that add, copy, delete and move tasks.

#include "lesson_model.h"

#include <QAbstractListModel>
#include <QWidget>

#include <string>
#include <vector>

class QListView;
class QPushButton;

namespace fd::editor {

struct FieldProblem;

class TaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // What a row stands for: a written task, or a block of tasks the program
    // draws afresh (entriesOf gives the rows in the lesson's order). A row's
    // words are its question, or what the block gives («Пять заданий: …»);
    // the view draws its tasks' numbers in the lesson before them («3–7. »),
    // and its tooltip and accessible text say them.
    enum Role { KindRole = Qt::UserRole + 1, HasProblemsRole };
    enum Kind { PlainTask, GeneratedBlock };

    explicit TaskListModel(LessonModel& lesson, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The tasks and blocks with problems are marked; the rows that change are told.
    void setProblems(const std::vector<FieldProblem>& problems);
    Entry entryAt(int row) const;
    // «8», «3–7»: the lesson's numbers of the row's tasks, drawn before its words.
    std::string numbersAt(int row) const;

private:
    void taskTouched(Spot spot);
    // Every row's words again: the lesson's numbers of the rows have moved.
    void renumbered();
    LessonModel& lesson_;
    std::vector<bool> wrong_; // row by row
};

class TaskList : public QWidget {
    Q_OBJECT
public:
    explicit TaskList(LessonModel& lesson, QWidget* parent = nullptr);

    TaskListModel& model() { return model_; }
    QListView* view() const { return view_; }
    // The row on show as the current one, and the buttons as it allows.
    void setCurrent(int task);
    void setCurrentBlock(int block);

signals:
    // The teacher chose a task, or a block, in the list.
    void chosen(int task);
    void chosenBlock(int block);

private:
    void setCurrentEntry(Entry entry);
    void updateButtons();
    void addTask();
    void addBlock();
    void duplicate();
    void remove();
    void move(int step);
    LessonModel& lesson_;
    TaskListModel model_;
    QListView* view_ = nullptr;
    QPushButton *add_ = nullptr, *duplicate_ = nullptr, *delete_ = nullptr, *up_ = nullptr, *down_ = nullptr,
                *addBlock_ = nullptr;
    Entry current_{0, -1};
    bool setting_ = false;
};

} // namespace fd::editor
