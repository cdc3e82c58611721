#pragma once
// The pupil's page of the task being edited, as the reader reads it: the
// whole page scaled to fit its pane (drawn at that scale, so it stays crisp
// at any size and screen ratio), or at the pupil's true size with «100 %»;
// a dashed line where the pupil's frame ends, and the room left on it.

#include "task.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;

namespace fd::editor {

class PageCanvas;

class PagePreview : public QWidget {
    Q_OBJECT
public:
    explicit PagePreview(QWidget* parent = nullptr);

    // The task on show, numbered in a lesson of taskCount; nothing where it
    // does not read (why is in the problem list). room: the room left on the
    // page, or what does not fit (wrong).
    void showTask(const std::optional<drill::Task>& task, int taskCount, const QString& room, bool wrong);
    // Drawn at the pupil's true size instead of fitted to the pane.
    void setTrueSize(bool on);
    bool trueSize() const;
    // The scale the page is drawn at now (1 at the true size).
    qreal scale() const;
    QWidget* page() const;

signals:
    void trueSizeChanged(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void redraw();
    PageCanvas* canvas_ = nullptr;
    QScrollArea* area_ = nullptr;
    QToolButton* trueSize_ = nullptr;
    QLabel* room_ = nullptr;
    std::optional<drill::Task> task_;
    int pageHeight_ = 0; // the page's height in the pupil's pixels, all of its words
};

} // namespace fd::editor
