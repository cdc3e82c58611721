/*
 * Shows the lesson's tasks and generated blocks as one list and turns the buttons into edits of
 * the LessonModel. TaskListModel keeps no rows of its own: it works them out from the draft and
 * passes the lesson's change signals on to the view, adding only a flag per row for problems.
 * TaskList remembers the entry on show in current_, as an index into the tasks or into the blocks,
 * and its buttons act on that entry. The edits come back to the list through the lesson's signals,
 * not from the button handlers.
 */
#include "task_list.h"

#include "problems.h"
#include "text_fields.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace fd::editor {
namespace {

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Each row with its tasks' numbers in the lesson before its words («8. …»,
// «3–7. Пять заданий: …»), a block's in italics. The numbers are drawn by the
// view, not held as the row's words: a row that comes in before keeps the
// others' words as they are, and only their numbers change.
class NumberedRows : public QStyledItemDelegate {
public:
    NumberedRows(const TaskListModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

protected:
    // The base class fills the text from DisplayRole, so it has to run before the number is put in
    // front of it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const Entry e = model_.entryAt(index.row());
        option->text = qs(model_.numbersAt(index.row())) + QStringLiteral(". ") + option->text;
        if (e.block >= 0)
            option->font.setItalic(true);
    }

private:
    const TaskListModel& model_;
};

} // namespace

TaskListModel::TaskListModel(LessonModel& lesson, QObject* parent) : QAbstractListModel(parent), lesson_(lesson)
{
    // rowCount() reads the live draft, so the lesson must signal tasksAboutToChange before it
    // edits and tasksChanged after, with the same change in both. Otherwise the begin and end
    // calls that Qt needs in pairs would not match the rows.
    connect(&lesson_, &LessonModel::tasksAboutToChange, this, [this](TaskChange c) {
        switch (c.kind) {
        case TaskChange::Reset: beginResetModel(); break;
        case TaskChange::Insert: beginInsertRows({}, c.row, c.row); break;
        case TaskChange::Remove: beginRemoveRows({}, c.row, c.row); break;
        // Qt wants the row to insert before, counted while the moved row is still in place. Moving
        // row 2 to 4 therefore passes 5, but moving row 4 to 2 passes 2.
        case TaskChange::Move: beginMoveRows({}, c.row, c.row, {}, c.toRow > c.row ? c.toRow + 1 : c.toRow); break;
        }
    });
    connect(&lesson_, &LessonModel::tasksChanged, this, [this](TaskChange c) {
        switch (c.kind) {
        case TaskChange::Reset:
            // Cleared before the reset ends, because views read the rows again at once and would
            // colour the new lesson with the old flags.
            wrong_.clear();
            endResetModel();
            break;
        case TaskChange::Insert: endInsertRows(); break;
        case TaskChange::Remove: endRemoveRows(); break;
        case TaskChange::Move: endMoveRows(); break;
        }
        // The rows after the change have other numbers in the lesson now.
        if (c.kind != TaskChange::Reset)
            renumbered();
    });
    connect(&lesson_, &LessonModel::changed, this, &TaskListModel::taskTouched);
}

int TaskListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(lesson_.draft().tasks.size() + lesson_.draft().blocks.size());
}

// The order of tasks and blocks is worked out anew at each call, so there is no cached list to go
// stale. A row outside the list gives a default Entry.
Entry TaskListModel::entryAt(int row) const
{
    const std::vector<Entry> rows = entriesOf(lesson_.draft());
    return row >= 0 && row < int(rows.size()) ? rows[std::size_t(row)] : Entry{};
}

std::string TaskListModel::numbersAt(int row) const { return numbersOf(lesson_.draft(), entryAt(row)); }

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    int row = index.row();
    if (!index.isValid() || row < 0 || row >= rowCount())
        return {};
    // wrong_ may be shorter than the list, as it is empty after a reset until setProblems() runs;
    // a row without a flag counts as having no problem.
    const bool wrong = std::size_t(row) < wrong_.size() && wrong_[std::size_t(row)];
    const Entry e = entryAt(row);
    const LessonDraft& d = lesson_.draft();
    if (e.block >= 0) {
        const generate::Block& b = d.blocks[std::size_t(e.block)].block;
        const QString title = qs(blockTitle(d, e.block));
        const lesson::Slot at = slotOf(d, e);
        switch (role) {
        case Qt::DisplayRole: return qs(blockWords(b));
        case Qt::ToolTipRole:
            return title + (b.seed ? QStringLiteral(" — одни и те же при каждом запуске")
                                   : QStringLiteral(" — новые при каждом запуске"));
        // Its numbers heard in words, not as a dash a screen reader may say as «минус».
        case Qt::AccessibleTextRole:
            return (at.count > 1 ? QStringLiteral("блок заданий с %1 по %2: ").arg(at.first).arg(at.last())
                                 : QStringLiteral("блок заданий, задание %1: ").arg(at.first)) +
                   qs(std::string(generate::titleOf(b.kind)));
        case Qt::AccessibleDescriptionRole: return wrong ? QStringLiteral("есть ошибки") : QString();
        case Qt::ForegroundRole: return wrong ? QVariant(QColor(0xb0, 0, 0)) : QVariant();
        case KindRole: return int(GeneratedBlock);
        case HasProblemsRole: return wrong;
        default: return {};
        }
    }
    // From here row is the task's index in the draft, not its place in the list: with one block
    // above it, the first task is list row 1 but task 0.
    row = e.task;
    switch (role) {
    case Qt::DisplayRole: return qs(taskWords(d, row));
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: return qs(taskTitle(d, row));
    case Qt::AccessibleDescriptionRole: return wrong ? QStringLiteral("есть ошибки") : QString();
    case Qt::ForegroundRole: return wrong ? QVariant(QColor(0xb0, 0, 0)) : QVariant();
    case KindRole: return int(PlainTask);
    case HasProblemsRole: return wrong;
    default: return {};
    }
}

// The problems must come from the draft as it is now, since their spots are indices into it.
// Several problems in one entry give one flag, and only rows whose flag differs are signalled, so
// the view does not repaint the rest.
void TaskListModel::setProblems(const std::vector<FieldProblem>& problems)
{
    const LessonDraft& d = lesson_.draft();
    std::vector<bool> wrong(std::size_t(rowCount()), false);
    for (const FieldProblem& p : problems) {
        // A problem that belongs to neither a block nor a task gets -1 and marks no row.
        const int row = p.spot.block >= 0  ? rowOf(d, {-1, p.spot.block})
                        : p.spot.task >= 0 ? rowOf(d, {p.spot.task, -1})
                                           : -1;
        if (row >= 0 && std::size_t(row) < wrong.size())
            wrong[std::size_t(row)] = true;
    }
    // With old flags {no, yes} and new ones {no, no, yes}, rows 1 and 2 are signalled. Each flag
    // is stored before its signal, because the view may call data() from within it.
    for (std::size_t i = 0; i < wrong.size(); ++i)
        if (i >= wrong_.size() || wrong_[i] != wrong[i]) {
            wrong_.resize(std::max(wrong_.size(), i + 1), false);
            wrong_[i] = wrong[i];
            emit dataChanged(index(int(i)), index(int(i)),
                             {Qt::ForegroundRole, Qt::AccessibleDescriptionRole, HasProblemsRole});
        }
    // Drops the flags left over when the list has become shorter; the loop only makes wrong_
    // longer.
    wrong_.resize(wrong.size());
}

void TaskListModel::taskTouched(Spot spot)
{
    // Only the question is in a task's row's words; a block's count numbers the rows after it too.
    if (spot.block >= 0) {
        renumbered();
        return;
    }
    if (const int row = spot.field == Field::Question && spot.task >= 0 ? rowOf(lesson_.draft(), {spot.task, -1}) : -1;
        row >= 0)
        emit dataChanged(index(row), index(row), {Qt::DisplayRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
}

// Signals the whole list, although the words may be the same: the delegate draws the numbers, and
// the view repaints them only when told that the rows changed.
void TaskListModel::renumbered()
{
    if (const int n = rowCount(); n > 0)
        emit dataChanged(index(0), index(n - 1), {Qt::DisplayRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
}

TaskList::TaskList(LessonModel& lesson, QWidget* parent) : QWidget(parent), lesson_(lesson), model_(lesson)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 0, 6);
    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("tasks"));
    view_->setAccessibleName(QStringLiteral("задания"));
    view_->setModel(&model_);
    // The delegate asks model_ by row number, so the view must show model_ directly; a sorting or
    // filtering proxy between them would put numbers on the wrong rows.
    view_->setItemDelegate(new NumberedRows(model_, view_));
    view_->setTextElideMode(Qt::ElideRight);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view measures one row and uses its size for all, so a delegate change must not give rows
    // different heights.
    view_->setUniformItemSizes(true);
    // The label's and buttons' mnemonics (З, а, К, л, ы, ж, б) all differ, so each Alt key reaches
    // one control; a new button needs a letter of its own.
    auto* title = new QLabel(QStringLiteral("&Задания"), this);
    title->setBuddy(view_);
    layout->addWidget(title);
    layout->addWidget(view_, 1);
    auto* buttons = new QGridLayout;
    add_ = namedButton(this, QStringLiteral("Доб&авить"), QStringLiteral("добавить задание"));
    duplicate_ = namedButton(this, QStringLiteral("&Копия"), QStringLiteral("копия задания"));
    delete_ = namedButton(this, QStringLiteral("Уда&лить"), QStringLiteral("удалить задание"));
    up_ = namedButton(this, QStringLiteral("В&ыше"), QStringLiteral("выше"));
    down_ = namedButton(this, QStringLiteral("Ни&же"), QStringLiteral("ниже"));
    buttons->addWidget(add_, 0, 0);
    buttons->addWidget(duplicate_, 0, 1);
    buttons->addWidget(delete_, 1, 0, 1, 2);
    addBlock_ = namedButton(this, QStringLiteral("Добавить &блок заданий"), QStringLiteral("добавить блок заданий"));
    addBlock_->setObjectName(QStringLiteral("addBlock"));
    addBlock_->setToolTip(QStringLiteral("Задания одного вида, которые программа составляет сама при каждом запуске"));
    buttons->addWidget(up_, 2, 0);
    buttons->addWidget(down_, 2, 1);
    buttons->addWidget(addBlock_, 3, 0, 1, 2);
    layout->addLayout(buttons);

    // A row picked in the view is only reported. current_ and the buttons follow when setCurrent()
    // or setCurrentBlock() is called.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (setting_ || !now.isValid())
            return;
        const Entry e = model_.entryAt(now.row());
        if (e.block >= 0)
            emit chosenBlock(e.block);
        else if (e.task >= 0)
            emit chosen(e.task);
    });
    // A reset takes away the view's current row. This is connected after setModel(), so the view
    // has done its own reset by the time the row is put back.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { setCurrentEntry(current_); });
    connect(add_, &QPushButton::clicked, this, &TaskList::addTask);
    connect(addBlock_, &QPushButton::clicked, this, &TaskList::addBlock);
    connect(duplicate_, &QPushButton::clicked, this, &TaskList::duplicate);
    connect(delete_, &QPushButton::clicked, this, &TaskList::remove);
    connect(up_, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { move(1); });
    // Comes last because updateButtons() uses all the buttons. It emits no choice, as setting_ is
    // on while the row is set.
    setCurrent(0);
}

void TaskList::setCurrent(int task) { setCurrentEntry({task, -1}); }
void TaskList::setCurrentBlock(int block) { setCurrentEntry({-1, block}); }

void TaskList::setCurrentEntry(Entry entry)
{
    const LessonDraft& d = lesson_.draft();
    // An entry that is no longer there is replaced by a near one: with three tasks, task 5 becomes
    // task 2, and a missing block becomes task 0. A lesson with no tasks falls back to its first
    // block.
    if (entry.block >= int(d.blocks.size()) || entry.task >= int(d.tasks.size()) || (entry.block < 0 && entry.task < 0))
        entry = d.tasks.empty() ? Entry{-1, 0} : Entry{std::clamp(entry.task, 0, int(d.tasks.size()) - 1), -1};
    current_ = entry;
    // Keeps the currentRowChanged handler quiet, so that only a change made in the view is
    // reported as a choice.
    setting_ = true;
    const QModelIndex at = model_.index(std::max(0, rowOf(d, current_)));
    if (view_->currentIndex() != at)
        view_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    setting_ = false;
    updateButtons();
}

void TaskList::updateButtons()
{
    const LessonDraft& d = lesson_.draft();
    const int n = model_.rowCount();
    const int row = rowOf(d, current_);
    const bool block = current_.block >= 0;
    add_->setEnabled(lesson_.canAddTask());
    addBlock_->setEnabled(lesson_.canAddBlock());
    // A copy adds an entry of the same sort, so it is held to the same limit as adding one.
    duplicate_->setEnabled(block ? lesson_.canAddBlock() : lesson_.canAddTask());
    delete_->setEnabled(block ? lesson_.canDeleteBlock() : lesson_.canDeleteTask());
    up_->setEnabled(row > 0);
    down_->setEnabled(row >= 0 && row < n - 1);
    // The buttons say what they do to the row on show.
    duplicate_->setAccessibleName(block ? QStringLiteral("копия блока заданий") : QStringLiteral("копия задания"));
    delete_->setAccessibleName(block ? QStringLiteral("удалить блок заданий") : QStringLiteral("удалить задание"));
}

namespace {
// How many blocks stand before the given task, which is also where a new block right after it goes
// among the blocks. `after` is the number of tasks ahead of a block: with values 1, 1 and 3, task
// 2 gives 2, and a block inserted there with `after` 3 comes before the old one.
int blocksUpTo(const LessonDraft& d, int task)
{
    return int(std::count_if(d.blocks.begin(), d.blocks.end(),
                             [task](const lesson::GeneratedBlock& b) { return int(b.after) <= task; }));
}
} // namespace

// A new task or block comes in right after the row on show.
void TaskList::addTask()
{
    const LessonDraft& d = lesson_.draft();
    // Several blocks can stand between the same two tasks, so the task's index alone does not fix
    // its place; the number of blocks ahead of it goes along. After block 0 with `after` 2, the
    // new task is task 2 with one block ahead.
    if (current_.block >= 0)
        lesson_.addTask(int(d.blocks[std::size_t(current_.block)].after), current_.block + 1);
    else
        lesson_.addTask(current_.task + 1, blocksUpTo(d, current_.task));
}

void TaskList::addBlock()
{
    const LessonDraft& d = lesson_.draft();
    lesson::GeneratedBlock b{generate::defaultBlock(generate::Kind::ToMixed), 0};
    // Five tasks, or as many as still fit: three short of MaxTaskCount gives 3. The lower bound
    // keeps the count at 1 even when nothing is left.
    b.block.count = std::clamp(lesson::MaxTaskCount - taskCountOf(d), 1, 5);
    if (current_.block >= 0) {
        b.after = d.blocks[std::size_t(current_.block)].after;
        lesson_.addBlock(current_.block + 1, b);
    } else {
        b.after = std::size_t(current_.task + 1);
        lesson_.addBlock(blocksUpTo(d, current_.task), b);
    }
}

void TaskList::duplicate()
{
    if (current_.block < 0) {
        lesson_.duplicateTask(current_.task);
        return;
    }
    // Held by value, since adding a block changes the vector it is read from. The copy keeps
    // `after`, so the next index puts it right behind the original.
    const lesson::GeneratedBlock b = lesson_.draft().blocks[std::size_t(current_.block)];
    // The whole count has to fit under the limit; otherwise nothing is added, and the block is not
    // shortened.
    if (taskCountOf(lesson_.draft()) + b.block.count <= lesson::MaxTaskCount)
        lesson_.addBlock(current_.block + 1, b);
}

void TaskList::remove()
{
    if (current_.block >= 0)
        lesson_.deleteBlock(current_.block);
    else
        lesson_.deleteTask(current_.task);
}

// One row up or down: two tasks change places, a block moves past its neighbour.
void TaskList::move(int step)
{
    const LessonDraft& d = lesson_.draft();
    if (current_.block >= 0) {
        lesson_.moveBlock(current_.block, step);
        return;
    }
    // Neighbours are found by list row, as the next row may be of the other sort. In task 0, block
    // 0, task 1, moving task 1 up meets the block, which is sent down instead: task 0, task 1,
    // block 0. The task's index stays 1.
    const Entry next = model_.entryAt(rowOf(d, current_) + step);
    if (next.block >= 0) {
        // The task passes the block: the block moves the other way, and the task stays on show.
        const int task = current_.task;
        // The index was copied first because the lesson's signals can lead to setCurrentEntry()
        // during this call and change current_.
        lesson_.moveBlock(next.block, -step);
        emit chosen(task);
    } else if (next.task >= 0)
        lesson_.moveTask(current_.task, next.task);
}

} // namespace fd::editor
