/*
 * Puts the editor's questions, warnings and file choosers on the screen and turns the teacher's
 * click into a plain value the caller can branch on. The simple warnings share one helper, which
 * compares the clicked button with the one that goes on, so closing the box counts as a refusal.
 * Questions with three answers or a default button chosen by the case build their own box. No
 * state is kept here and no lesson is changed. The boxes run an event loop of their own until they
 * close, so signals and timers still reach the editor while a caller waits.
 */
#include "editor_dialogs.h"

#include "pupil_shortcut.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace fd::editor {
namespace {

// The length is passed along, so a NUL inside the text does not cut it short.
QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Made when asked: nothing of the editor runs when the drill starts.
QString title() { return QStringLiteral("Редактор урока"); }

// A warning with a button that goes on and «Отмена»: true where the teacher went on.
bool askToGoOn(QWidget* parent, const QString& text, const QString& goOn)
{
    // NoButton leaves the box without standard buttons; the two added below, with their own words,
    // are the whole choice.
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::NoButton, parent);
    QPushButton* go = box.addButton(goOn, QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("&Отмена"), QMessageBox::RejectRole);
    box.exec();
    // Escape and the window's close button answer with the RejectRole button, so only a press of
    // the first button gives true.
    return box.clickedButton() == go;
}

// Lines of problems as a message box shows them: where, then what.
QString problemLines(const std::vector<lesson::Problem>& problems)
{
    QStringList lines;
    for (const lesson::Problem& p : problems)
        lines << qs(p.placedMessage());
    // No newline follows the last line, and an empty list gives an empty string.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

SaveAnswer askToSaveChanges(QWidget* parent, const QString& lessonName)
{
    QMessageBox box(QMessageBox::Question, title(), QStringLiteral("Сохранить изменения?"), QMessageBox::NoButton,
                    parent);
    box.setInformativeText(QStringLiteral("В уроке «%1» есть несохранённые изменения.").arg(lessonName));
    QPushButton* yes = box.addButton(QStringLiteral("&Сохранить"), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("&Не сохранять"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("&Отмена"), QMessageBox::RejectRole);
    // Enter saves: a hasty key press does not lose the changes.
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes)
        return SaveAnswer::Save;
    if (box.clickedButton() == no)
        return SaveAnswer::Discard;
    // Reached by «Отмена», and by Escape or the close button, which stand for the RejectRole
    // button.
    return SaveAnswer::Cancel;
}

bool askToDropInnerComments(QWidget* parent, const QString& lessonName)
{
    return askToGoOn(
        parent,
        QStringLiteral("В файле «%1» есть комментарии внутри урока. Редактор сохранит только комментарии в "
                       "начале файла, остальные пропадут.")
            .arg(lessonName),
        QStringLiteral("&Сохранить без них"));
}

bool askToReplaceChangedFile(QWidget* parent, const QString& lessonName)
{
    return askToGoOn(parent,
                     QStringLiteral("Файл «%1» изменён другой программой после того, как вы его открыли. Заменить его "
                                    "уроком из редактора?")
                         .arg(lessonName),
                     QStringLiteral("&Заменить"));
}

void tellNotSaved(QWidget* parent, const QString& path, const QString& reason)
{
    // Both values go into one arg call, which fills the places in a single pass. With two chained
    // calls, a path that itself held %2 would have the reason put inside it.
    QMessageBox::critical(parent, title(),
                          QStringLiteral("Урок не сохранён в «%1»: %2\nВсё, что вы написали, осталось в редакторе.")
                              .arg(QDir::toNativeSeparators(path), reason));
}

void tellSavedWithProblems(QWidget* parent, std::size_t problems)
{
    QMessageBox::information(parent, title(),
                             QStringLiteral("Урок сохранён, но ученики не смогут его открыть, пока не исправлены "
                                            "ошибки из списка «Ошибки» (%1).")
                                 .arg(problems));
}

bool askToReopenChangedFile(QWidget* parent, const QString& lessonName, bool unsavedChanges)
{
    QMessageBox box(QMessageBox::Question, title(),
                    QStringLiteral("Файл «%1» изменён другой программой. Открыть его заново?").arg(lessonName),
                    QMessageBox::NoButton, parent);
    // The second text tells what refusing leads to: the lesson stays as it was in the editor, and
    // the question of replacing the file comes at the next save.
    box.setInformativeText(unsavedChanges
                               ? QStringLiteral("Несохранённые изменения в редакторе тогда пропадут.")
                               : QStringLiteral("Иначе в редакторе останется урок как был; при сохранении вас спросят, "
                                                "заменить ли файл."));
    QPushButton* reload = box.addButton(QStringLiteral("&Открыть заново"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(QStringLiteral("Оставить &как в редакторе"), QMessageBox::RejectRole);
    // A stray Enter keeps what the teacher has in the editor; reloading is asked for by name.
    box.setDefaultButton(unsavedChanges ? keep : reload);
    box.exec();
    return box.clickedButton() == reload;
}

void tellNotALesson(QWidget* parent, const QString& path, const std::vector<lesson::Problem>& problems)
{
    QMessageBox box(QMessageBox::Warning, title(),
                    QStringLiteral("Файл «%1» не открылся как урок. Он не изменён; в редакторе начат новый урок.")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Ok, parent);
    box.setInformativeText(problemLines(problems));
    box.exec();
}

QString askLessonToOpen(QWidget* parent, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Открыть урок"), folder,
                                        QStringLiteral("Уроки (*.toml);;Все файлы (*)"));
}

QString askWhereToSave(QWidget* parent, const QString& suggested)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить урок"), suggested,
                                                QStringLiteral("Уроки (*.toml)"));
    // «урок» becomes «урок.toml», while «урок.txt» stays as typed. A name such as «тема 1.2»
    // counts as having the suffix «2» and gets nothing added. The check for an empty path keeps a
    // cancelled dialog from coming back as «.toml».
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".toml");
    return path;
}

void tellShortcutNeedsNoProblems(QWidget* parent)
{
    QMessageBox::information(parent, title(),
                             QStringLiteral("Ярлык откроет урок у учеников, только когда в нём нет ошибок. "
                                            "Сначала исправьте их (список «Ошибки»)."));
}

QString askWhereToPutShortcut(QWidget* parent, const QString& suggested)
{
    // The suffix brings its own dot, so the pattern is a star and the suffix with nothing between
    // them.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Ярлык для учеников"), suggested,
                                        QStringLiteral("Ярлыки (*%1)").arg(pupilShortcutSuffix()));
}

void tellShortcutNotWritten(QWidget* parent, const QString& reason)
{
    QMessageBox::critical(parent, title(), QStringLiteral("Ярлык не записан: %1").arg(reason));
}

} // namespace fd::editor
