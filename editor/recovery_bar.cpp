/*
 * Builds the recovery bar once, hidden, and reuses it for each offer. offer() words the question
 * from the copy's time and the lesson's name, shows the bar and moves the focus to the restoring
 * button. Either button hides the bar and emits its own signal; nothing is restored or deleted
 * here, so the receiver of the signal has to act on the answer.
 */
#include "recovery_bar.h"

#include "text_fields.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace fd::editor {

RecoveryBar::RecoveryBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recoveryBar"));
    // A plain child widget paints no background of its own, so without this the Window colour set
    // below would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xce));
    p.setColor(QPalette::WindowText, QColor(0x3a, 0x2e, 0x00));
    setPalette(p);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("recoveryText"));
    text_->setWordWrap(true);
    layout->addWidget(text_, 1);
    restore_ = namedButton(this, QStringLiteral("Восстановит&ь"), QStringLiteral("восстановить"));
    restore_->setObjectName(QStringLiteral("restoreDraft"));
    auto* decline = namedButton(this, QStringLiteral("Не восстанавливать"), QStringLiteral("не восстанавливать"));
    decline->setObjectName(QStringLiteral("declineDraft"));
    layout->addWidget(restore_);
    layout->addWidget(decline);
    // Hidden before the signal, so a receiver that calls offer() again from its slot leaves the
    // new offer on show.
    connect(restore_, &QPushButton::clicked, this, [this] {
        hide();
        emit restoreChosen();
    });
    connect(decline, &QPushButton::clicked, this, [this] {
        hide();
        emit declineChosen();
    });
    hide();
}

void RecoveryBar::offer(const QDateTime& madeAt, const QString& lessonName)
{
    show();
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QDateTime at = madeAt.toLocalTime();
    // A copy made today at 9:05 reads «сегодня в 9:05»; an earlier one gives its full date. Both
    // the date and the comparison use local time.
    const QString when = at.date() == QDate::currentDate()
                             ? QStringLiteral("сегодня в %1").arg(russian.toString(at.time(), QStringLiteral("H:mm")))
                             : QStringLiteral("%1 в %2").arg(russian.toString(at.date(), QStringLiteral("d MMMM yyyy")),
                                                             russian.toString(at.time(), QStringLiteral("H:mm")));
    // The label shows rich text, so a «<» or «&» in a file's name is escaped to keep it from being
    // read as markup.
    const QString lesson = lessonName.isEmpty() ? QStringLiteral("новый урок")
                                                : QStringLiteral("урок «%1»").arg(lessonName.toHtmlEscaped());
    // Both values go in with one arg() call: in two calls, a «%2» inside the lesson's name would
    // be replaced by the time.
    text_->setText(QStringLiteral("<b>Восстановить несохранённые изменения?</b> Редактор закрылся, не "
                                  "сохранив %1; копия изменений сделана %2.")
                       .arg(lesson, when));
    setAccessibleName(QStringLiteral("Восстановить несохранённые изменения?"));
    const QString said = text_->text().remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
    setAccessibleDescription(said);
    // The focus goes to «Восстановить», so a screen reader says the question with the button.
    restore_->setAccessibleDescription(said);
    restore_->setFocus(Qt::OtherFocusReason);
}

} // namespace fd::editor
