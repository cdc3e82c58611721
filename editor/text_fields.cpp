/*
 * Gives callers one set of operations over a QLineEdit or a QPlainTextEdit, so they need not know
 * which they hold. The readers try one type, then the other, and give an empty or zero result for
 * a widget of neither. putText builds on them: it compares, notes the cursor, replaces the text
 * and puts the cursor back. The event filter that lineField installs keeps a field from claiming
 * the window's shortcuts, while QuestionField holds its text to one paragraph and takes its height
 * from its layout.
 */
#include "text_fields.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace fd::editor {

bool EditorKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride to the focused widget before it tries shortcuts, and a field that
    // accepts it takes the key as typing. Stopping the event here, left ignored, lets the shortcut
    // be tried.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination pressed = key->keyCombination();
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) || pressed == FractionKey ||
            pressed == ItalicKey || pressed == NoBreakKey || pressed == RedoKey) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QuestionField::QuestionField(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A word problem is seen whole while it is typed.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) { fitLines(int(size.height())); });
    // The signal comes only when the layout changes, so the empty field gets its first height
    // here.
    fitLines(1);
}

void QuestionField::keyPressEvent(QKeyEvent* event)
{
    // Modifiers are not looked at, so Shift+Enter is stopped too; the ignored event goes on to the
    // parent widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// lines counts wrapped lines: a QPlainTextEdit's layout gives its height in lines, not pixels, so
// the signal's height fits as it is. One line gives 2, raised to 3; four give 5; six or more stay
// at 7 and the text scrolls.
void QuestionField::fitLines(int lines)
{
    // A line to spare below the words, to type on into.
    const int shown = std::clamp(lines + 1, 3, 7);
    setFixedHeight(fontMetrics().lineSpacing() * shown + int(2 * document()->documentMargin()) + 2 * frameWidth() + 2);
}

void QuestionField::insertFromMimeData(const QMimeData* source)
{
    QString text = source->text();
    // The pair goes first, so that a Windows line end becomes one space and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    insertPlainText(text);
}

QString textOf(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        // Not toPlainText(), which turns a no-break space into a plain one.
        QString text = plain->document()->toRawText();
        // One character replaces one, so positions in this string still match the document's
        // cursor positions.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text;
    }
    return {};
}

int cursorOf(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->cursorPosition();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->textCursor().position();
    return 0;
}

void setCursorOf(QWidget* w, int at)
{
    // QTextCursor refuses a position past the end and stays where it was, so the place is brought
    // into range first.
    at = std::clamp(at, 0, int(textOf(w).size()));
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setCursorPosition(at);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor c = plain->textCursor();
        c.setPosition(at);
        plain->setTextCursor(c);
    }
}

// The text, where it differs, with the cursor kept where it was.
void putText(QWidget* w, const QString& text)
{
    if (textOf(w) == text)
        return;
    const int at = cursorOf(w);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    // Setting the text moves the cursor, so it is put back last. Being clamped to the new text, a
    // cursor at 9 lands at 4 when only 4 characters remain.
    setCursorOf(w, at);
}

// The selection as [start, end), or the cursor twice.
std::pair<int, int> selectionOf(const QWidget* w)
{
    // selectionStart() is -1 with nothing selected, hence the test.
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->hasSelectedText()
                   ? std::pair(line->selectionStart(), line->selectionStart() + int(line->selectedText().size()))
                   : std::pair(line->cursorPosition(), line->cursorPosition());
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        const QTextCursor c = plain->textCursor();
        return {c.selectionStart(), c.selectionEnd()};
    }
    return {0, 0};
}

QLineEdit* lineField(QWidget* parent, const QString& accessibleName, QObject* keys)
{
    auto* edit = new QLineEdit(parent);
    edit->setAccessibleName(accessibleName);
    edit->installEventFilter(keys);
    return edit;
}

QPushButton* namedButton(QWidget* parent, const QString& text, const QString& accessibleName)
{
    auto* b = new QPushButton(text, parent);
    b->setAccessibleName(accessibleName);
    return b;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy)
{
    // Made without a parent: it has no owner until the caller puts it into a widget or its layout.
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

void markField(QWidget* field, const QStringList& problems)
{
    // The usual colours come from the window, because the field's own palette may still be pink
    // from an earlier call.
    const QPalette normal = field->window()->palette();
    const QColor pink(0xff, 0xe4, 0xe1);
    const bool text = qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field);
    QPalette pal = field->palette();
    const auto paint = [&](QPalette::ColorRole role) {
        pal.setColor(role, problems.isEmpty() ? normal.color(role) : pink);
    };
    paint(QPalette::Base);
    if (!text)
        paint(QPalette::Button);
    field->setPalette(pal);
    field->setAccessibleDescription(
        problems.isEmpty() ? QString() : QStringLiteral("ошибка: ") + problems.join(QStringLiteral("; ")));
    field->setToolTip(problems.join(QLatin1Char('\n')));
}

} // namespace fd::editor
