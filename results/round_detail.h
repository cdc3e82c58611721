#pragma once
// The round chosen in the table, task by task, in the order the pupil saw
// them: the task's number in the lesson file, its text, the buttons pressed,
// right at the first try, the time; the options by the file's numbers and the
// mistakes behind wrong picks in each row's tooltip. All from the round's row,
// kept since the folder was read: choosing a round reads no file.

#include <QTableView>

class QStandardItemModel;

namespace fd::results {

struct RoundRow;

class RoundDetail : public QTableView {
    Q_OBJECT
public:
    explicit RoundDetail(QWidget* parent = nullptr);

    // No round chosen.
    void clear();
    // The round of that row, task by task.
    void showRound(const RoundRow& row);
    // The tab's title: «Задания: Иванов Пётр», or «Задания раунда» while none is chosen.
    const QString& title() const { return title_; }

private:
    QStandardItemModel* tasks_;
    QString title_;
};

} // namespace fd::results
