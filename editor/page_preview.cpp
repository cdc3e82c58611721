/*
 * Shows one task as a drawn page inside a scroll area, with a line of text about the room left
 * below it. showTask stores the task and its page height, and redraw turns these into a scale, an
 * image and a canvas size. Resizing, a change of screen and the true size button all come back to
 * redraw, which works from the stored task. Heights stay in the pupil's pixels up to redraw, and
 * only there are they multiplied by the scale.
 */
#include "page_preview.h"

#include "form_page.h"
#include "pages.h"
#include "screen_reader.h"
#include "typeset.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace fd::editor {

// The page itself, drawn from an image made at its scale on screen.
class PageCanvas : public QWidget {
public:
    using QWidget::QWidget;
    QImage image;       // device pixels, its ratio set
    int pageHeight = 0; // in the pupil's pixels
    qreal scale = 1;
    QString empty;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // A null image is the sign that there is no readable task; the message in empty is then
        // painted in its place.
        if (image.isNull()) {
            p.fillRect(rect(), palette().color(QPalette::Base));
            p.setPen(palette().color(QPalette::PlaceholderText));
            p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, empty);
            return;
        }
        p.drawImage(QPointF(0, 0), image);
        if (pageHeight > app::FormPage.maxHeight) {
            // Where the pupil's frame ends: what is below it would be cut off.
            p.setPen(QPen(QColor(0xc0, 0, 0), 2, Qt::DashLine));
            // The limit is in the pupil's pixels and the painter works in the widget's, so at a
            // scale of 0.5 the line lies at half of maxHeight.
            const qreal y = app::FormPage.maxHeight * scale;
            p.drawLine(QPointF(0, y), QPointF(width(), y));
        }
    }
};

PagePreview::PagePreview(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 6, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Так задание увидит ученик:"), this), 1);
    trueSize_ = new QToolButton(this);
    trueSize_->setObjectName(QStringLiteral("trueSize"));
    trueSize_->setText(QStringLiteral("100 %"));
    trueSize_->setCheckable(true);
    trueSize_->setAccessibleName(QStringLiteral("в настоящую величину"));
    trueSize_->setToolTip(QStringLiteral("Страница такой величины, как у ученика; иначе — целиком в окне"));
    top->addWidget(trueSize_);
    layout->addLayout(top);
    area_ = new QScrollArea(this);
    area_->setAlignment(Qt::AlignCenter);
    area_->setBackgroundRole(QPalette::Dark);
    area_->setWidgetResizable(false);
    canvas_ = new PageCanvas;
    canvas_->setObjectName(QStringLiteral("page"));
    canvas_->setAccessibleName(QStringLiteral("рисунок задания"));
    canvas_->setFocusPolicy(Qt::TabFocus);
    canvas_->empty = QStringLiteral("Задание пока не читается: что исправить, сказано в списке ошибок.");
    // The canvas was made without a parent; the scroll area takes ownership of it here.
    area_->setWidget(canvas_);
    area_->setMinimumSize(app::FormPage.width / 4, app::FormPage.maxHeight / 4);
    layout->addWidget(area_, 1);
    room_ = new QLabel(this);
    room_->setObjectName(QStringLiteral("room"));
    room_->setWordWrap(true);
    layout->addWidget(room_);
    connect(trueSize_, &QToolButton::toggled, this, [this](bool on) {
        redraw();
        emit trueSizeChanged(on);
    });
    setTrueSize(false);
}

void PagePreview::showTask(const std::optional<drill::Task>& task, int taskCount, const QString& room, bool wrong)
{
    task_ = task;
    // Without a task the page keeps the minimum height, so the message still has a page to stand
    // on.
    pageHeight_ = app::FormPage.minHeight;
    if (task) {
        QStringList options;
        for (const std::string& o : task->options)
            options << QString::fromStdString(o);
        // A page too tall is drawn whole, to show by how much.
        const typeset::PageFit fit =
            typeset::fitPage(QString::fromStdString(task->question), options, app::FormPage.width);
        // The larger of the two measures wins: with 500 from one and 540 from the other the page
        // is 540 high. A result above maxHeight is what makes the canvas draw its dashed line.
        pageHeight_ = std::max(lesson::pageHeight(*task, app::FormPage), fit.height);
    }
    canvas_->setAccessibleDescription(task ? app::spoken::task(*task, taskCount) : canvas_->empty);
    room_->setText(room);
    QPalette p = room_->palette();
    // The normal colour comes from this widget's palette, not from the label's own, which may
    // still hold the red of an earlier call.
    p.setColor(QPalette::WindowText, wrong ? QColor(0xb0, 0, 0) : palette().color(QPalette::WindowText));
    room_->setPalette(p);
    redraw();
}

void PagePreview::setTrueSize(bool on)
{
    // setChecked sends toggled only when the state changes, and that is what emits
    // trueSizeChanged. The direct redraw also covers a call with the value already set.
    trueSize_->setChecked(on);
    redraw();
}
bool PagePreview::trueSize() const { return trueSize_->isChecked(); }
qreal PagePreview::scale() const { return canvas_->scale; }
QWidget* PagePreview::page() const { return canvas_; }

void PagePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At the true size the page does not depend on the pane, so only the fitted page is drawn
    // again.
    if (!trueSize())
        redraw();
}

void PagePreview::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Another screen may have another ratio.
    if (event->type() == QEvent::ScreenChangeInternal)
        redraw();
}

void PagePreview::redraw()
{
    const int pageHeight = pageHeight_;
    // This is the viewport's size as if there were no scroll bars, so bars left over from the true
    // size do not shrink the fitted page. The 4 pixels keep a small margin.
    const QSize room = area_->maximumViewportSize() - QSize(4, 4);
    qreal scale = 1;
    if (!trueSize()) {
        // The tighter side decides: if the width allows 0.5 and the height 0.75, the scale is 0.5
        // and the whole page fits. The clamp below keeps the scale positive even when the pane has
        // no room yet.
        scale = std::min(qreal(room.width()) / app::FormPage.width, qreal(room.height()) / pageHeight);
        scale = std::clamp(scale, 0.1, 2.0);
    }
    area_->setHorizontalScrollBarPolicy(trueSize() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(trueSize() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const qreal ratio = devicePixelRatioF();
    const QSize logical(int(std::lround(app::FormPage.width * scale)), int(std::lround(pageHeight * scale)));
    canvas_->scale = scale;
    canvas_->pageHeight = pageHeight;
    if (task_) {
        // Drawn at the scale on screen, device pixels and all: never a bitmap scaled afterwards.
        QImage image = lesson::drawPage(*task_, scale * ratio, QSize(app::FormPage.width, pageHeight));
        // The image has ratio times as many pixels as the canvas has units. At scale 0.5 and ratio
        // 2 it is drawn at 1.0, and this setting makes the painter lay it out at half size;
        // without it the page would overflow the canvas.
        image.setDevicePixelRatio(ratio);
        canvas_->image = std::move(image);
    } else {
        canvas_->image = QImage();
    }
    canvas_->setFixedSize(logical);
    // A new image may come with an unchanged size, and then setFixedSize alone would not cause a
    // repaint.
    canvas_->update();
}

} // namespace fd::editor
