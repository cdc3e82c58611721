#pragma once
// The editor's text fields: the question's own field (it wraps and grows as
// it is typed, and takes no line break), the keys the window keeps for itself
// over any field, and the few things the window asks of a field whichever kind
// it is (a one-line QLineEdit or the question's QPlainTextEdit); and the small
// parts every form of the editor is made of, made alike.

#include <QKeyCombination>
#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fd::editor {

// The markup keys and redo's second key. constexpr: nothing of the editor
// runs when the drill starts.
inline constexpr QKeyCombination FractionKey(Qt::ControlModifier, Qt::Key_D);
inline constexpr QKeyCombination ItalicKey(Qt::ControlModifier, Qt::Key_I);
inline constexpr QKeyCombination NoBreakKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Space);
inline constexpr QKeyCombination RedoKey(Qt::ControlModifier, Qt::Key_Y);

// Installed on a field: the editor's undo and markup keys go to the window,
// not to the field, which keeps a history of its own that knows nothing of
// the lesson's.
class EditorKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The question: wrapped as it is typed and as tall as its lines (three to
// seven), and one line of text all the same: Enter puts no line break into
// it, and a pasted one becomes a space. Tab goes on to the next field.
class QuestionField : public QPlainTextEdit {
public:
    explicit QuestionField(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void fitLines(int lines);
};

// A field's text (a no-break space kept as it is), its cursor, its selection
// as [start, end) (the cursor twice where nothing is selected).
QString textOf(const QWidget* field);
int cursorOf(const QWidget* field);
void setCursorOf(QWidget* field, int at);
std::pair<int, int> selectionOf(const QWidget* field);
// The text, where it differs, with the cursor kept where it was.
void putText(QWidget* field, const QString& text);

// A one-line field heard by its name, the editor's keys kept over it.
QLineEdit* lineField(QWidget* parent, const QString& accessibleName, QObject* keys);
// A button heard by its name.
QPushButton* namedButton(QWidget* parent, const QString& text, const QString& accessibleName);
// A label whose Alt key goes to its field.
QLabel* buddyLabel(const QString& text, QWidget* buddy);

// A field or box with the problems found in it: pink, heard as «ошибка: …»
// and told in its tooltip; as it was where there are none. A box's face turns
// pink too; a text field's scroll bars stay as they are.
void markField(QWidget* field, const QStringList& problems);

} // namespace fd::editor
