// The editor's window: unsaved changes marked and asked about, problems that
// lead to their fields, saves that fail without losing anything, files that
// are not lessons, a file changed by another program, trying the lesson, and
// the names a screen reader hears.
#include "draft_copy.h"
#include "editor_window.h"
#include "form_page.h"
#include "lesson_window.h"
#include "look.h"
#include "page_preview.h"
#include "pages.h"
#include "screen_reader.h"
#include "child_process.h"
#include "small_disk.h"
#include "spoken_lesson.h"
#include "task_list.h"
#include "writer.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <optional>

using namespace fd;
using editor::Field;

namespace {

// Answers the next message box with the button whose text holds `button`;
// what the box said goes to `said`, the button Enter would press to `byEnter`.
void answerBox(const QString& button, QString* said = nullptr, QString* byEnter = nullptr)
{
    // The box runs its own event loop inside the call that opens it, so nothing after that call
    // could answer it. Call this first: the timer then ticks inside the box's loop. It waits until
    // some message box comes, so call it where one is due.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The pointers are copied, not what they point to, so the caller's strings have to live until
    // the box is answered.
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the click, since the click may open another box whose loop would let this
        // timer fire again. It is deleted later because its own signal is still being handled.
        timer->stop();
        timer->deleteLater();
        // Read before the click, after which the box may be gone.
        if (said)
            *said = box->text() + QLatin1Char('\n') + box->informativeText();
        if (byEnter && box->defaultButton())
            *byEnter = box->defaultButton()->text().remove(QLatin1Char('&'));
        // The first button that matches is pressed, ampersands left out and case respected. A null
        // QString is part of any text, so passing one presses the first button, which does where
        // the box has only to be dismissed.
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(QLatin1Char('&')).contains(button)) {
                b->click();
                return;
            }
        // No button matches: the box is closed all the same, so the test fails in its checks and
        // does not hang.
        box->reject();
    });
    timer->start();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed check here ends this helper but not the test that called it, which is marked as failed
// and goes on. The file is closed on return, so whoever reads it next finds all the bytes.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// One task with two options, the second of them right. Several tests compare the file with these
// exact bytes to see that nothing was written.
const QByteArray Lesson = "topic = \"Дроби\"\n\n[[task]]\nquestion = \"Какой является дробь {12/7}?\"\n"
                          "options = [\"правильной\", \"неправильной\"]\nanswer = 2\n";

// Typing, as a keyboard does it: any letter, Cyrillic too.
void type(QWidget* widget, const QString& text)
{
    // Each letter goes as a key event with its text, for most have no Qt key code. The widget gets
    // them one by one, so merging into one undo step is tried as well.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

template <class T>
T* child(QWidget& w, const char* name)
{
    // Gives null when no child has that object name, so renaming a widget in the editor breaks the
    // tests that look for it here.
    return w.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// A lesson file in a folder of its own, opened in an editor not yet shown.
struct OpenedLesson {
    explicit OpenedLesson(const QByteArray& bytes = Lesson)
    {
        writeAll(path, bytes);
        window.openFile(path);
    }
    // The order of the members matters. The path is made from the folder, so the folder comes
    // first; the window comes last, so it is destroyed before the folder and its file are removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("урок.toml"));
    editor::EditorWindow window;
};

// The tests share what belongs to the whole process: keyboard focus, the clipboard, the settings
// path and the folder of recovery copies. Those that leave edits behind mostly mark the history
// clean at the end, and those that plant a recovery copy drop it.
class EditorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void unsavedChangesAreMarkedAndAskedAbout_data();
    void unsavedChangesAreMarkedAndAskedAbout();
    void problemLeadsToItsField();
    void resultsFolderIsTypedOrPicked();
    void resultsFolderFieldSaysWhatThisComputerSees_data();
    void resultsFolderFieldSaysWhatThisComputerSees();
    void fractionKeyPutsTheCursorInTheNumerator();
    void failedSaveKeepsTheFileAndTheLesson_data();
    void failedSaveKeepsTheFileAndTheLesson();
    void fileThatIsNotALessonIsLeftAsItIs_data();
    void fileThatIsNotALessonIsLeftAsItIs();
    void changeOnDiskIsAskedAbout();
    void commentsInsideTheLessonAreDroppedOnlyWhenAgreed();
    void tryingTheLesson();
    void everyControlHasARussianName();
    void altKeysShownTogetherAreUnique_data();
    void altKeysShownTogetherAreUnique();
    // QTest runs this before the first test, wherever it is declared.
    void initTestCase();
    void questionWrapsAndTakesNoLineBreak();
    void pageIsDrawnWholeAtThePanesScale_data();
    void pageIsDrawnWholeAtThePanesScale();
    void taskListFollowsTheLesson();
    void layoutAndFolderAreRemembered();
    void draftLeftUnsavedIsOfferedAtTheNextStart_data();
    void draftLeftUnsavedIsOfferedAtTheNextStart();
    void copyThatIsNoDraftIsNotOffered_data();
    void copyThatIsNoDraftIsNotOffered();
    void savingOrNotSavingDropsTheDraft_data();
    void savingOrNotSavingDropsTheDraft();
    void triedAndSavedLessonSayTheSame_data();
    void triedAndSavedLessonSayTheSame();
};

void EditorWindowTest::unsavedChangesAreMarkedAndAskedAbout_data()
{
    QTest::addColumn<QString>("button");
    // Whether close() succeeds, and in the next column whether the edit reaches the file. The
    // match minds case, so «Сохранить» does not press «Не сохранять».
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel") << "Отмена" << false << false;
    QTest::newRow("discard") << "Не сохранять" << true << false;
    QTest::newRow("save") << "Сохранить" << true << true;
}

void EditorWindowTest::unsavedChangesAreMarkedAndAskedAbout()
{
    QFETCH(QString, button);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    OpenedLesson opened;
    const QString& path = opened.path;
    editor::EditorWindow& w = opened.window;
    w.show();
    // Key events and focus need an active window, so the tests that type wait for it first.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The [*] is Qt's own mark for the place of the modified sign, and windowTitle() gives it back
    // as it was set.
    QCOMPARE(w.windowTitle(), QStringLiteral("Редактор урока — урок.toml[*]"));
    QVERIFY(!w.isWindowModified());
    auto* question = child<QPlainTextEdit>(w, "question");
    question->setFocus();
    question->moveCursor(QTextCursor::End);
    type(question, QStringLiteral(" Да"));
    QVERIFY(w.isWindowModified());
    QString said;
    // Set before close(), which opens the box and returns once it is answered.
    answerBox(button, &said);
    QCOMPARE(w.close(), closes);
    QVERIFY(said.startsWith(QStringLiteral("Сохранить изменения?")));
    // The edit must be in the file after saving, and in neither of the other rows.
    QCOMPARE(readAll(path).contains("{12/7}? Да"), saved);
    // Undone back to the file, nothing is left to ask about.
    if (!closes) {
        // The box had the focus, so the window has to become active again before it can take a
        // shortcut.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The three typed characters are one step, so a single Ctrl+Z gets back to the file's
        // text.
        QTest::keyClick(question, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!w.isWindowModified());
        // Nothing is set to answer a box this time, so a question asked here would leave the test
        // hanging.
        QVERIFY(w.close());
    }
}

void EditorWindowTest::problemLeadsToItsField()
{
    editor::EditorWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto& m = w.model();
    // A new lesson starts with one blank task of two options. These four texts make it whole, so
    // the one problem below comes from the copy.
    m.setText({-1, Field::Topic}, "Т");
    m.setText({0, Field::Question}, "Первый");
    m.setText({0, Field::Option, 0}, "да");
    m.setText({0, Field::Option, 1}, "нет");
    m.duplicateTask(0);
    m.setText({1, Field::Option, 1}, "дробь {12}");
    // Starting on the first task makes the jump to the second one visible.
    w.selectTask(0);
    auto* problems = child<QListWidget>(w, "problems");
    // Under its task's heading, in the reader's words alone: the task is said once.
    QCOMPARE(problems->count(), 2);
    QCOMPARE(problems->item(0)->text(), QStringLiteral("Задание 2"));
    // The word is matched without its first and last letters, so «Задание» and «задание» are both
    // caught, in any case form.
    QVERIFY(!problems->item(1)->text().contains(QStringLiteral("адани")));
    // The rectangle is in the viewport's coordinates, and the viewport is also what takes the
    // list's mouse clicks.
    const QRect item = problems->visualItemRect(problems->item(1));
    QTest::mouseClick(problems->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(w.currentTask(), 1);
    auto* option = child<QLineEdit>(w, "option2");
    QCOMPARE(QApplication::focusWidget(), option);
    // In «дробь {12}» the closing brace is character 9, so the cursor stands just before it, where
    // the slash is missing.
    QCOMPARE(option->cursorPosition(), 9);
    QVERIFY(option->accessibleDescription().startsWith(QStringLiteral("ошибка: ")));
    // Mended, the problem and the mark go.
    QTest::keyClick(option, Qt::Key_End);
    // This removes the closing brace, and typing «/7}» then makes «дробь {12/7}».
    QTest::keyClick(option, Qt::Key_Backspace);
    type(option, QStringLiteral("/7}"));
    QVERIFY(w.problems().empty());
    QVERIFY(option->accessibleDescription().isEmpty());
    // A page too tall: --check names the task, the list says it under its heading alone.
    m.setText({0, Field::Question}, QString(QStringLiteral("слово ")).repeated(100).toStdString());
    // The second task is mended by now, so the two rows are again one heading and one problem.
    QCOMPARE(problems->count(), 2);
    QCOMPARE(problems->item(0)->text(), QStringLiteral("Задание 1"));
    // The problem's own message does name the task. The list leaves that out, since the heading
    // above has said it.
    QVERIFY(QString::fromStdString(w.problems().front().problem.message).startsWith(QStringLiteral("задание 1 ")));
    QVERIFY2(problems->item(1)->text().startsWith(QStringLiteral("  не помещается в окне")),
             qPrintable(problems->item(1)->text()));
    // A screen reader may read the row without its heading, so the text it hears names the task
    // again.
    QVERIFY(problems->item(1)
                ->data(Qt::AccessibleTextRole)
                .toString()
                .startsWith(QStringLiteral("задание 1: не помещается")));
    // Marked as saved, so that the window ends with nothing unsaved.
    m.history().setClean();
}

void EditorWindowTest::resultsFolderIsTypedOrPicked()
{
    // The key goes in front because in TOML one that follows [[task]] would belong to the task.
    OpenedLesson opened("results_folder = \"итоги\"\n" + Lesson);
    editor::EditorWindow& w = opened.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* field = child<QLineEdit>(w, "resultsFolder");
    QCOMPARE(field->text(), QStringLiteral("итоги"));
    // Typed, it is one step of the lesson's history, and undone the field shows it.
    field->setFocus();
    // With all of it selected, the first space typed replaces the old name and the second follows
    // it.
    field->selectAll();
    type(field, QStringLiteral("  "));
    // The spaces go into the draft as typed; that they name no folder is for the problem list to
    // say.
    QCOMPARE(w.model().draft().resultsFolder, std::string("  "));
    QCOMPARE(w.problems().size(), std::size_t(1));
    QCOMPARE(w.problems().front().spot, (editor::Spot{-1, Field::ResultsFolder}));
    QVERIFY(field->accessibleDescription().contains(QStringLiteral("папка результатов пустая")));
    auto* problems = child<QListWidget>(w, "problems");
    // A problem with task -1 belongs to no task and stands under the lesson's own heading.
    QCOMPARE(problems->item(0)->text(), QStringLiteral("Урок"));
    // The focus is taken elsewhere first, so that goToProblem() is seen to bring it back.
    child<QWidget>(w, "topic")->setFocus();
    w.goToProblem(0);
    QCOMPARE(QApplication::focusWidget(), field);
    // Replacing the name and typing on were one step, so one undo is enough.
    w.model().history().undo();
    QCOMPARE(field->text(), QStringLiteral("итоги"));
    QVERIFY(w.problems().empty());

    // Picked: a folder under the lesson's is written relative to it, one elsewhere as it is.
    QTemporaryDir elsewhere;
    QVERIFY(QDir(opened.dir.path()).mkpath(QStringLiteral("результаты/5 Б")));
    // The folder elsewhere is expected in canonical form, since the temporary folder may lie
    // behind a symbolic link.
    for (const auto& [folder, value] :
         {std::pair(opened.dir.filePath(QStringLiteral("результаты/5 Б")), QStringLiteral("результаты/5 Б")),
          std::pair(elsewhere.path(), QFileInfo(elsewhere.path()).canonicalFilePath())}) {
        // A file dialog is no message box, so answerBox() would wait past it; this timer does the
        // same job for it.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QString startedAt;
        // The folder is copied under its own name because a structured binding cannot be captured
        // directly before C++20. The string can go by reference: click() returns after the dialog
        // has closed, while it is still alive.
        QObject::connect(timer, &QTimer::timeout, [timer, &startedAt, folder = folder] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            // Read before setDirectory() moves the dialog elsewhere.
            startedAt = dialog->directory().absolutePath();
            dialog->setDirectory(folder);
            // QFileDialog keeps accept() protected and QDialog has it public. The function is
            // virtual, so the file dialog's own still runs.
            static_cast<QDialog*>(dialog)->accept(); // as «Выбрать» does
        });
        timer->start();
        child<QPushButton>(w, "chooseResultsFolder")->click();
        // The name in the field, «итоги», has no folder on disk, and the dialog starts beside the
        // lesson.
        QCOMPARE(startedAt, QFileInfo(opened.path).absolutePath());
        QCOMPARE(field->text(), value);
        QCOMPARE(w.model().draft().resultsFolder, value.toStdString());
        QVERIFY(w.problems().empty());
        // One step back to «итоги», so the second folder is picked from the same start as the
        // first.
        w.model().history().undo();
    }
    w.model().history().setClean();
}

void EditorWindowTest::resultsFolderFieldSaysWhatThisComputerSees_data()
{
    QTest::addColumn<QString>("folder"); // as the field has it, under the lesson's folder
    QTest::addColumn<QString>("made");   // what stands there: "", "folder", "file", "read-only"
    QTest::addColumn<QString>("said");   // a part of the note; empty: none shown
    QTest::newRow("not there") << "итоги/5 Б" << "" << "с этого компьютера не видно. Создайте её до урока";
    QTest::newRow("a file in its place") << "итоги" << "file" << "— файл, а не папка";
    // Needs a folder that refuses writing even to root, which the test gets from a read-only mount
    // where it can.
    QTest::newRow("cannot be written") << "итоги" << "read-only" << "с этого компьютера записать нельзя";
    QTest::newRow("there") << "итоги" << "folder" << "";
    QTest::newRow("no folder named") << "" << "" << "";
}

void EditorWindowTest::resultsFolderFieldSaysWhatThisComputerSees()
{
    QFETCH(QString, folder);
    QFETCH(QString, made);
    QFETCH(QString, said);
    // A row without a folder leaves the key out of the file altogether.
    OpenedLesson opened(folder.isEmpty() ? Lesson : "results_folder = \"" + folder.toUtf8() + "\"\n" + Lesson);
    const QString path = opened.dir.filePath(folder);
    bool mounted = false;
    // Declared after the lesson, so it runs before the temporary folder is removed: a mounted
    // folder could not be deleted. The flag is read by reference, as the mount comes later.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            fd::test::succeeds({QStringLiteral("umount"), path});
    });
    if (made == QLatin1String("folder") || made == QLatin1String("read-only"))
        QVERIFY(QDir().mkpath(path));
    if (made == QLatin1String("file"))
        writeAll(path, "не папка");
    if (made == QLatin1String("read-only")) {
        // A read-only disk holds for root too; without one, rights, which root passes by.
        mounted = fd::test::succeeds({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                       QStringLiteral("ro,size=16k"), QStringLiteral("tmpfs"), path});
        // Owner rights to read and enter but not to write, used when no disk could be mounted.
        if (!mounted)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        // Write access in spite of those rights means that the test runs as root, and the row
        // could prove nothing.
        if (!mounted && ::access(QFile::encodeName(path).constData(), W_OK) == 0)
            QSKIP("as root, with no tmpfs to mount, a folder without write rights is written all the same; not tried");
    }
    editor::EditorWindow& w = opened.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* note = child<QLabel>(w, "resultsFolderNote");
    auto* field = child<QLineEdit>(w, "resultsFolder");
    QVERIFY(note && field);
    if (said.isEmpty()) {
        // That nothing is shown means something only after the field has had time to look. A
        // retrying check would pass at once, before the note could appear.
        QTest::qWait(600); // past the pause the field waits for
        QVERIFY2(note->isHidden(), qPrintable(note->text()));
        QVERIFY(!field->accessibleDescription().contains(QStringLiteral("компьютер")));
        return;
    }
    // The note comes after a pause, so this one retries until it is there.
    QTRY_VERIFY2(note->isVisible(), "no note under the field");
    QVERIFY2(note->text().contains(said), qPrintable(note->text()));
    // The field has a path relative to the lesson; the note must give the full one, in the
    // system's own spelling, so the teacher sees which folder is meant.
    QVERIFY2(note->text().contains(QDir::toNativeSeparators(path)), qPrintable(note->text()));
    QVERIFY2(note->text().contains(QStringLiteral("раунды")), qPrintable(note->text()));
    QVERIFY(field->accessibleDescription().contains(note->text())); // heard at the field, too
    QVERIFY(w.problems().empty()); // a warning, not a problem: the lesson saves and opens
    // Once the folder is as the rounds need it, the note goes.
    if (made == QLatin1String("read-only")) {
        if (mounted)
            QVERIFY(fd::test::succeeds({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,rw"), path}));
        else
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    } else {
        // A file in the folder's place has to go first, as mkpath() cannot make a folder there.
        // Where there is none, the call does nothing.
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path));
    }
    child<QWidget>(w, "topic")->setFocus();
    type(child<QWidget>(w, "topic"), QStringLiteral("!")); // any edit asks again
    QTRY_VERIFY(note->isHidden());
    w.model().history().setClean();
}

void EditorWindowTest::fractionKeyPutsTheCursorInTheNumerator()
{
    editor::EditorWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* question = child<QPlainTextEdit>(w, "question");
    question->setFocus();
    type(question, QStringLiteral("Дробь "));
    // Ctrl+D puts in an empty fraction with the cursor before its slash. So «12» goes on top,
    // Right steps over the slash, «7» goes below, and End leaves the closing brace behind.
    QTest::keyClick(question, Qt::Key_D, Qt::ControlModifier);
    type(question, QStringLiteral("12"));
    QTest::keyClick(question, Qt::Key_Right);
    type(question, QStringLiteral("7"));
    QTest::keyClick(question, Qt::Key_End);
    // Ctrl+Shift+Space types a no-break space, which the comparison below expects between the
    // fraction and «и».
    QTest::keyClick(question, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    type(question, QStringLiteral("и"));
    QCOMPARE(QString::fromStdString(w.model().draft().tasks[0].question), QStringLiteral("Дробь {12/7}\u00A0и"));
    // The insertion is an edit like any other.
    QTest::keyClick(question, Qt::Key_Z, Qt::ControlModifier);
    // Typing, the fraction and the no-break space were all in one field without a break, so one
    // Ctrl+Z empties it.
    QCOMPARE(w.model().draft().tasks[0].question, std::string());
    w.model().history().setClean();
}

void EditorWindowTest::failedSaveKeepsTheFileAndTheLesson_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("folder that vanishes") << "vanish";
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("full disk") << "full";
}

void EditorWindowTest::failedSaveKeepsTheFileAndTheLesson()
{
    QFETCH(QString, how);
    QTemporaryDir top;
    const QString dir = top.filePath(QStringLiteral("урок"));
    QVERIFY(QDir().mkpath(dir));
    // Declared after the top folder, so it is destroyed first, before that folder is removed. It
    // stays empty in the row that needs no mount.
    std::optional<fd::test::SmallDisk> disk;
    if (how != QLatin1String("vanish")) {
        // Mounted over the folder before the lesson is written, as a mount hides what was in the
        // folder.
        disk.emplace(dir);
        if (!disk->mounted)
            QSKIP("this machine does not let the test mount a small tmpfs; not tried");
    }
    const QString path = QDir(dir).filePath(QStringLiteral("урок.toml"));
    writeAll(path, Lesson);
    editor::EditorWindow w;
    w.openFile(path);
    // Long enough that it cannot fit where the disk is full.
    std::string question;
    // «слово » takes 11 bytes in UTF-8, so a thousand of them make 11,000, well over the 4096 left
    // free on the full disk.
    for (int i = 0; i < 1000; ++i)
        question += "слово ";
    w.model().setText({0, Field::SpokenQuestion}, question);
    // A copy from before the failure, to show that a save that fails changes nothing in the
    // lesson.
    const editor::LessonDraft draft = w.model().draft();
    if (how == QLatin1String("vanish")) {
        QVERIFY(QDir(dir).removeRecursively());
    } else if (how == QLatin1String("read-only")) {
        QVERIFY(disk->remount("ro"));
    } else {
        QVERIFY(disk->fill());
        // Room for a small file's name and a page of it, not for the lesson.
        QVERIFY(QFile::resize(disk->filler(), QFileInfo(disk->filler()).size() - 4096));
    }
    QString said;
    // The box comes from inside save(), and any button will do.
    answerBox(QString(), &said);
    QVERIFY(!w.save());
    QVERIFY2(said.contains(QStringLiteral("Урок не сохранён")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("осталось в редакторе")), qPrintable(said));
    QVERIFY(w.model().draft() == draft);
    // The lesson must still count as unsaved, or closing the window would lose it without a
    // question.
    QVERIFY(w.isWindowModified());
    // With the folder gone there is no file to compare. In the other rows the old bytes must be
    // whole, not cut short by the attempt.
    if (how != QLatin1String("vanish"))
        QCOMPARE(readAll(path), Lesson);
    // With room again, the same save succeeds and leaves nothing else behind.
    if (how == QLatin1String("vanish"))
        QVERIFY(QDir().mkpath(dir));
    else if (how == QLatin1String("read-only"))
        QVERIFY(disk->remount("rw"));
    else
        QVERIFY(disk->unfill());
    // The same window saves, with no box to answer: a failed attempt must not leave it unable to
    // try again.
    QVERIFY(w.save());
    QVERIFY(!w.isWindowModified());
    QVERIFY(readAll(path).contains(QByteArray::fromStdString(question)));
    // Hidden files are listed too, so a temporary file left by either attempt would show.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("урок.toml")});
}

void EditorWindowTest::fileThatIsNotALessonIsLeftAsItIs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("words");
    QTest::newRow("bad TOML") << QByteArray("topic = \"Дроби\n[[task]]\n") << "Строка 1";
    // The byte C4 starts a two-byte character in UTF-8, but F0 cannot continue one, so the text
    // fails as UTF-8 before it can be read as TOML.
    QTest::newRow("another encoding") << QByteArray("topic = \"\xc4\xf0\xee\xe1\xe8\"\n") << "UTF-8";
    // Empty bytes tell the test to make a folder under the lesson's name.
    QTest::newRow("a folder") << QByteArray() << "папка";
    // This comes to 1,048,577 bytes, one more than a megabyte.
    QTest::newRow("a megabyte of junk") << QByteArray(1024 * 1024 + 1, '\x01') << "";
}

void EditorWindowTest::fileThatIsNotALessonIsLeftAsItIs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, words);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("урок.toml"));
    if (bytes.isEmpty())
        QVERIFY(QDir().mkpath(path));
    else
        writeAll(path, bytes);
    editor::EditorWindow w;
    QString said;
    // The box opens inside openFile(), so it has to be awaited before that call.
    answerBox(QString(), &said);
    w.openFile(path);
    QVERIFY2(said.contains(QStringLiteral("не открылся как урок")), qPrintable(said));
    QVERIFY2(said.contains(words, Qt::CaseInsensitive), qPrintable(said));
    // With no path kept and a new lesson in the model, a later save has no way to write over the
    // file that was refused.
    QVERIFY(w.filePath().isEmpty());
    QVERIFY(w.model().draft() == editor::newLesson());
    if (!bytes.isEmpty())
        QCOMPARE(readAll(path), bytes);
}

void EditorWindowTest::changeOnDiskIsAskedAbout()
{
    OpenedLesson opened;
    const QString& path = opened.path;
    editor::EditorWindow& w = opened.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Another program changes it while the teacher has unsaved work: a stray
    // Enter keeps that work; kept as in the editor, and a save then asks first.
    w.model().setText({-1, Field::Topic}, "Дроби и доли");
    QByteArray other = Lesson;
    // The change is in the topic alone: the question has «дробь», which does not match.
    other.replace("Дроби", "Другая тема");
    QString said, byEnter;
    // Awaited before the file is written, since the notice may come as soon as events run.
    answerBox(QStringLiteral("Оставить"), &said, &byEnter);
    writeAll(path, other);
    // The editor hears of the change through the event loop, so the test has to let it run and
    // look again.
    QTRY_VERIFY(said.contains(QStringLiteral("изменён другой программой")));
    QCOMPARE(byEnter, QStringLiteral("Оставить как в редакторе"));
    QVERIFY(w.isWindowModified());
    // Keeping the editor's lesson does not settle the file: it still differs from what the editor
    // knew, so the save must ask before replacing it.
    answerBox(QStringLiteral("Отмена"), &said);
    QVERIFY(!w.save());
    QVERIFY(said.contains(QStringLiteral("Заменить")));
    // A cancelled save leaves the other program's text alone.
    QCOMPARE(readAll(path), other);
    // Changed again and opened afresh.
    other.replace("Другая тема", "Третья тема");
    said.clear();
    answerBox(QStringLiteral("Открыть заново"), &said);
    writeAll(path, other);
    // The topic had an unsaved edit, and opening afresh gives it up for the file's text.
    QTRY_COMPARE(w.model().draft().topic, std::string("Третья тема"));
    QVERIFY(!w.isWindowModified());
}

void EditorWindowTest::commentsInsideTheLessonAreDroppedOnlyWhenAgreed()
{
    // Two comment lines at the top form the header, and one stands after the last task. The first
    // two can be written back; the last is what the question is about.
    const QByteArray file = "# Урок 5 «Дроби»\n# для 5 «Б»\n\n" + Lesson + "# в конце\n";
    OpenedLesson opened(file);
    const QString& path = opened.path;
    editor::EditorWindow& w = opened.window;
    w.model().setText({-1, Field::Topic}, "Дроби и доли");
    QString said;
    answerBox(QStringLiteral("Отмена"), &said);
    QVERIFY(!w.save());
    QVERIFY2(said.contains(QStringLiteral("комментарии")), qPrintable(said));
    // Until the teacher agrees, nothing is written at all, not even the new topic.
    QCOMPARE(readAll(path), file);
    answerBox(QStringLiteral("Сохранить без них"));
    QVERIFY(w.save());
    const QByteArray saved = readAll(path);
    QVERIFY(saved.startsWith("# Урок 5 «Дроби»\n# для 5 «Б»\n"));
    QVERIFY(saved.contains("Дроби и доли"));
    QVERIFY(!saved.contains("# в конце"));
    // Asked once: the file has no such comments any more.
    w.model().setText({-1, Field::Topic}, "Доли");
    // No answer is prepared, so a second question would hang here.
    QVERIFY(w.save());
}

void EditorWindowTest::tryingTheLesson()
{
    OpenedLesson opened;
    const QString& path = opened.path;
    editor::EditorWindow& w = opened.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Finds the lesson window on show, if there is one. The cast on the last line gives both
    // returns the same type, which a lambda needs to deduce its own.
    const auto pupil = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<app::LessonWindow*>(top); l && l->isVisible())
                return l;
        return static_cast<app::LessonWindow*>(nullptr);
    };
    // An empty question is a problem, so F5 must open nothing and take the teacher to the list of
    // problems.
    w.model().setText({0, Field::Question}, "");
    QTest::keyClick(&w, Qt::Key_F5);
    QVERIFY(!pupil());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "problems"));
    w.model().history().undo();
    QTest::keyClick(&w, Qt::Key_F5);
    // F5 returns while the lesson is still open, so the test can look at the window and close it
    // itself.
    QVERIFY(pupil());
    QVERIFY(pupil()->isModal());
    QVERIFY(pupil()->close());
    QVERIFY(w.isVisible());
    // Trying the lesson works from the draft and must not touch the file.
    QCOMPARE(readAll(path), Lesson);
}

// The letter after «&» in a text, lower-cased; none where it has no Alt key.
QChar altKeyOf(const QString& text)
{
    // The loop stops one short of the end, so an ampersand in last place gives no key. In «A&&B
    // &Файл» the pair is passed over and the answer is «ф».
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        // A doubled ampersand is a plain one on screen. Both are skipped, or the second would be
        // taken for the start of a key.
        ++i;
    }
    return {};
}

void EditorWindowTest::altKeysShownTogetherAreUnique_data()
{
    // The form shows different controls for a task and for a block, so each set is checked on its
    // own.
    QTest::addColumn<QByteArray>("lesson");
    QTest::newRow("a task") << Lesson;
    QTest::newRow("a block") << QByteArray("topic = \"Дроби\"\n\n[[generate]]\nkind = \"compare\"\ncount = 2\n");
}

// Two controls on show with the same Alt key: Alt then only cycles between
// them, and a teacher's habitual Alt+letter no longer does what it says.
void EditorWindowTest::altKeysShownTogetherAreUnique()
{
    QFETCH(QByteArray, lesson);
    OpenedLesson opened(lesson);
    editor::EditorWindow& w = opened.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    std::map<QChar, QString> seen;
    const auto take = [&](const QString& text) {
        const QChar key = altKeyOf(text);
        if (key.isNull())
            return;
        // emplace() does not replace an entry already there, so on a clash the map still has the
        // first text with that key and the message can name both.
        const auto [at, fresh] = seen.emplace(key, text);
        QVERIFY2(fresh, qPrintable(QStringLiteral("Alt+%1: «%2» and «%3»").arg(key, at->second, text)));
    };
    for (QAction* menu : w.menuBar()->actions())
        take(menu->text());
    // In a label an ampersand makes an Alt key only when the label has a buddy to pass the focus
    // to, so the others are left out.
    for (QLabel* label : w.findChildren<QLabel*>())
        if (label->isVisibleTo(&w) && label->buddy())
            take(label->text());
    // The bar that offers a draft back shows over the same form.
    for (QAbstractButton* button : w.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&w) || button->objectName() == QLatin1String("restoreDraft") ||
            button->objectName() == QLatin1String("declineDraft"))
            take(button->text());
}

void EditorWindowTest::everyControlHasARussianName()
{
    editor::EditorWindow w;
    // A new task has two options, and two more make the four whose names are asked for below.
    w.model().addOption(0);
    w.model().addOption(0);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QStringList names;
    // Names of all the child widgets, unnamed ones included; the loop below asks only that each
    // expected name is among them.
    for (QWidget* c : w.findChildren<QWidget*>())
        names << c->accessibleName();
    for (const char* name : {"тема урока",
                             "задания",
                             "вопрос",
                             "вариант 1",
                             "вариант 4",
                             "верный вариант",
                             "как читать вопрос",
                             "как читать вариант 1",
                             "как читать вариант 4",
                             "добавить задание",
                             "удалить задание",
                             "выше",
                             "ниже",
                             "добавить вариант",
                             "удалить вариант",
                             "попробовать урок",
                             "ярлык для учеников",
                             "сохранить",
                             "ошибки",
                             "рисунок задания",
                             "порядок вариантов",
                             "папка результатов",
                             "выбрать папку результатов",
                             "в настоящую величину"})
        QVERIFY2(names.contains(QString::fromUtf8(name)), name);
    // The boxes are heard by what they are for, never by what they hold.
    for (const auto& [object, name] :
         {std::pair("answer", "верный вариант"), std::pair("taskShuffle", "порядок вариантов")}) {
        // Asked through the accessibility interface, since that is what a screen reader gets; the
        // widget's property alone would not show it.
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(child<QComboBox>(w, object));
        QVERIFY(box);
        QCOMPARE(box->text(QAccessible::Name), QString::fromUtf8(name));
    }
    // Every control a teacher reaches by Tab says what it is.
    for (QWidget* c : w.findChildren<QWidget*>())
        if (c->isVisible() && c->focusPolicy() & Qt::TabFocus && !qobject_cast<QScrollArea*>(c) &&
            !qobject_cast<QSplitter*>(c))
            QVERIFY2(!QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name).isEmpty(),
                     qPrintable(c->metaObject()->className() + QStringLiteral(" ") + c->objectName()));
    // The page is described as a screen reader would say the task, once it reads.
    QVERIFY(child<QWidget>(w, "page")->accessibleDescription().contains(QStringLiteral("не читается")));
    // The blank lesson cannot be read, so the page had nothing to describe. The topic, the
    // question and all four options are filled in before the description is compared.
    w.model().setText({-1, Field::Topic}, "Т");
    w.model().setText({0, Field::Question}, "Где {1/2}?");
    for (int k = 0; k < 4; ++k)
        w.model().setText({0, Field::Option, k}, std::to_string(k));
    // The expected words come from the same function the pupil's side uses, given the task as the
    // reader sees it and its number, 1.
    QCOMPARE(child<QWidget>(w, "page")->accessibleDescription(),
             app::spoken::task(*w.document().checked().read.lesson->tasks.begin(), 1));
    w.model().history().setClean();
}

// Copies left by an earlier run would otherwise be offered to windows opened here. The test mode
// has to be on before the path is asked for, or the folder emptied would be the user's own.
void EditorWindowTest::initTestCase()
{
    // Recovery copies go to a folder of the test's own, emptied first.
    QStandardPaths::setTestModeEnabled(true);
    // The path is that of a new lesson's copy, and its folder is the one emptied.
    QDir(QFileInfo(editor::draftCopyPath({})).absolutePath()).removeRecursively();
}

void EditorWindowTest::questionWrapsAndTakesNoLineBreak()
{
    OpenedLesson opened;
    editor::EditorWindow& w = opened.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* question = child<QPlainTextEdit>(w, "question");
    question->setFocus();
    question->moveCursor(QTextCursor::End);
    // Taken before the text grows, to compare with the height after pasting.
    const int oneLine = question->height();
    // Both Enter keys are tried, as Qt gives them different codes. Neither may change the text or
    // mark the lesson as unsaved.
    QTest::keyClick(question, Qt::Key_Return);
    QTest::keyClick(question, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w.model().draft().tasks[0].question, std::string("Какой является дробь {12/7}?"));
    QVERIFY(!w.isWindowModified());
    // A pasted line break is a space; a long question wraps, and the field grows with it.
    auto* clip = QApplication::clipboard();
    clip->setText(QStringLiteral(" Мама испекла пирог\nи разрезала его на 8 равных частей. Петя съел {3/8} пирога, а "
                                 "Маша — {2/8} пирога. Какую часть пирога съели дети вместе?"));
    question->paste();
    const std::string q = w.model().draft().tasks[0].question;
    // The break stood between «пирог» and «и». It must turn into a space, not just vanish and join
    // the two words.
    QVERIFY2(q.find('\n') == std::string::npos && q.find("пирог и") != std::string::npos, q.c_str());
    QVERIFY(question->height() > oneLine);
    QCOMPARE(question->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    w.model().history().setClean();
}

void EditorWindowTest::pageIsDrawnWholeAtThePanesScale_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1366 × 768") << QSize(1366, 768);
    QTest::newRow("1024 × 600") << QSize(1024, 600);
}

// The whole page in its pane, drawn at the scale on screen; «100 %» gives the pupil's size.
void EditorWindowTest::pageIsDrawnWholeAtThePanesScale()
{
    QFETCH(QSize, window);
    OpenedLesson opened;
    editor::EditorWindow& w = opened.window;
    // Sized before it is shown, so the pane's scale is worked out for this size.
    w.resize(window);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* preview = w.findChild<editor::PagePreview*>();
    QWidget* page = child<QWidget>(w, "page");
    // The page's rectangle in the window's coordinates, to compare it with the window's own.
    const QRect shown(page->mapTo(&w, QPoint(0, 0)), page->size());
    QVERIFY2(
        w.rect().contains(shown),
        qPrintable(QStringLiteral("%1,%2 %3×%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    // Both windows are too small for the page at full size, so it has to be drawn reduced.
    QVERIFY(preview->scale() < 1);
    QCOMPARE(page->width(), qRound(app::FormPage.width * preview->scale()));
    // So are the results folder, the question and four options, none of them cut off.
    w.model().addOption(0);
    w.model().addOption(0);
    for (const char* name : {"resultsFolder", "chooseResultsFolder", "question", "option1", "option4", "answer"}) {
        QWidget* field = child<QWidget>(w, name);
        const QRect r(field->mapTo(&w, QPoint(0, 0)), field->size());
        QVERIFY2(field->isVisible() && w.rect().contains(r) && !field->visibleRegion().isEmpty(), name);
        // Lying inside the window is not enough, because a scroll area may still clip the field.
        // Its visible region has to be as large as the field itself.
        QVERIFY2(field->visibleRegion().boundingRect().size() == field->size(), name);
    }
    // At full size the scale must be exactly 1 and the page as wide as the pupil's, whatever the
    // pane has room for.
    preview->setTrueSize(true);
    QCOMPARE(preview->scale(), 1.0);
    QCOMPARE(page->width(), app::FormPage.width);
    w.model().history().setClean();
}

// The list is a view of the lesson: rows come, go and move with the tasks, and
// the model tells its view each change as it should.
void EditorWindowTest::taskListFollowsTheLesson()
{
    OpenedLesson opened;
    editor::EditorWindow& w = opened.window;
    auto* view = child<QListView>(w, "tasks");
    // It listens to the model from here on and fails the test when rows change without the right
    // signals. So it has to be there before the first edit.
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto& m = w.model();
    m.addTask(1);
    m.setText({1, Field::Question}, "Второй?");
    QCOMPARE(view->model()->rowCount(), 2);
    // The new task becomes the current one.
    QCOMPARE(view->currentIndex().row(), 1);
    QCOMPARE(view->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("2. Второй?"));
    m.moveTask(1, 0);
    QCOMPARE(view->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("1. Второй?"));
    // The selection goes with the moved task and does not stay on the row.
    QCOMPARE(view->currentIndex().row(), 0);
    // A task with a problem is marked, and heard so.
    m.setText({0, Field::Option, 0}, "да");
    // The second option is still blank, so the task has a problem and the row says so.
    QVERIFY(view->model()->index(0, 0).data(editor::TaskListModel::HasProblemsRole).toBool());
    QCOMPARE(view->model()->index(0, 0).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("есть ошибки"));
    QVERIFY(!view->model()->index(1, 0).data(editor::TaskListModel::HasProblemsRole).toBool());
    m.deleteTask(0);
    QCOMPARE(view->model()->rowCount(), 1);
    // Back to the file's one task, with the tester checking the rows on the way as well.
    while (m.history().canUndo())
        m.history().undo();
    QCOMPARE(view->model()->rowCount(), 1);
    // The list shows the fraction without its braces.
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("Какой является дробь 12/7?"));
    // Choosing a row shows its task.
    m.duplicateTask(0);
    // The choice is made in the view here, so the window must follow the list and not just the
    // other way round.
    view->setCurrentIndex(view->model()->index(0, 0));
    QCOMPARE(w.currentTask(), 0);
    m.history().setClean();
}

// The size, the dividers and the last folder, from one session to the next.
void EditorWindowTest::layoutAndFolderAreRemembered()
{
    QTemporaryDir settings;
    // Set before any window is made, so that the settings are read from and written to the
    // temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QList<int> columns;
    {
        editor::EditorWindow first;
        // Nothing is stored yet, and the window must say so.
        QVERIFY(!first.restoreLayout());
        first.resize(1200, 700);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        auto* split = child<QSplitter>(first, "columns");
        split->setSizes({300, 400, 500});
        // The splitter fits the sizes asked for to the room it has, so the real ones are read back
        // and compared later.
        columns = split->sizes();
        first.document().setLastFolder(settings.path());
        // The second window is made after this one is closed, so the layout has to be stored by
        // then.
        QVERIFY(first.close());
    }
    editor::EditorWindow second;
    QVERIFY(second.restoreLayout());
    QCOMPARE(second.size(), QSize(1200, 700));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(child<QSplitter>(second, "columns")->sizes(), columns);
    QCOMPARE(second.document().lastFolder(), settings.path());
    // A folder that is gone is no folder to start in.
    second.document().setLastFolder(settings.filePath(QStringLiteral("нет такой")));
    QVERIFY(second.document().lastFolder().isEmpty());
}

void EditorWindowTest::draftLeftUnsavedIsOfferedAtTheNextStart_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("button");
    QTest::newRow("a file, restored") << true << "restoreDraft";
    QTest::newRow("a file, not restored") << true << "declineDraft";
    QTest::newRow("a new lesson, restored") << false << "restoreDraft";
}

// The editor ends without a save, as in a crash (the window goes, nothing is
// asked): the next one offers the draft, and brings it back exactly.
void EditorWindowTest::draftLeftUnsavedIsOfferedAtTheNextStart()
{
    QFETCH(bool, named);
    QFETCH(QString, button);
    QTemporaryDir dir;
    // An empty path is how a new lesson's copy is found.
    const QString path = named ? dir.filePath(QStringLiteral("урок.toml")) : QString();
    if (named)
        writeAll(path, Lesson);
    editor::LessonDraft draft;
    {
        // Held by pointer and destroyed at the end of the block without close(), so no question
        // comes and nothing is saved.
        auto first = std::make_unique<editor::EditorWindow>();
        named ? first->openFile(path) : first->startNew();
        auto& m = first->model();
        m.setText({-1, Field::Topic}, "Дроби и доли");
        // Spaces alone would not survive a save as spoken text, but the recovery copy must have
        // them: it restores the draft, not the file.
        m.setText({0, Field::SpokenQuestion}, "   ");
        m.addOption(0);
        m.setText({0, Field::Option, 2}, "смешанной");
        m.setTaskShuffle(0, false);
        draft = m.draft();
        // The copy is written after a delay, and twice that delay is allowed for it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(editor::draftCopyPath(path)), 2 * editor::LessonDocument::DraftDelayMs);
    }
    // Destroying the window must not take the copy with it.
    QVERIFY(QFile::exists(editor::draftCopyPath(path)));
    editor::EditorWindow w;
    named ? w.openFile(path) : w.startNew();
    auto* bar = child<QWidget>(w, "recoveryBar");
    // The window is never shown in this test, so isVisible() would be false either way; isHidden()
    // tells whether the bar itself was put away.
    QVERIFY(!bar->isHidden());
    QVERIFY(child<QLabel>(w, "recoveryText")->text().contains(QStringLiteral("Восстановить несохранённые изменения?")));
    // The offer alone changes nothing: the lesson is the file's until the teacher takes the draft.
    QVERIFY(!w.isWindowModified());
    QTest::mouseClick(child<QAbstractButton>(w, qPrintable(button)), Qt::LeftButton);
    QVERIFY(bar->isHidden());
    if (button == QLatin1String("restoreDraft")) {
        QVERIFY(w.model().draft() == draft);
        QVERIFY(w.isWindowModified());
        // A restored draft is still unsaved, so its copy stays in case the editor ends badly
        // again.
        QVERIFY(QFile::exists(editor::draftCopyPath(path)));
        // A new lesson has no path to save to, so only the row with a file goes on to save.
        if (named) {
            QVERIFY(w.save());
            QCOMPARE(readAll(path), QByteArray::fromStdString(lesson::writeLesson(draft)));
        }
        w.model().history().setClean();
    } else {
        QVERIFY(w.model().draft() != draft);
        QVERIFY(!w.isWindowModified());
    }
    // With a file, the copy must be gone once the lesson is saved or the draft declined. For a new
    // lesson this asks nothing.
    QVERIFY(!QFile::exists(editor::draftCopyPath(path)) || !named);
    // New lessons share one copy, so one left here would be offered to a later window.
    editor::dropDraftCopy(path);
}

void EditorWindowTest::copyThatIsNoDraftIsNotOffered_data()
{
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<bool>("offered");
    // The copy has to name the lesson's file, and the folder is made only when the test runs, so
    // FILE is put here and replaced there.
    const auto lesson = [](const QByteArray& tasks, const QByteArray& file = "FILE") {
        return "{\"format\": 1, \"time\": \"2027-01-02T10:00:00.000Z\", \"file\": \"" + file +
               "\", \"lesson\": {\"topic\": \"Т\", \"tasks\": " + tasks + "}}";
    };
    const QByteArray task = "{\"question\": \"В?\", \"options\": [\"а\", \"б\"], \"answer\": 1, "
                            "\"spokenQuestion\": \"\", \"spokenOptions\": [\"\", \"\"]}";
    // One task and twenty more make 21.
    QByteArray many = "[" + task;
    for (int i = 0; i < 20; ++i)
        many += ", " + task;
    // The row that must be offered. Most of the others change one thing in it, so a refusal can be
    // put down to that change.
    QTest::newRow("a copy as the editor writes it") << lesson("[" + task + "]") << true;
    QTest::newRow("not JSON") << QByteArray("{\"format\": 1, \"lesson\": [") << false;
    QTest::newRow("nothing but zeros") << QByteArray(4096, '\0') << false;
    QTest::newRow("another format") << lesson("[" + task + "]").replace("\"format\": 1", "\"format\": 2") << false;
    QTest::newRow("another lesson's copy") << lesson("[" + task + "]", "/elsewhere/урок.toml") << false;
    QTest::newRow("no tasks") << lesson("[]") << false;
    QTest::newRow("21 tasks") << lesson(many + "]") << false;
    // One entry goes from the options and one from the spoken options. The two lists stay equally
    // long, and the number of options is what is wrong.
    QTest::newRow("one option") << lesson("[" + QByteArray(task).replace(", \"б\"", "").replace(", \"\"]", "]") + "]")
                                << false;
    // The task is copied first, because replace() changes the array it is called on.
    QTest::newRow("an answer in words")
        << lesson("[" + QByteArray(task).replace("\"answer\": 1", "\"answer\": \"один\"") + "]") << false;
    QTest::newRow("a question that is a number")
        << lesson("[" + QByteArray(task).replace("\"В?\"", "12") + "]") << false;
}

// A recovery copy is outside input too: one the editor could not have written is not offered, and harms
// nothing.
void EditorWindowTest::copyThatIsNoDraftIsNotOffered()
{
    QFETCH(QByteArray, copy);
    QFETCH(bool, offered);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("урок.toml"));
    writeAll(path, Lesson);
    // The folder of copies may not exist yet, since the tests start by removing it, and writing
    // into it would fail.
    QVERIFY(QDir().mkpath(QFileInfo(editor::draftCopyPath(path)).absolutePath()));
    writeAll(editor::draftCopyPath(path), copy.replace("FILE", QFileInfo(path).absoluteFilePath().toUtf8()));
    editor::EditorWindow w;
    w.openFile(path);
    // The one difference between the rows: the bar is up or it is not.
    QCOMPARE(!child<QWidget>(w, "recoveryBar")->isHidden(), offered);
    // Whatever the copy holds, the lesson on show is the one from the file.
    QCOMPARE(w.model().draft().tasks[0].question, std::string("Какой является дробь {12/7}?"));
    editor::dropDraftCopy(path);
}

void EditorWindowTest::savingOrNotSavingDropsTheDraft_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("kept");
    QTest::newRow("saved") << "Сохранить" << false;
    QTest::newRow("not saved") << "Не сохранять" << false;
    QTest::newRow("cancelled") << "Отмена" << true;
}

void EditorWindowTest::savingOrNotSavingDropsTheDraft()
{
    QFETCH(QString, button);
    QFETCH(bool, kept);
    OpenedLesson opened;
    editor::EditorWindow& w = opened.window;
    w.model().setText({-1, Field::Topic}, "Доли");
    // Writes the copy at once, so the test need not wait for the delay.
    w.document().keepDraft();
    QVERIFY(QFile::exists(editor::draftCopyPath(opened.path)));
    answerBox(button);
    QCOMPARE(w.close(), !kept);
    // The copy is needed only while the work is unsaved: it goes once the lesson is saved or given
    // up, and stays when closing is cancelled.
    QCOMPARE(QFile::exists(editor::draftCopyPath(opened.path)), kept);
    // Back to the file by undoing: nothing left to keep.
    w.model().history().undo();
    QVERIFY(!QFile::exists(editor::draftCopyPath(opened.path)));
}

void EditorWindowTest::triedAndSavedLessonSayTheSame_data()
{
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("heard");
    QTest::newRow("blank") << ""
                           << "Какой является дробь двенадцать седьмых?";
    // Spaces are no spoken text, so this row expects the program's own reading, with {12/7} as
    // «двенадцать седьмых».
    QTest::newRow("only spaces") << "   "
                                 << "Какой является дробь двенадцать седьмых?";
    QTest::newRow("a no-break space") << "\u00A0"
                                      << "Какой является дробь двенадцать седьмых?";
    QTest::newRow("written by hand") << "Какая это дробь: двенадцать седьмых?"
                                     << "Какая это дробь: двенадцать седьмых?";
}

// The pupil's window opened by F5 hears what --spoken says of the saved file.
void EditorWindowTest::triedAndSavedLessonSayTheSame()
{
    QFETCH(QString, spoken);
    QFETCH(QString, heard);
    OpenedLesson opened;
    editor::EditorWindow& w = opened.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Set in the model and not saved yet, so the window opened by F5 gets its words from the
    // draft.
    w.model().setText({0, Field::SpokenQuestion}, spoken.toStdString());
    QTest::keyClick(&w, Qt::Key_F5);
    app::LessonWindow* pupil = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<app::LessonWindow*>(top); l && l->isVisible())
            pupil = l;
    QVERIFY(pupil);
    // The accessible name of the lesson's picture is what the pupil hears.
    const QString tried = child<QWidget>(*pupil, "Img_zad")->accessibleName();
    // Closed first, as the lesson window is modal and would stand in the way of the editor.
    QVERIFY(pupil->close());
    QVERIFY(w.save());
    // Read back from disk with the page check, so the second text comes from the saved file and
    // owes nothing to the editor.
    const lesson::Read saved =
        lesson::load(opened.path.toStdString(), "урок.toml", app::lessonFont(app::Face::Unicode, 24), app::FormPage);
    QVERIFY(saved.lesson);
    const QString said = QString::fromStdString(app::spokenLesson(*saved.lesson)).trimmed();
    // The two ways must agree. The check after it compares with the words expected, since both
    // could agree on the wrong ones.
    QCOMPARE(tried, said);
    QVERIFY2(tried.contains(heard), qPrintable(tried));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Run before the first window is made, so the windows are tested with the setup this call
    // gives.
    app::prepareApplication(app);
    EditorWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_editor_window.moc"
