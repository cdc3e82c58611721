#pragma once
// The lesson's look: its colours, its fonts, its style and the boxes it draws with them.

#include <QColor>
#include <QFont>
#include <QFrame>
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

// The style, font and screen-reader support every lesson window relies on, and
// every dialog taking the keyboard as it comes up (dialog_focus.h); call once.
void prepareApplication(QApplication& app);

// Qt's own words (the file and folder dialogs, a line edit's menu, printing) in
// Russian, where Qt's translations are installed. Only for the windows that show
// such words (the editor, the results window, the pupil's name dialog): the
// drill's own start-up never pays for loading them. Once is enough.
void translateQtWords();

// Gives a widget a white background that it fills itself.
void paintWhite(QWidget* widget);

// A label that sizes itself to its plain text, at `at` in its parent. A decorative
// one is kept from screen readers (decided before it has any text to announce).
QLabel* lessonLabel(QWidget* parent, const QString& text, const QFont& font, QPoint at, bool decorative = false);

// A box with a one-pixel outline in `line` over `fill`: the task picture's frame, the answer mark.
QFrame* outlinedBox(QWidget* parent, QColor line, QColor fill);
// Its fill, the answer mark's colour.
void setFill(QFrame* box, QColor fill);
QColor fillOf(const QFrame& box);
// A panel with rounded corners, a one-pixel outline in `line` over `fill`: the stopwatch's display.
QFrame* roundedPanel(QWidget* parent, QColor line, QColor fill);

// A white group box whose caption sits on its frame line at the top left, as
// classroom machines' group boxes look; prepareApplication's style draws it so.
QGroupBox* lessonBox(const QString& title, QWidget* parent);
// A widget that is no group box yet looks like one, titled `title`: draws that
// frame through the style; call from its paintEvent.
void paintAsLessonBox(QWidget* widget, const QString& title);

} // namespace fd::app
