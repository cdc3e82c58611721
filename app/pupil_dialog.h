#pragma once
// Before the lesson window, where the rounds are written for the teacher: who
// is working. «Фамилия и имя» and «Класс», and «Начать» (Enter). The class is
// remembered on this computer, the name is not: school computers are shared.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fd::app {

class Announcer;

// What is wrong with what was typed, in plain Russian, or empty: each field
// filled in, at most MaxPupilField characters, no tabs or other control
// characters. Both are taken trimmed.
QString pupilMistake(const QString& name, const QString& schoolClass);
inline constexpr int MaxPupilField = 60;

class PupilDialog : public QDialog {
    Q_OBJECT
public:
    explicit PupilDialog(QWidget* parent = nullptr);

    QString pupil() const;       // trimmed
    QString schoolClass() const; // trimmed

    QLineEdit* nameField() const { return name_; }
    QLineEdit* classField() const { return class_; }
    QPushButton* startButton() const { return start_; }
    QString mistake() const; // what the dialog says is wrong now; empty while nothing is

    // Shown, and answered: true with a name and a class, false if closed.
    static bool ask(QString& pupil, QString& schoolClass);

    void accept() override;

private:
    QLineEdit* name_ = nullptr;
    QLineEdit* class_ = nullptr;
    QPushButton* start_ = nullptr;
    QLabel* mistake_ = nullptr;
    Announcer* announcer_ = nullptr;
};

} // namespace fd::app
