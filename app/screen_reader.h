#pragma once
// What screen readers are told: the Russian names of the controls, the task in
// words, the stopwatch's time as a phrase, and when something changed. Nothing
// here shows on screen or gives the right answer away.

#include "drill.h"
#include "phrases.h"
#include "stopwatch.h"

#include <QAccessible>
#include <QString>
#include <QWidget>

#include <functional>
#include <string_view>

namespace fd::app {

// The accessibility factory behind the calls below; prepareApplication installs it.
void installScreenReaderSupport();

// Kept from screen readers altogether: the owl, the single digits, the dots.
void markDecorative(QWidget* widget);
// Screen readers take the widget for one of the role; a name, where given, is
// asked for afresh every time they read it (the stopwatch's time), and so is
// the description. The widgets describe themselves: this file knows none of them.
void describeAs(QWidget* widget, QAccessible::Role role, std::function<QString()> name = {},
                const QString& description = {});
// The widget is read as Qt reads it again. A widget whose name reads another
// calls it from that one's destructor: the table's entry would otherwise
// outlive what its name reads, until the widget's QObject part is gone.
void stopDescribing(QWidget* widget);
// Tells screen readers that the widget's name has news, even if unchanged.
void announce(QWidget* widget);

// Says a phrase to screen readers at once: a widget of the Notification role,
// which screen readers read out whenever it is shown. It is one pixel, paints
// nothing and takes no clicks, so a sighted pupil sees nothing of it.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);
    void say(const QString& phrase);
    const QString& lastPhrase() const { return last_; }

private:
    QString last_;
};

namespace spoken {
// The phrases come from words/phrases.h; these give them to Qt.
inline QString fromWords(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

inline QString answer(int n) { return fromWords(words::answerName(n)); } // «ответ 3»
inline QString counter(const QString& box, int value)                     // «ошибки 1»
{
    return fromWords(words::counterName(box.toStdString(), value));
}
// The verdict line's name: its text, or a neutral name while it is empty,
// since screen readers would otherwise take the group box's caption for it.
QString verdict(const QString& text);
inline const QString VerdictDescription = fromWords(words::VerdictDescription);
inline const QString AnswerMark = fromWords(words::AnswerMark);
inline const QString TimeDisplayDescription = fromWords(words::TimeDisplayDescription);
inline const QString StopwatchKeys = fromWords(words::StopwatchKeys);

// The task as a teacher reads it aloud: «Задание 3 из десяти.», the question,
// then «Вариант 1, …» for every option. No digits glued to units, no slashes.
QString task(const drill::Task& task, int taskCount);
// The same for the eye, each line as text::plainText writes it (fractions as
// 12/7, a mixed number as 3 2/5): shown where the picture cannot be.
QString writtenTask(const drill::Task& task);

// What a pupil hears after an answer, a refused «далее», and at the end.
inline const QString Right = fromWords(words::Right);
inline const QString Wrong = fromWords(words::Wrong);
inline const QString NotDone = fromWords(words::NotDone);
inline const QString NextComesNext = fromWords(words::NextComesNext);
inline const QString AgainFromTheStart = fromWords(words::AgainFromTheStart);
QString countsChanged(const drill::Counts& before, const drill::Counts& now); // «Выполнено 3, ошибки 1.»
QString finished(const drill::Counts& counts); // the result, and that «повторить» starts again

// The time in words, as one says it: «одна минута двадцать три и четыре десятых
// секунды», «два часа», «ноль секунд».
QString time(const stopwatch::Time& time);
// «Старт, ноль секунд.» and the like, and the stopwatch's name «Секундомер, …».
QString stopwatch(words::StopwatchEvent event, const stopwatch::Time& time);
QString stopwatchName(const stopwatch::Time& time);

} // namespace spoken

} // namespace fd::app
