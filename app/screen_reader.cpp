/*
 * Gives Qt the accessible interfaces of this program's widgets and turns lesson, drill and
 * stopwatch values into the phrases that are spoken. Once the factory is installed, Qt calls it
 * with an object, and a dynamic property, the widget's class or an entry in one shared table
 * decides which interface comes back. Qt keeps the interface it gets for an object, so a widget is
 * best marked or described before it is first asked about. Phrases take a separate path, through a
 * widget that is hidden and shown again for each one.
 */
#include "screen_reader.h"

#include "markup_tokens.h"
#include "notify.h"
#include "words.h"

#include <QAccessibleWidget>
#include <QHash>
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
        // The rest of Qt's state is kept; this flag is forced on even while the widget is visible
        // on screen.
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
    // Made on first use, so no order of static initialisation matters. An insert may move the
    // entries, so don't hold a reference to one across it.
    static QHash<const QObject*, Described> table;
    return table;
}

class DescribedAccessible : public QAccessibleWidget {
public:
    DescribedAccessible(QWidget* w, const Described& d) : QAccessibleWidget(w, d.role), described_(d) {}
    QString text(QAccessible::Text t) const override
    {
        // A name function wins even when it returns an empty string; only where none was given
        // does Qt's own name stand. A description, by contrast, is passed over when empty.
        if (t == QAccessible::Name && described_.name)
            return described_.name();
        if (t == QAccessible::Description && !described_.description.isEmpty())
            return described_.description;
        return QAccessibleWidget::text(t);
    }

private:
    // A copy, because the table's entry can be replaced or removed while Qt still holds this
    // interface.
    Described described_;
};

QAccessibleInterface* lessonAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Tested first, so a widget both marked decorative and described stays hidden.
    if (widget->property(DecorativeProperty).toBool())
        return new DecorativeAccessible(widget);
    if (qobject_cast<Announcer*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (const auto it = described().constFind(widget); it != described().constEnd())
        return new DescribedAccessible(widget, *it);
    // Null sends Qt on to its other factories, so ordinary widgets keep their usual interface.
    return nullptr;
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
    // Describing a widget again replaces its entry without a second connection. By the time
    // destroyed is emitted only the QObject part is left, so the pointer serves purely as a key.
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
    // An explicit hide keeps it from appearing along with its parent.
    hide();
}

void Announcer::say(const QString& phrase)
{
    if (phrase.isEmpty())
        return;
    last_ = phrase;
    // Shown anew for every phrase: it is the showing that screen readers read out.
    hide();
    // Set while hidden, so the name is already in place when the widget is shown.
    setAccessibleName(phrase);
    raise();
    show();
    platform::raiseNotification(this, phrase); // screen readers that hear only the system's notifications
}

namespace spoken {

QString verdict(const QString& text) { return text.isEmpty() ? VerdictDescription : text; }

QString task(const drill::Task& task, int taskCount)
{
    std::vector<std::string> options;
    // The fallback is per option: with four options and two spoken forms, the first two are spoken
    // and the last two are read as written.
    for (std::size_t i = 0; i < task.options.size(); ++i)
        options.push_back(i < task.spokenOptions.size() ? task.spokenOptions[i] : task.options[i]);
    return fromWords(words::taskPhrase(task.number, taskCount, task.spokenQuestion, options));
}

QString writtenTask(const drill::Task& task)
{
    QString out =
        QStringLiteral("Задание %1. ").arg(task.number) + fromWords(text::plainText(task.question)) + QLatin1Char('\n');
    for (std::size_t i = 0; i < task.options.size(); ++i)
        out += QStringLiteral("%1) ").arg(i + 1) + fromWords(text::plainText(task.options[i])) + QStringLiteral("   ");
    // Drops the three spaces after the last option, or the line break when there are no options.
    return out.trimmed();
}

QString countsChanged(const drill::Counts& before, const drill::Counts& now)
{
    return fromWords(words::countsPhrase(before.right, before.wrong, now.right, now.wrong));
}

QString finished(const drill::Counts& counts) { return fromWords(words::finishedPhrase(counts.right, counts.wrong)); }

QString time(const stopwatch::Time& t) { return fromWords(words::timePhrase(t.hours, t.minutes, t.seconds, t.tenths)); }

QString stopwatch(words::StopwatchEvent event, const stopwatch::Time& t)
{
    return fromWords(words::stopwatchPhrase(event, words::timePhrase(t.hours, t.minutes, t.seconds, t.tenths)));
}

QString stopwatchName(const stopwatch::Time& t)
{
    return fromWords(words::stopwatchName(words::timePhrase(t.hours, t.minutes, t.seconds, t.tenths)));
}

} // namespace spoken
} // namespace fd::app
