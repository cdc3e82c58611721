#pragma once
// The form of a block of generated tasks: its kind, how many tasks, the
// ranges the kind draws from, which fractions compare takes, the teacher's
// own question and a fixed set of tasks. It shows the block of the draft on
// show and makes each edit through the model, so that one Ctrl+Z takes it
// back; which fields a kind has and their limits are the block's own rules
// (generate/block.h), the form only lays them out.

#include "lesson_model.h"
#include "problems.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace fd::editor {

class BlockForm : public QWidget {
    Q_OBJECT
public:
    explicit BlockForm(LessonModel& model, QWidget* parent = nullptr);

    // That block of the draft in the form; the form's edits go to it.
    void showBlock(int block);
    // «Блок заданий 2 из 2: задания 7–8 из 9»: the block on show by its place
    // among the blocks, as its problems name it, and by its tasks' numbers.
    QString heading() const;
    // Each field with the problems of the block on show that are its own (the
    // count with those of the block as a whole); pass none to clear them.
    void markProblems(const std::vector<FieldProblem>& problems);
    // The focus on that field (the count for the block as a whole); false
    // where it is not on show.
    bool focusField(Field field);

private:
    // The block on show with that field changed, through the undo stack.
    void edit(Field field, const std::function<void(generate::Block&)>& change);

    LessonModel& model_;
    int block_ = -1;
    bool showing_ = false;

    QComboBox* kind_ = nullptr;
    QSpinBox* count_ = nullptr;
    struct RangeRow {
        generate::RangeField range;
        Field field;
        QLabel *label, *to;
        QSpinBox *low, *high;
    };
    std::vector<RangeRow> ranges_;
    QLabel* pairsLabel_ = nullptr;
    QComboBox* pairs_ = nullptr;
    QLineEdit* question_ = nullptr;
    QCheckBox* seeded_ = nullptr;
    QSpinBox* seed_ = nullptr;
    // Each control with the field whose problems it shows.
    struct Marked {
        QWidget* widget;
        Field field;
    };
    std::vector<Marked> fields_;
};

} // namespace fd::editor
