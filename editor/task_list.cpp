#include "task_list.h"

#include "problems.h"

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

QPushButton* button(QWidget* parent, const QString& text, const QString& name)
{
    auto* b = new QPushButton(text, parent);
    b->setAccessibleName(name);
    return b;
}

// Each row with its task's number before its words.
class NumberedRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = QStringLiteral("%1. %2").arg(index.row() + 1).arg(option->text);
    }
};

} // namespace

TaskListModel::TaskListModel(LessonModel& lesson, QObject* parent) : QAbstractListModel(parent), lesson_(lesson)
{
    connect(&lesson_, &LessonModel::tasksAboutToChange, this, [this](TaskChange c) {
        switch (c.kind) {
        case TaskChange::Reset: beginResetModel(); break;
        case TaskChange::Insert: beginInsertRows({}, c.from, c.from); break;
        case TaskChange::Remove: beginRemoveRows({}, c.from, c.from); break;
        case TaskChange::Move: beginMoveRows({}, c.from, c.from, {}, c.to > c.from ? c.to + 1 : c.to); break;
        }
    });
    connect(&lesson_, &LessonModel::tasksChanged, this, [this](TaskChange c) {
        switch (c.kind) {
        case TaskChange::Reset:
            wrong_.clear();
            endResetModel();
            break;
        case TaskChange::Insert: endInsertRows(); break;
        case TaskChange::Remove: endRemoveRows(); break;
        case TaskChange::Move: endMoveRows(); break;
        }
    });
    connect(&lesson_, &LessonModel::changed, this, &TaskListModel::taskTouched);
}

int TaskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lesson_.draft().tasks.size());
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= rowCount())
        return {};
    const bool wrong = std::size_t(row) < wrong_.size() && wrong_[std::size_t(row)];
    switch (role) {
    // The row's number is drawn by the view, not held as its words: a task
    // that comes in before keeps the others' words as they are.
    case Qt::DisplayRole: return qs(taskWords(lesson_.draft(), row));
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: return qs(taskTitle(lesson_.draft(), row));
    case Qt::AccessibleDescriptionRole: return wrong ? QStringLiteral("есть ошибки") : QString();
    case Qt::ForegroundRole: return wrong ? QVariant(QColor(0xb0, 0, 0)) : QVariant();
    case KindRole: return int(PlainTask);
    case HasProblemsRole: return wrong;
    default: return {};
    }
}

void TaskListModel::setProblems(const std::vector<FieldProblem>& problems)
{
    std::vector<bool> wrong(lesson_.draft().tasks.size(), false);
    for (const FieldProblem& p : problems)
        if (p.spot.task >= 0 && std::size_t(p.spot.task) < wrong.size())
            wrong[std::size_t(p.spot.task)] = true;
    for (std::size_t i = 0; i < wrong.size(); ++i)
        if (i >= wrong_.size() || wrong_[i] != wrong[i]) {
            wrong_.resize(std::max(wrong_.size(), i + 1), false);
            wrong_[i] = wrong[i];
            emit dataChanged(index(int(i)), index(int(i)),
                             {Qt::ForegroundRole, Qt::AccessibleDescriptionRole, HasProblemsRole});
        }
    wrong_.resize(wrong.size());
}

void TaskListModel::taskTouched(Spot spot)
{
    // Only the question is in a row's words.
    if (spot.field == Field::Question && spot.task >= 0 && spot.task < rowCount())
        emit dataChanged(index(spot.task), index(spot.task),
                         {Qt::DisplayRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
}

TaskList::TaskList(LessonModel& lesson, QWidget* parent) : QWidget(parent), lesson_(lesson), model_(lesson)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 0, 6);
    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("tasks"));
    view_->setAccessibleName(QStringLiteral("задания"));
    view_->setModel(&model_);
    view_->setItemDelegate(new NumberedRows(view_));
    view_->setTextElideMode(Qt::ElideRight);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setUniformItemSizes(true);
    auto* title = new QLabel(QStringLiteral("&Задания"), this);
    title->setBuddy(view_);
    layout->addWidget(title);
    layout->addWidget(view_, 1);
    auto* buttons = new QGridLayout;
    add_ = button(this, QStringLiteral("Доб&авить"), QStringLiteral("добавить задание"));
    duplicate_ = button(this, QStringLiteral("&Копия"), QStringLiteral("копия задания"));
    delete_ = button(this, QStringLiteral("Уда&лить"), QStringLiteral("удалить задание"));
    up_ = button(this, QStringLiteral("В&ыше"), QStringLiteral("выше"));
    down_ = button(this, QStringLiteral("Ни&же"), QStringLiteral("ниже"));
    buttons->addWidget(add_, 0, 0);
    buttons->addWidget(duplicate_, 0, 1);
    buttons->addWidget(delete_, 1, 0, 1, 2);
    buttons->addWidget(up_, 2, 0);
    buttons->addWidget(down_, 2, 1);
    layout->addLayout(buttons);

    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (!setting_ && now.isValid())
            emit chosen(now.row());
    });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { setCurrent(current_); });
    connect(add_, &QPushButton::clicked, this, [this] { lesson_.addTask(current_ + 1); });
    connect(duplicate_, &QPushButton::clicked, this, [this] { lesson_.duplicateTask(current_); });
    connect(delete_, &QPushButton::clicked, this, [this] { lesson_.deleteTask(current_); });
    connect(up_, &QPushButton::clicked, this, [this] { lesson_.moveTask(current_, current_ - 1); });
    connect(down_, &QPushButton::clicked, this, [this] { lesson_.moveTask(current_, current_ + 1); });
    setCurrent(0);
}

void TaskList::setCurrent(int task)
{
    current_ = std::clamp(task, 0, std::max(0, model_.rowCount() - 1));
    setting_ = true;
    const QModelIndex at = model_.index(current_);
    if (view_->currentIndex() != at)
        view_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    setting_ = false;
    updateButtons();
}

void TaskList::updateButtons()
{
    const int n = model_.rowCount();
    add_->setEnabled(lesson_.canAddTask());
    duplicate_->setEnabled(lesson_.canAddTask());
    delete_->setEnabled(lesson_.canDeleteTask());
    up_->setEnabled(current_ > 0);
    down_->setEnabled(current_ < n - 1);
}

} // namespace fd::editor
