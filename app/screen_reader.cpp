#include "screen_reader.h"

#include "words.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <string>
#include <utility>

namespace fd::app {
namespace {

constexpr char DecorativeProperty[] = "fdDecorative";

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

struct Described {
    QAccessible::Role role;
    std::function<QString()> name;
    QString description;
};

// The widgets that described themselves; each leaves when it is destroyed. GUI thread only.
QHash<const QObject*, Described>& described()
{
    static QHash<const QObject*, Described> table;
    return table;
}

class DescribedAccessible : public QAccessibleWidget {
public:
    DescribedAccessible(QWidget* w, const Described& d) : QAccessibleWidget(w, d.role), described_(d) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && described_.name)
            return described_.name();
        if (t == QAccessible::Description && !described_.description.isEmpty())
            return described_.description;
        return QAccessibleWidget::text(t);
    }

private:
    Described described_;
};

QAccessibleInterface* lessonAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->property(DecorativeProperty).toBool())
        return new DecorativeAccessible(widget);
    if (qobject_cast<Announcer*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (const auto it = described().constFind(widget); it != described().constEnd())
        return new DescribedAccessible(widget, *it);
    return nullptr;
}

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Markup to plain words: fractions keep their slash, italics and no-break spaces go.
QString plain(const std::string& markup)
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

void describeAs(QWidget* widget, QAccessible::Role role, std::function<QString()> name, const QString& description)
{
    if (!described().contains(widget))
        QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { described().remove(gone); });
    described().insert(widget, Described{role, std::move(name), description});
}

void stopDescribing(QWidget* widget) { described().remove(widget); }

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

QString task(const drill::Task& task, int taskCount)
{
    // The total in words and in its case: a synthesiser reads «из 10» as «из десять».
    QString out = QStringLiteral("Задание %1 из ").arg(task.number) +
                  fromUtf8(words::number(taskCount, words::Gender::Neuter, words::Case::Genitive)) +
                  QStringLiteral(". ");
    out += fromUtf8(task.spokenQuestion);
    for (std::size_t i = 0; i < task.options.size(); ++i) {
        const std::string& said = i < task.spokenOptions.size() ? task.spokenOptions[i] : task.options[i];
        out += QStringLiteral(" Вариант %1, ").arg(i + 1) + fromUtf8(said) + QLatin1Char('.');
    }
    return out;
}

QString writtenTask(const drill::Task& task)
{
    QString out = QStringLiteral("Задание %1. ").arg(task.number) + plain(task.question) + QLatin1Char('\n');
    for (std::size_t i = 0; i < task.options.size(); ++i)
        out += QStringLiteral("%1) ").arg(i + 1) + plain(task.options[i]) + QStringLiteral("   ");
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

// A count and its noun: «двадцать одна минута», «двенадцать минут».
QString counted(int n, words::Gender gender, std::string_view one, std::string_view few, std::string_view many)
{
    return fromUtf8(words::number(n, gender) + ' ' + std::string(words::counted(n, one, few, many)));
}

QString time(const stopwatch::Time& t)
{
    using words::Gender;
    QStringList parts;
    if (t.hours > 0)
        parts << counted(t.hours, Gender::Masculine, "час", "часа", "часов");
    if (t.minutes > 0)
        parts << counted(t.minutes, Gender::Feminine, "минута", "минуты", "минут");
    if (t.tenths > 0) {
        // A fraction of a second: «двадцать три и четыре десятых секунды».
        QString seconds =
            t.seconds > 0 ? fromUtf8(words::number(t.seconds, Gender::Feminine)) + QStringLiteral(" и ") : QString();
        parts << seconds + fromUtf8(words::fraction(t.tenths, 10)) + QStringLiteral(" секунды");
    } else if (t.seconds > 0 || parts.isEmpty()) {
        parts << counted(t.seconds, Gender::Feminine, "секунда", "секунды", "секунд");
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace spoken
} // namespace fd::app
