#pragma once
// Helpers shared by the window tests: a window on a fake clock and pixel reads.

#include "Unit1.h"
#include "controls.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QTest>

namespace fd::test {

class ManualClock : public stopwatch::Clock {
public:
    std::chrono::nanoseconds t = std::chrono::hours(100);
    std::chrono::nanoseconds now() const override { return t; }
};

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

} // namespace fd::test
