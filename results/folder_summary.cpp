/*
 * Turns the rounds shown and the folder's state into a line of figures with a warning note under
 * it. showFigures() and showFolderNote() each rewrite their own label whole and hide it when its
 * text is empty; nothing is kept besides the labels, and figures() reads the line back from its
 * label. The two should be given the same access value: for an empty folder that cannot be seen,
 * the first leaves its line blank and counts on the second to say why.
 */
#include "folder_summary.h"

#include <QDir>
#include <QLabel>
#include <QSet>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace fd::results {

FolderSummary::FolderSummary(QWidget* parent) : QWidget(parent)
{
    // The text format stays automatic, so the spans added by showFigures() are shown as rich text.
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    folderNote_ = new QLabel(this);
    folderNote_->setObjectName(QStringLiteral("folderNote"));
    folderNote_->setWordWrap(true);
    // The note contains a folder's path, which must appear as it is and not be taken for markup.
    folderNote_->setTextFormat(Qt::PlainText);
    folderNote_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette noteColours = folderNote_->palette();
    noteColours.setColor(QPalette::WindowText, QColor(0xa0, 0x20, 0x10));
    folderNote_->setPalette(noteColours);
    folderNote_->hide();
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(summary_);
    lines->addWidget(folderNote_);
}

void FolderSummary::showFigures(const std::vector<const RoundRow*>& shown, int all, int unreadable,
                                fd::platform::FolderAccess access)
{
    // Everything counted over the rounds the filters show: the pupils, their
    // rounds (out of the folder's where the filters hide some), and the pupils
    // who finished at least one of them, so «закончили» is never more than «учеников».
    QSet<QString> pupils, finished;
    // Rounds with at least one mark, not the marks themselves: a round with three marks adds 1.
    int marked = 0;
    for (const RoundRow* row : shown) {
        // Sets of keys count a pupil once however many rounds there are: two finished rounds of
        // one pupil add 1 to each set.
        pupils.insert(row->pupilKey);
        if (row->round.finished)
            finished.insert(row->pupilKey);
        marked += row->marks.isEmpty() ? 0 : 1;
    }
    // With 4 of 9 rounds shown this reads «4 из 9»; with all 9 shown, just «9».
    const QString rounds =
        int(shown.size()) == all ? QString::number(all) : QStringLiteral("%1 из %2").arg(shown.size()).arg(all);
    QString text =
        QStringLiteral("Учеников: %1, раундов: %2, закончили: %3").arg(pupils.size()).arg(rounds).arg(finished.size());
    const bool seen = access == fd::platform::FolderAccess::Writable || access == fd::platform::FolderAccess::ReadOnly;
    // Tests the folder's total and not the rounds shown: filters that hide all 9 rounds still give
    // «0 из 9», not the message about an empty folder. Unreadable files also keep the figures,
    // because their count is appended below.
    if (all == 0 && unreadable == 0)
        text = seen ? QStringLiteral("В папке пока нет результатов: раунд появится здесь, как только ученик его "
                                     "закончит.")
                    : QString(); // the note below says why
    if (marked)
        text += QStringLiteral(" · <span style='color:#a02010'>не сходится: %1</span>").arg(marked);
    if (unreadable)
        text += QStringLiteral(" · <span style='color:#a02010'>не прочитано файлов: %1</span>").arg(unreadable);
    summary_->setText(text);
    // The label's text may hold span tags, so the spoken name is made from its plain form.
    summary_->setAccessibleName(QTextDocumentFragment::fromHtml(text).toPlainText());
    summary_->setVisible(!text.isEmpty());
}

void FolderSummary::showFolderNote(const QString& folder, fd::platform::FolderAccess access)
{
    const QString shown = QDir::toNativeSeparators(folder);
    QString note;
    // A writable folder leaves the note empty, which clears and hides a warning left from an
    // earlier call.
    switch (access) {
    case fd::platform::FolderAccess::Writable: break;
    case fd::platform::FolderAccess::Missing:
        // Words a screen reader reads as written: no arrows, no «с» for seconds.
        note = QStringLiteral("Папки «%1» с этого компьютера не видно: пока её нет, раунды учеников остаются на их "
                              "компьютерах. Создайте её, и окно покажет её раунды, или откройте другую: «Открыть "
                              "папку…» в меню «Файл».")
                   .arg(shown);
        break;
    case fd::platform::FolderAccess::NotAFolder:
        note = QStringLiteral("«%1» — файл, а не папка: откройте папку с результатами учеников, «Открыть папку…» "
                              "в меню «Файл».")
                   .arg(shown);
        break;
    case fd::platform::FolderAccess::ReadOnly:
        note = QStringLiteral("В папку «%1» с этого компьютера записать нельзя. Если ученики сдают в неё раунды, "
                              "проверьте, что им запись разрешена, иначе раунды останутся на их компьютерах.")
                   .arg(shown);
        break;
    }
    folderNote_->setText(note);
    folderNote_->setAccessibleName(note);
    folderNote_->setVisible(!note.isEmpty());
}

// Taken from the label even while it is hidden, so it matches the last showFigures() call, without
// the colours; empty before the first.
QString FolderSummary::figures() const { return QTextDocumentFragment::fromHtml(summary_->text()).toPlainText(); }

} // namespace fd::results
