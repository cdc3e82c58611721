#pragma once
// What screen readers are told: the Russian names of the controls, the task in
// words, the stopwatch's time as a phrase, and when something changed. Nothing
// here shows on screen or gives the right answer away.

#include "drill.h"
#include "stopwatch.h"

#include <QString>

class QWidget;

namespace fd::app {

// The accessibility factory behind the calls below; prepareApplication installs it.
void installScreenReaderSupport();

// Kept from screen readers altogether: the owl, the single digits, the dots.
void markDecorative(QWidget* widget);
// Speaks the stopwatch panel's time when asked (see StopwatchPanel::spokenTime).
void markTimeDisplay(QWidget* widget);
// Tells screen readers that the widget's name has news, even if unchanged.
void announce(QWidget* widget);

namespace spoken {
QString answer(int n);                          // «ответ 3»
QString counter(const QString& box, int value); // «ошибки: 1»
// The verdict line's name: its text, or a neutral name while it is empty,
// since screen readers would otherwise take the group box's caption for it.
QString verdict(const QString& text);
inline const QString VerdictDescription = QStringLiteral("проверка ответа");
inline const QString AnswerMark = QStringLiteral("отметка ответа");
inline const QString TimeDisplayDescription = QStringLiteral("время секундомера");

// The task in words: «Задание 3. » and the question; then every option with its
// number, fractions as 12/7.
QString question(const drill::Task& task);
QString options(const drill::Task& task);

// «0 ч 01 мин 23,4 с»
QString time(const stopwatch::Time& time);
} // namespace spoken

} // namespace fd::app
