/*
 * Asks who is working and closes as accepted only with a usable name and class. The button, and
 * Enter through it, lead to the overridden accept, which puts both fields through pupilMistake: a
 * message is shown and spoken and keeps the dialog open, while an empty result stores the class in
 * the pupil settings and closes it. The constructor reads the same settings key back, so the class
 * is filled in next time. The static ask runs all this modally and hands out the trimmed texts.
 */
#include "pupil_dialog.h"

#include "look.h"
#include "screen_reader.h"
#include "settings.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace fd::app {
namespace {

QSettings pupilSettings() { return platform::settings::open(platform::settings::Store::Pupil); }
constexpr auto ClassKey = platform::settings::key::PupilClass;

bool hasControl(const QString& s)
{
    // Format characters are refused too, so a zero-width space pasted in with the text is a
    // mistake though nothing of it is seen. The line and paragraph separators have Unicode
    // categories of their own, hence are named singly.
    return std::any_of(s.begin(), s.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// Characters as a pupil counts them, an emoji as one.
qsizetype characters(const QString& s) { return s.toUcs4().size(); }

// What is amiss with one field, trimmed: left empty, too long (`tooLong` is
// given the most characters), or holding a control character.
QString fieldMistake(const QString& s, const QString& empty, const QString& tooLong, const QString& control)
{
    if (s.isEmpty())
        return empty;
    // Exactly 60 characters pass and 61 do not; 60 emoji of two UTF-16 units each, 120 units long,
    // pass this check as well.
    if (characters(s) > MaxPupilField)
        return tooLong.arg(MaxPupilField);
    if (hasControl(s))
        return control;
    return {};
}

} // namespace

QString pupilMistake(const QString& name, const QString& schoolClass)
{
    const QString n =
        fieldMistake(name.trimmed(), QStringLiteral("Впишите фамилию и имя."),
                     QStringLiteral("Фамилия и имя — не длиннее %1 знаков."),
                     QStringLiteral("В фамилии и имени могут быть только буквы, цифры, пробелы и знаки препинания."));
    if (!n.isEmpty())
        return n;
    return fieldMistake(
        schoolClass.trimmed(), QStringLiteral("Впишите класс, например: 5 Б."),
        QStringLiteral("Класс — не длиннее %1 знаков."),
        QStringLiteral("В названии класса могут быть только буквы, цифры, пробелы и знаки препинания."));
}

PupilDialog::PupilDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ОБЫКНОВЕННЫЕ ДРОБИ"));
    setFont(lessonFont(Face::Sans, 16));
    auto* intro = new QLabel(QStringLiteral("Результат урока получит учитель.\nКто выполняет задания?"), this);
    intro->setWordWrap(true);

    name_ = new QLineEdit(this);
    name_->setAccessibleName(QStringLiteral("фамилия и имя"));
    class_ = new QLineEdit(this);
    class_->setAccessibleName(QStringLiteral("класс"));
    class_->setText(pupilSettings().value(ClassKey).toString().left(MaxPupilField));
    // Room for the longest name the field takes, yet never a window wider than a small screen.
    name_->setMinimumWidth(fontMetrics().averageCharWidth() * 32);

    start_ = new QPushButton(QStringLiteral("Начать"), this);
    start_->setAccessibleName(QStringLiteral("начать"));
    start_->setDefault(true); // Enter in either field starts
    connect(start_, &QPushButton::clicked, this, &QDialog::accept);

    mistake_ = new QLabel(this);
    mistake_->setWordWrap(true);
    QPalette red = mistake_->palette();
    red.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    mistake_->setPalette(red);
    mistake_->hide();
    announcer_ = new Announcer(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Фамилия и имя:"), name_);
    form->addRow(QStringLiteral("Класс:"), class_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(mistake_);
    layout->addWidget(start_, 0, Qt::AlignRight);
    // The window keeps to its size hint: it grows when the hidden mistake label appears, and the
    // pupil cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    name_->setFocus();
}

QString PupilDialog::pupil() const { return name_->text().trimmed(); }
QString PupilDialog::schoolClass() const { return class_->text().trimmed(); }
// isHidden, not isVisible: it tells whether the label itself was hidden, so the answer holds even
// while the dialog is not on screen.
QString PupilDialog::mistake() const { return mistake_->isHidden() ? QString() : mistake_->text(); }

void PupilDialog::accept()
{
    const QString why = pupilMistake(name_->text(), class_->text());
    if (!why.isEmpty()) {
        mistake_->setText(why);
        mistake_->show();
        // Told to screen readers as well as shown, and the field to mend has the focus.
        QLineEdit* field = pupilMistake(name_->text(), QStringLiteral("к")).isEmpty() ? class_ : name_;
        // The class "к" put in for the second check passes by itself, so an empty result clears
        // the name and leaves the class at fault. With both fields empty the name gets the focus,
        // as the message is about the name first.
        field->setFocus();
        field->selectAll();
        announcer_->say(why);
        return;
    }
    pupilSettings().setValue(ClassKey, schoolClass());
    QDialog::accept();
}

// On false both arguments keep what they held.
bool PupilDialog::ask(QString& pupil, QString& schoolClass)
{
    PupilDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    pupil = dialog.pupil();
    schoolClass = dialog.schoolClass();
    return true;
}

} // namespace fd::app
