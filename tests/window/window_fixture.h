#pragma once
// Helpers shared by the window tests: a window on a hand-moved clock, its
// controls looked up by their object names, where the form puts them, and pixel reads.

#include "drill_panel.h"
#include "lesson_window.h"
#include "look.h"
#include "picture_box.h"
#include "pictures.h"
#include "stopwatch_panel.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>

#include <unistd.h>

namespace fd::test {

// A monotonic clock the test moves by hand; far from zero, so nothing may assume a zero epoch.
class ManualClock {
public:
    std::chrono::nanoseconds t = std::chrono::hours(100);
    app::Clock clock()
    {
        return [this] { return t; };
    }
};

// A control of the window by its object name; a missing one fails the test that asked.
template <class T = QWidget>
T* control(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s of the expected kind", name);
    return found;
}

// The form, app/form.json, read as the build reads it (FD_FORM_JSON is its path).
inline const QJsonObject& formFile()
{
    static const QJsonObject read = [] {
        QFile file(QStringLiteral(FD_FORM_JSON));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", FD_FORM_JSON);
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return read;
}

inline QSize formWindowSize()
{
    const QJsonObject w = formFile()[QLatin1String("window")].toObject();
    return {w[QLatin1String("width")].toInt(), w[QLatin1String("height")].toInt()};
}

inline QJsonObject formControl(const QString& name)
{
    const QJsonValue c = formFile()[QLatin1String("controls")][name];
    if (!c.isObject())
        qWarning("no control %s on the form", qPrintable(name));
    return c.toObject();
}

// The control's place in its parent control; width and height 0 where its text sizes it.
inline QRect formRect(const QString& name)
{
    const QJsonObject c = formControl(name);
    return {c[QLatin1String("x")].toInt(), c[QLatin1String("y")].toInt(), c[QLatin1String("width")].toInt(),
            c[QLatin1String("height")].toInt()};
}

// The control it is placed in; the window's name where it is placed in the window.
inline QString formParent(const QString& name)
{
    return formControl(name)[QLatin1String("parent")].toString(QStringLiteral("Form1"));
}

// Its top left in the window.
inline QPoint formInWindow(const QString& name)
{
    QPoint at;
    for (QString n = name; n != QLatin1String("Form1"); n = formParent(n))
        at += formRect(n).topLeft();
    return at;
}

// The middle of the answer mark, placed over answer button n.
inline QPoint markCentreOver(int n)
{
    const QRect mark = formRect(QStringLiteral("ind"));
    return formInWindow(QStringLiteral("GB1")) +
           QPoint(formRect(QStringLiteral("k%1").arg(n)).x() + mark.width() / 2, mark.y() + mark.height() / 2);
}

inline QTimer* ticker(const QWidget& window) { return control<QTimer>(window, "Timer1"); }
inline app::StopwatchPanel* stopwatchPanel(const QWidget& window)
{
    return control<app::StopwatchPanel>(window, "GroupBox1");
}

// Glyph d as the program loads it.
inline QImage glyph(int d) { return app::loadPicture(assets::DigitPictures[static_cast<std::size_t>(d)]); }

// The window as a pupil sees it: every child painted, in window coordinates.
inline QImage grabWindow(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

inline QColor pixelAt(const QImage& image, QPoint p) { return QColor(image.pixel(p)); }

// Names of the faces a font may resolve to, given what the machine has.
inline bool isOneOf(const QString& family, const QStringList& allowed)
{
    for (const QString& a : allowed)
        if (family.compare(a, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An auto-size label: as wide as its text (glyph overhang may add a pixel or two) and one line high.
inline bool fitsItsText(const QLabel& label)
{
    const QFontMetrics m(label.font());
    const int advance = m.horizontalAdvance(label.text());
    const bool width = label.text().isEmpty() || (label.width() >= advance && label.width() <= advance + 2);
    return width && label.height() >= m.height() && label.height() <= m.lineSpacing() + 1;
}

// What `run` writes to standard error (file descriptor 2), or nothing if it cannot be caught.
inline std::optional<QByteArray> standardErrorOf(const std::function<void()>& run)
{
    QTemporaryFile file;
    if (!file.open())
        return std::nullopt;
    std::fflush(stderr);
    const int saved = ::dup(2);
    if (saved < 0 || ::dup2(file.handle(), 2) < 0) {
        if (saved >= 0)
            ::close(saved);
        return std::nullopt;
    }
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QFile written(file.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return std::nullopt;
    return written.readAll();
}

} // namespace fd::test
