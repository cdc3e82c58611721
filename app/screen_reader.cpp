#include "screen_reader.h"

#include "lesson_window.h"
#include "picture_box.h"
#include "stopwatch_panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

QAccessibleInterface* lessonAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->property(DecorativeProperty).toBool())
        return new DecorativeAccessible(widget);
    if (qobject_cast<LessonWindow*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window); // a plain widget would pass for a filler
    if (widget->property(TimeDisplayProperty).toBool())
        return new TimeDisplayAccessible(widget);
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

namespace spoken {

QString answer(int n) { return QStringLiteral("ответ %1").arg(n); }

QString counter(const QString& box, int value) { return box + QStringLiteral(": ") + QString::number(value); }

QString verdict(const QString& text) { return text.isEmpty() ? VerdictDescription : text; }

QString question(const drill::Task& task)
{
    return QStringLiteral("Задание %1. ").arg(task.number) + plain(task.question);
}

QString options(const drill::Task& task)
{
    QString out = QStringLiteral("Варианты ответа: ");
    for (int i = 0; i < task.optionCount; ++i) {
        if (i > 0)
            out += QStringLiteral("; ");
        out += QStringLiteral("%1) ").arg(i + 1) + plain(task.options[static_cast<std::size_t>(i)]);
    }
    return out + QLatin1Char('.');
}

QString time(const stopwatch::Time& t)
{
    return QStringLiteral("%1 ч %2 мин %3,%4 с")
        .arg(t.hours)
        .arg(t.minutes, 2, 10, QLatin1Char('0'))
        .arg(t.seconds, 2, 10, QLatin1Char('0'))
        .arg(t.tenths);
}

} // namespace spoken
} // namespace fd::app
