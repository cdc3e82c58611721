// Where a lesson writes results: the dialog that asks who is working, the
// window that says so, and the rounds the drill in it leaves in the folder.
#include "window_fixture.h"

#include "pupil_dialog.h"
#include "pupil_rounds.h"
#include "round.h"
#include "screen_reader.h"
#include "settings.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGui/private/qguiapplication_p.h>

#include <map>
#include <memory>
#include <variant>

using fd::app::Announcer;
using fd::app::LessonWindow;
using fd::app::PupilDialog;
using namespace fd::test;

namespace {

// Every control's place in the window.
std::map<QString, QRect> places(const QWidget& window)
{
    // Keyed by object name, with positions mapped to the window, so a control also counts as moved
    // when only its container moves. Unnamed widgets are left out, and of two with one name the
    // last found is kept. Two such maps compare equal only if names, positions and sizes all
    // agree.
    std::map<QString, QRect> out;
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            out[w->objectName()] = QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    return out;
}

// Typed as a keyboard types: one key event a character, Cyrillic too.
void type(QWidget* field, const QString& text)
{
    // The field takes its text from the event, so the key code can stay unknown. A character
    // outside the basic plane would arrive as two events, one for each half of its surrogate pair;
    // the texts typed in these tests have none.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent() delivers before it returns, which is why the events may live on the stack; a
        // posted event would have to be allocated and handed over to Qt.
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

fd::round::Who who()
{
    // Filled by position, so the values must follow the order of the fields in Who. The pupil's
    // name is compared again after a round has been read back from its file.
    return {"0.1.0", "Правильные и неправильные дроби", "builtin:fractions", 10, "Иванов Пётр", "5 Б", "PC-12"};
}

} // namespace

class PupilRoundsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LessonWindow> form;
    // Shared by the windows of all tests and not set back between them. Each window is given it in
    // init() and is gone after cleanup(), while the clock still lives.
    ManualClock clock;

    // Searched under the drill panel and not the whole window, so a phrase announced elsewhere is
    // not taken for the drill's. The search runs anew on each call because init() replaces the
    // window.
    Announcer* drillAnnouncer() const { return form->drillPanel().findChild<Announcer*>(); }
    // Sent to the window itself, whichever button has the focus.
    void key(Qt::Key k) { QTest::keyClick(form.get(), k); }

private slots:
    void initTestCase()
    {
        // Has to come before the first init(), which clears the pupil's settings.
        QStandardPaths::setTestModeEnabled(true); // the class remembered in a test's own settings
        fd::app::prepareApplication(*qApp);
    }
    void init()
    {
        // Runs before every test and every data row, so a class remembered by one cannot appear in
        // the next.
        fd::platform::settings::open(fd::platform::settings::Store::Pupil).clear();
        form = std::make_unique<LessonWindow>(clock.clock());
    }
    void cleanup() { form.reset(); }

    void dialogRefusesWhatIsNoName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("schoolClass");
        QTest::addColumn<QString>("mistake");
        QTest::newRow("no name") << "  "
                                 << "5 Б"
                                 << "Впишите фамилию и имя.";
        // This row and the one with 60 characters stand on either side of the limit: 60 is
        // accepted, 61 refused.
        QTest::newRow("61 characters") << QString(61, QChar(u'я')) << "5 Б"
                                       << "Фамилия и имя — не длиннее 60 знаков.";
        QTest::newRow("a tab") << "Иванов\tПётр"
                               << "5 Б"
                               << "В фамилии и имени могут быть только буквы, цифры, пробелы и знаки препинания.";
        QTest::newRow("no class") << "Иванов Пётр"
                                  << ""
                                  << "Впишите класс, например: 5 Б.";
        QTest::newRow("long class") << "Иванов Пётр" << QString(61, QChar(u'5')) << "Класс — не длиннее 60 знаков.";
        QTest::newRow("60 characters") << QString(60, QChar(u'я')) << "5 Б"
                                       << "";
        // 30 letters and 30 emoji are 60 characters but 90 UTF-16 units, as each emoji takes two.
        // A limit measured with QString::size() would wrongly refuse this name.
        QTest::newRow("emoji counts one") << QString(30, QChar(u'я')) + QString::fromUtf8("😀").repeated(30) << "5 Б"
                                          << "";
    }
    // Said in the dialog and to screen readers; the dialog stays until mended.
    void dialogRefusesWhatIsNoName()
    {
        QFETCH(QString, name);
        QFETCH(QString, schoolClass);
        QFETCH(QString, mistake);
        PupilDialog dialog;
        dialog.show();
        dialog.nameField()->setText(name);
        dialog.classField()->setText(schoolClass);
        QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
        QCOMPARE(dialog.mistake(), mistake);
        // A dialog nobody has accepted has the result Rejected, so this one comparison covers both
        // refused and accepted rows.
        QCOMPARE(dialog.result() == QDialog::Accepted, mistake.isEmpty());
        if (!mistake.isEmpty()) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.findChild<Announcer*>()->lastPhrase(), mistake);
        }
    }

    // Typed from the keyboard, Enter starts; the class is remembered, the name is not.
    void enterStartsAndTheClassIsRemembered()
    {
        {
            // The inner block destroys this dialog before the next is made, so the class found
            // there can have come only from the settings.
            PupilDialog dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(dialog.nameField()->accessibleName(), QStringLiteral("фамилия и имя"));
            QCOMPARE(dialog.classField()->accessibleName(), QStringLiteral("класс"));
            QCOMPARE(dialog.startButton()->accessibleName(), QStringLiteral("начать"));
            QCOMPARE(QApplication::focusWidget(), dialog.nameField());
            // The spaces around the name are typed on purpose: pupil() is expected to return it
            // without them.
            type(dialog.nameField(), QStringLiteral("  Сидорова Анна "));
            QTest::keyClick(dialog.nameField(), Qt::Key_Tab);
            type(dialog.classField(), QStringLiteral("6 А"));
            QTest::keyClick(dialog.classField(), Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.pupil(), QStringLiteral("Сидорова Анна"));
            QCOMPARE(dialog.schoolClass(), QStringLiteral("6 А"));
        }
        // Never shown, so the remembered class must already be filled in by the constructor.
        PupilDialog next;
        QCOMPARE(next.nameField()->text(), QString());
        QCOMPARE(next.classField()->text(), QStringLiteral("6 А"));
    }

    // The title and the first words say who works; no control moves.
    void theWindowSaysWhoIsWorking()
    {
        const auto before = places(*form);
        // Set before the window is shown, so that the first phrase announced can already include
        // the pupil.
        form->setPupil(QStringLiteral("Иванов Пётр"), QStringLiteral("5 Б"));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->windowTitle(), QStringLiteral("ОБЫКНОВЕННЫЕ ДРОБИ — Иванов Пётр, 5 Б"));
        // The first phrase may come only after the event loop has run, so the check retries before
        // the text is looked at.
        QTRY_VERIFY(!drillAnnouncer()->lastPhrase().isEmpty());
        QVERIFY2(
            drillAnnouncer()->lastPhrase().startsWith(QStringLiteral("Работает Иванов Пётр, класс 5 Б. Задание 1")),
            qPrintable(drillAnnouncer()->lastPhrase()));
        QCOMPARE(places(*form), before);
    }

    // The line fits between the task's frame and the answer box, and is heard.
    void theCalmLineMovesNothing()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Taken after show(), unlike in the test above, so only showKeptHere() lies between the
        // two readings.
        const auto before = places(*form);
        form->showKeptHere();
        QCOMPARE(places(*form), before);
        const QString line = QStringLiteral("Результат сохранён на этом компьютере и будет передан учителю позже.");
        // The label is looked for by its text and must be visible; it stays null if there is none,
        // and the QVERIFY below then stops the test before it is dereferenced.
        QLabel* shown = nullptr;
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->text() == line && l->isVisible())
                shown = l;
        QVERIFY(shown);
        // Text wider than its label would be cut off, though the label itself would still be in
        // the right place.
        QVERIFY(shown->fontMetrics().horizontalAdvance(line) <= shown->width());
        for (const char* name : {"Shp_z", "GB1"}) {
            const QWidget* c = control(*form, name);
            // geometry() is given in the parent's coordinates, so this comparison relies on the
            // line, the frame and the answer box having the same parent.
            QVERIFY2(!shown->geometry().intersects(c->geometry()), name);
        }
        QCOMPARE(drillAnnouncer()->lastPhrase(), line);
    }

    // One wrong answer, then the window closes: the file is there, unfinished, with 1 error;
    // the round after «повторить» is a file of its own.
    void roundsReachTheFolder()
    {
        QTemporaryDir folder, home;
        {
            // Lives only in the inner block: the files are read after it has been destroyed.
            fd::app::PupilRounds rounds(folder.path(), home.path());
            // Attached before the first key, so that the round holds every answer.
            rounds.attach(*form, who());
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            for (int task = 1; task <= 10; ++task) {
                const fd::drill::Task& t = form->drillPanel().drill().task();
                // Picks the option after the right one, wrapping round: with four options, answer
                // 2 gives key 3 and answer 4 gives key 1. It can never be the right one while
                // there are at least two options. The task stays current after a wrong answer, so
                // `t` still serves for the right key below.
                if (task == 3)
                    key(Qt::Key(Qt::Key_1 + t.answer % t.optionCount()));
                key(Qt::Key(Qt::Key_0 + t.answer));
                key(Qt::Key_Return);
            }
            // The file is not certain to be there as soon as the last answer is given; counting
            // files without waiting could find none.
            QVERIFY(rounds.delivery().waitUntilDone(std::chrono::seconds(10)));
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
            form->findChild<QPushButton*>(QStringLiteral("Btn_2"))->click(); // «повторить»
            // For the built-in first task 1 is wrong and 2 is right, hence the one error and the
            // single task expected of the second round. Return is not pressed, so no further task
            // is begun.
            key(Qt::Key_1);
            key(Qt::Key_2);
            form->close();
        } // the round under way ends with the window
        // Nothing waits for delivery after close(): the second file must be in place by the time
        // `rounds` is gone.
        const QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 2);
        std::vector<fd::round::Round> read;
        for (const QString& name : files) {
            QFile f(QDir(folder.path()).filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const auto r = fd::round::fromJson(f.readAll());
            // fromJson() returns a variant that holds a Round only on success; std::get would
            // throw on the other alternative.
            QVERIFY(std::holds_alternative<fd::round::Round>(r));
            read.push_back(std::get<fd::round::Round>(r));
        }
        // Puts the finished round first, since true is greater than false, so the checks below do
        // not depend on how the files are named.
        std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.finished > b.finished; });
        QVERIFY(read[0].finished);
        QCOMPARE(read[0].wrong, 1);
        // The error in task 3 does not lower this: the right answer given on the second try still
        // counts, and only firstTry records the slip.
        QCOMPARE(read[0].right, 10);
        QCOMPARE(read[0].tasks.size(), std::size_t(10));
        // Index 2 is task 3, the one answered wrongly first.
        QVERIFY(!read[0].tasks[2].firstTry);
        QCOMPARE(read[0].pupil, std::string("Иванов Пётр"));
        QVERIFY(!read[1].finished);
        QCOMPARE(read[1].wrong, 1);
        QCOMPARE(read[1].tasks.size(), std::size_t(1));
    }

    // Where the folder cannot take the round, it waits here and the window says so.
    void aRoundThatWaitsHereIsToldInTheWindow()
    {
        QTemporaryDir top, home;
        // Only the parent directory exists; this one is never created, so the results folder is
        // missing throughout the test.
        const QString gone = top.filePath(QStringLiteral("нет такой папки"));
        fd::app::PupilRounds rounds(gone, home.path());
        rounds.attach(*form, who());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        for (int task = 1; task <= 10; ++task) {
            key(Qt::Key(Qt::Key_0 + form->drillPanel().drill().task().answer));
            key(Qt::Key_Return);
        }
        const QString line = QStringLiteral("Результат сохранён на этом компьютере и будет передан учителю позже.");
        // The window learns that the folder failed some time after the last answer, so the phrase
        // is retried and not compared at once.
        QTRY_COMPARE(drillAnnouncer()->lastPhrase(), line);
        // The waiting round is kept in "outbox" under the second directory given to PupilRounds;
        // exactly one file means that it was stored once.
        QCOMPARE(QDir(home.filePath(QStringLiteral("outbox"))).entryList({QStringLiteral("*.json")}).size(), 1);
    }

    // The session's end writes the round under way, as the window closing does.
    void theSessionsEndWritesTheRoundUnderWay()
    {
        QTemporaryDir folder, home;
        fd::app::PupilRounds rounds(folder.path(), home.path());
        rounds.attach(*form, who());
        form->show();
        // One wrong answer is enough to put a round under way, and it accounts for the single
        // error expected below.
        key(Qt::Key_1);
        // As the session manager asks when the pupil logs off: Qt's own commitData(), which
        // emits commitDataRequest with the application's session manager.
        QVERIFY(QGuiApplicationPrivate::instance()->session_manager);
        QGuiApplicationPrivate::instance()->commitData();
        // The window is still open and `rounds` still alive here, so the file can only have been
        // caused by the commit request.
        QVERIFY(rounds.delivery().waitUntilDone(std::chrono::seconds(10)));
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile f(QDir(folder.path()).filePath(files[0]));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto r = fd::round::fromJson(f.readAll());
        QVERIFY(std::holds_alternative<fd::round::Round>(r));
        QVERIFY(!std::get<fd::round::Round>(r).finished);
        QCOMPARE(std::get<fd::round::Round>(r).wrong, 1);
    }

    // The arguments are the folder from the options, the lesson's file and the folder named in the
    // lesson, in that order of precedence for the first and last.
    void theFolderIsTheOptionsElseTheLessonsBesideIt()
    {
        const QString lessonFile = QStringLiteral("/srv/уроки/дроби.toml");
        QCOMPARE(fd::app::resultsFolderOf({}, lessonFile, "результаты"), QStringLiteral("/srv/уроки/результаты"));
        // A relative folder starts from the lesson's directory and the dots are resolved:
        // /srv/уроки with ../итоги/5 Б becomes /srv/итоги/5 Б. An absolute one, as in the next
        // check, is taken as it is.
        QCOMPARE(fd::app::resultsFolderOf({}, lessonFile, "../итоги/5 Б"), QStringLiteral("/srv/итоги/5 Б"));
        QCOMPARE(fd::app::resultsFolderOf({}, lessonFile, "/mnt/класс"), QStringLiteral("/mnt/класс"));
        QCOMPARE(fd::app::resultsFolderOf(QStringLiteral("/tmp/x"), lessonFile, "результаты"),
                 QStringLiteral("/tmp/x"));
        QCOMPARE(fd::app::resultsFolderOf(QStringLiteral("/tmp/x"), {}, ""), QStringLiteral("/tmp/x"));
        QCOMPARE(fd::app::resultsFolderOf({}, lessonFile, ""), QString());
        QCOMPARE(fd::app::resultsFolderOf({}, {}, ""), QString());
    }
};

QTEST_MAIN(PupilRoundsTest)
#include "test_pupil_rounds.moc"
