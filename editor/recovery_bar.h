#pragma once
// The bar above the form that offers a recovery copy back, as a text editor
// offers its swap file: in the window, not in the way. It asks «Восстановить
// несохранённые изменения?», says which lesson and when the copy was made,
// and tells which of its two buttons the teacher pressed; the window does the rest.

#include <QWidget>

class QDateTime;
class QLabel;
class QPushButton;

namespace fd::editor {

class RecoveryBar : public QWidget {
    Q_OBJECT
public:
    explicit RecoveryBar(QWidget* parent = nullptr);

    // Shown, offering the copy of that lesson (its file's name; empty for a
    // new lesson) made at that time, the focus on «Восстановить».
    void offer(const QDateTime& madeAt, const QString& lessonName);

signals:
    // The bar hides itself first.
    void restoreChosen();
    void declineChosen();

private:
    QLabel* text_ = nullptr;
    QPushButton* restore_ = nullptr;
};

} // namespace fd::editor
