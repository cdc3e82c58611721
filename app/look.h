#pragma once
// The lesson's look: its colours, its fonts and the few shapes Qt has no widget for.

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QWidget>

class QApplication;
class QLabel;

namespace fd::app {

namespace colour {
inline const QColor White{255, 255, 255};       // window, boxes, task frame fill
inline const QColor Right{0, 255, 0};           // the bar over a right answer
inline const QColor Wrong{255, 0, 0};           // the bar over a wrong answer; the verdict's text
inline const QColor FrameLine{192, 192, 192};   // around the task picture
inline const QColor DisplayLine{128, 128, 128}; // around the stopwatch's digits
} // namespace colour

// The three faces of the lesson; each falls back to a metric-compatible face with Cyrillic.
enum class Face { Sans, Unicode, Serif };
// A font by character height in pixels.
QFont lessonFont(Face face, int pixelHeight);
// One line naming the expected faces that are not installed and what stands in
// for them; empty when every face has its own metrics.
QString missingFontsWarning();

// The style, font and screen-reader support every lesson window relies on; call once.
void prepareApplication(QApplication& app);

// Gives a widget a white background that it fills itself.
void paintWhite(QWidget* widget);

// A label that sizes itself to its plain text, at `at` in its parent. A decorative
// one is kept from screen readers (decided before it has any text to announce).
QLabel* lessonLabel(QWidget* parent, const QString& text, const QFont& font, QPoint at, bool decorative = false);

// A rectangle or rounded rectangle with a one-pixel outline and a fill.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, RoundRect };
    Shape(QWidget* parent, Kind kind, QColor outline, QColor fill);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind kind_;
    QColor outline_;
    QColor fill_;
};

// The thin bar above an answer button that marks it right or wrong.
class AnswerMark : public QWidget {
    Q_OBJECT
public:
    explicit AnswerMark(QWidget* parent);
    void setColour(QColor colour);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor colour_ = colour::Right;
};

// A white group box whose caption sits on its frame line at the top left,
// as classroom machines' group boxes look.
class LessonBox : public QGroupBox {
    Q_OBJECT
public:
    LessonBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace fd::app
