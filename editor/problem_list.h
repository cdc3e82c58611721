#pragma once
// The list of what is wrong with the lesson, grouped under the task each
// problem is at (the lesson's own problems first), so that each is said
// once, in the reader's words. Choosing one leads to its field.

#include <QWidget>

#include <vector>

class QListWidget;

namespace fd::lesson {
struct LessonDraft;
}

namespace fd::editor {

struct FieldProblem;
using lesson::LessonDraft;

class ProblemList : public QWidget {
    Q_OBJECT
public:
    explicit ProblemList(QWidget* parent = nullptr);

    // Under headings that name each task by its number in the lesson, as the
    // list of tasks does, and each block by its place among the blocks (as its
    // problems say) with its tasks' numbers: «Блок заданий 2 (задания 8–12)».
    void showProblems(const std::vector<FieldProblem>& problems, const LessonDraft& draft);
    QListWidget* list() const { return list_; }
    // Brings the first problem up, with the keyboard's focus.
    void focusFirst();

signals:
    // The teacher chose the problem at that index of the list shown.
    void chosen(int problem);

private:
    QListWidget* list_ = nullptr;
};

} // namespace fd::editor
