#include "screen_reader.h"

#include "lesson_window.h"
#include "picture_box.h"
#include "stopwatch_panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>
#include <QWidget>

#include <string_view>

namespace fd::app {
namespace {

constexpr char DecorativeProperty[] = "fdDecorative";
constexpr char TimeDisplayProperty[] = "fdTimeDisplay";

class DecorativeAccessible : public QAccessibleWidget {
public:
    explicit DecorativeAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

class TimeDisplayAccessible : public QAccessibleWidget {
public:
    explicit TimeDisplayAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            if (auto* panel = qobject_cast<const StopwatchPanel*>(widget()->parentWidget()))
                return panel->spokenTime();
        if (t == QAccessible::Description)
            return spoken::TimeDisplayDescription;
        return QAccessibleWidget::text(t);
    }
};

// The stopwatch box when it has focus: its name says the time.
class StopwatchAccessible : public QAccessibleWidget {
public:
    explicit StopwatchAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const StopwatchPanel*>(widget())->spokenName();
        if (t == QAccessible::Description)
            return QStringLiteral("Пробел, старт или пауза. Забой, сброс.");
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* lessonAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->property(DecorativeProperty).toBool())
        return new DecorativeAccessible(widget);
    if (qobject_cast<LessonWindow*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window); // a plain widget would pass for a filler
    if (qobject_cast<StopwatchPanel*>(widget))
        return new StopwatchAccessible(widget);
    if (widget->property(TimeDisplayProperty).toBool())
        return new TimeDisplayAccessible(widget);
    if (qobject_cast<Announcer*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (qobject_cast<PictureBox*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Markup to plain words: fractions keep their slash, italics and no-break spaces go.
QString plain(std::string_view markup)
{
    QString out = fromUtf8(markup);
    out.replace(QChar(0x00a0), QLatin1Char(' '));
    out.remove(QLatin1Char('{'));
    out.remove(QLatin1Char('}'));
    out.remove(QLatin1Char('_'));
    return out;
}

} // namespace

void installScreenReaderSupport()
{
    static const bool installed = [] {
        QAccessible::installFactory(lessonAccessibleFactory);
        return true;
    }();
    static_cast<void>(installed);
}

void markDecorative(QWidget* widget) { widget->setProperty(DecorativeProperty, true); }
void markTimeDisplay(QWidget* widget) { widget->setProperty(TimeDisplayProperty, true); }

void announce(QWidget* widget)
{
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::say(const QString& phrase)
{
    if (phrase.isEmpty())
        return;
    last_ = phrase;
    // Shown anew for every phrase: it is the showing that screen readers read out.
    hide();
    setAccessibleName(phrase);
    raise();
    show();
}

namespace spoken {

QString answer(int n) { return QStringLiteral("ответ %1").arg(n); }

QString counter(const QString& box, int value) { return box + QLatin1Char(' ') + QString::number(value); }

QString verdict(const QString& text) { return text.isEmpty() ? VerdictDescription : text; }

QString task(const drill::Task& task)
{
    // The total in words and in its case: a synthesiser reads «из 10» as «из десять».
    static_assert(drill::TaskCount == 10, "say the new number of tasks in the genitive");
    QString out = QStringLiteral("Задание %1 из десяти. ").arg(task.number);
    out += fromUtf8(task.spokenQuestion);
    for (int i = 0; i < task.optionCount; ++i)
        out += QStringLiteral(" Вариант %1, ").arg(i + 1) + fromUtf8(task.spokenOptions[static_cast<std::size_t>(i)]) +
               QLatin1Char('.');
    return out;
}

QString writtenTask(const drill::Task& task)
{
    QString out = QStringLiteral("Задание %1. ").arg(task.number) + plain(task.question) + QLatin1Char('\n');
    for (int i = 0; i < task.optionCount; ++i)
        out += QStringLiteral("%1) ").arg(i + 1) + plain(task.options[static_cast<std::size_t>(i)]) +
               QStringLiteral("   ");
    return out.trimmed();
}

QString countsChanged(const drill::Counts& before, const drill::Counts& now)
{
    QStringList parts;
    if (now.right != before.right)
        parts << QStringLiteral("выполнено %1").arg(now.right);
    if (now.wrong != before.wrong)
        parts << QStringLiteral("ошибки %1").arg(now.wrong);
    if (parts.isEmpty())
        return {};
    QString out = parts.join(QStringLiteral(", ")) + QLatin1Char('.');
    out[0] = out[0].toUpper();
    return out;
}

QString finished(const drill::Counts& counts)
{
    return QStringLiteral("Все задания решены. Верных ответов %1, ошибок %2. Чтобы начать сначала, нажмите повторить.")
        .arg(counts.right)
        .arg(counts.wrong);
}

QString number(int n, Gender gender)
{
    static const char* const ones[] = {"",           "один",        "два",        "три",          "четыре",
                                       "пять",       "шесть",       "семь",       "восемь",       "девять",
                                       "десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
                                       "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
    static const char* const tens[] = {"",          "",           "двадцать",  "тридцать",    "сорок",
                                       "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
    static const char* const hundreds[] = {"",        "сто",      "двести",  "триста",    "четыреста",
                                           "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};
    if (n <= 0 || n > 999)
        return n == 0 ? QStringLiteral("ноль") : QString::number(n);
    QStringList words;
    if (n >= 100)
        words << QString::fromUtf8(hundreds[n / 100]);
    const int rest = n % 100;
    if (rest >= 20) {
        words << QString::fromUtf8(tens[rest / 10]);
        if (rest % 10)
            words << QString::fromUtf8(ones[rest % 10]);
    } else if (rest > 0) {
        words << QString::fromUtf8(ones[rest]);
    }
    QString& last = words.last();
    if (gender == Gender::Feminine && last == QStringLiteral("один"))
        last = QStringLiteral("одна");
    else if (gender == Gender::Feminine && last == QStringLiteral("два"))
        last = QStringLiteral("две");
    return words.join(QLatin1Char(' '));
}

QString counted(int n, const QString& one, const QString& few, const QString& many)
{
    const int lastTwo = n % 100, last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return many;
    if (last == 1)
        return one;
    if (last >= 2 && last <= 4)
        return few;
    return many;
}

QString time(const stopwatch::Time& t)
{
    QStringList parts;
    if (t.hours > 0)
        parts << number(t.hours, Gender::Masculine) + QLatin1Char(' ') +
                     counted(t.hours, QStringLiteral("час"), QStringLiteral("часа"), QStringLiteral("часов"));
    if (t.minutes > 0)
        parts << number(t.minutes, Gender::Feminine) + QLatin1Char(' ') +
                     counted(t.minutes, QStringLiteral("минута"), QStringLiteral("минуты"), QStringLiteral("минут"));
    if (t.tenths > 0) {
        // A fraction of a second: «двадцать три и четыре десятых секунды».
        QString seconds = t.seconds > 0 ? number(t.seconds, Gender::Feminine) + QStringLiteral(" и ") : QString();
        parts << seconds + number(t.tenths, Gender::Feminine) +
                     (t.tenths == 1 ? QStringLiteral(" десятая секунды") : QStringLiteral(" десятых секунды"));
    } else if (t.seconds > 0 || parts.isEmpty()) {
        parts << number(t.seconds, Gender::Feminine) + QLatin1Char(' ') +
                     counted(t.seconds, QStringLiteral("секунда"), QStringLiteral("секунды"), QStringLiteral("секунд"));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace spoken
} // namespace fd::app
