#pragma once
// The round chosen in the table, task by task, in the order the pupil saw
// them: the task's number in the lesson file, its text, the buttons pressed,
// right at the first try, the time; the options by the file's numbers and the
// mistakes behind wrong picks in each row's tooltip.

#include "round.h"

#include <QTableView>

class QStandardItemModel;

namespace fd::results {

class RoundDetail : public QTableView {
    Q_OBJECT
public:
    explicit RoundDetail(QWidget* parent = nullptr);

    // No round chosen.
    void clear();
    // `pupil`'s round; `whole` is its file read again, nothing where the file is gone.
    void showRound(const std::string& pupil, const std::optional<fd::round::Round>& whole);
    // The tab's title: «Задания: Иванов Пётр», or «Задания раунда» while none is chosen.
    const QString& title() const { return title_; }

private:
    QStandardItemModel* tasks_;
    QString title_;
};

} // namespace fd::results
