// Blocks of generated tasks in the editor: rows of the task list in their
// written place, each edit through the undo stack back to the same bytes, the
// file's blocks kept byte for byte, problems at the block's field, the block's
// form with its names, and the drawn example in the preview.
#include "draft.h"
#include "draft_copy.h"
#include "editor_window.h"
#include "form_page.h"
#include "generate.h"
#include "lesson_model.h"
#include "look.h"
#include "page_preview.h"
#include "pages.h"
#include "problems.h"
#include "screen_reader.h"
#include "task_list.h"
#include "writer.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace fd;
using editor::Field;

namespace {

// In the editor's own layout, so that what it writes is these bytes again.
const std::string Blocks = "topic = \"Смешанные числа\"\n"
                           "\n[[task]]\nquestion = \"Какое из чисел — смешанное?\"\n"
                           "options = [\"{7/3}\", \"2{1/3}\", \"{1/3}\"]\nanswer = 2\n"
                           "\n[[generate]]\nkind = \"to_mixed\"\ncount = 4\ndenominators = [2, 9]\n"
                           "\n[[task]]\nquestion = \"Да?\"\noptions = [\"да\", \"нет\"]\nanswer = 1\n"
                           "\n[[generate]]\nkind = \"compare\"\ncount = 2\npairs = \"different\"\nseed = 4\n";

// Reads lesson bytes the way a file is read and makes the editor's draft of them. Problems are
// printed as warnings and do not stop the test, so a fixture that fails to read shows its reason
// in the log beside the comparison that then fails.
editor::LessonDraft draftOf(const std::string& bytes)
{
    const lesson::Read r = lesson::parse(bytes, "урок.toml");
    for (const auto& p : r.problems)
        qWarning("%s", p.text().c_str());
    return editor::draftOf(r);
}

// The rows as the list shows them: a task by its question, a block by its kind.
QString rows(const editor::LessonDraft& d)
{
    // A block index of 0 or more marks a block's row; otherwise the entry's task index counts.
    // Questions are cut to five characters, and left() gives a shorter one whole, so Blocks comes
    // out as "Какое|to_mixed|Да?|compare". A task with an empty question leaves nothing between
    // two bars.
    QStringList out;
    for (const editor::Entry& e : editor::entriesOf(d))
        out << (e.block >= 0 ? QString::fromUtf8(generate::keyOf(d.blocks[std::size_t(e.block)].block.kind))
                             : QString::fromStdString(d.tasks[std::size_t(e.task)].question).left(5));
    return out.join(QLatin1Char('|'));
}

QFont topicFont() { return app::lessonFont(app::Face::Unicode, 24); }

// The list's numbers against the lesson a start draws from the saved file: a
// written task's row at the number its task has there, a block's over as many
// tasks of its kind, and no task left over. Empty where they agree.
QString numbersDisagree(const editor::TaskListModel& list, const editor::LessonDraft& d)
{
    // The draft is written out and read again, so the list is held against what a saved file gives
    // and not against the draft it was built from.
    const lesson::Read r = lesson::parse(lesson::writeLesson(d), "урок.toml");
    if (!r.lesson)
        return QStringLiteral("the lesson does not read");
    const std::vector<drill::Task> drawn = lesson::drawTasks(*r.lesson, 7);
    // next is the lesson number the coming row must begin with. For Blocks the rows take 1, then
    // 2–5 for the block of four, then 6, then 7–8, and next ends at 9 against eight drawn tasks.
    int next = 1;
    for (int row = 0; row < list.rowCount(); ++row) {
        const editor::Entry e = list.entryAt(row);
        const int last = e.block >= 0 ? next + d.blocks[std::size_t(e.block)].block.count - 1 : next;
        const QString numbers = QString::fromStdString(list.numbersAt(row));
        // A range is expected only where a block has more than one task. A block of one is
        // numbered like a written task, with a single number.
        if (numbers != (last > next ? QStringLiteral("%1–%2").arg(next).arg(last) : QString::number(next)))
            return QStringLiteral("row %1 is numbered %2, its tasks begin at %3").arg(row).arg(numbers).arg(next);
        for (; next <= last; ++next) {
            // Checked before the element is taken, since a list that claims too many tasks would
            // index past the end of drawn.
            if (next > int(drawn.size()))
                return QStringLiteral("row %1: the start draws only %2 tasks").arg(row).arg(drawn.size());
            const drill::Task& t = drawn[std::size_t(next - 1)];
            // A written task must have an empty kind besides the same question, so a generated
            // task that happened to read alike would not pass for it.
            const bool same = e.block >= 0
                                  ? t.kind == generate::keyOf(d.blocks[std::size_t(e.block)].block.kind)
                                  : t.kind.empty() && t.question == d.tasks[std::size_t(e.task)].question;
            if (!same)
                return QStringLiteral("row %1: task %2 of the start is «%3»")
                    .arg(row)
                    .arg(next)
                    .arg(QString::fromStdString(t.question));
        }
    }
    // Tasks left over after the last row are a disagreement too; the loop alone would not notice
    // them.
    return next - 1 == int(drawn.size()) ? QString() : QStringLiteral("the start draws %1 tasks").arg(drawn.size());
}

using Edit = std::function<void(editor::LessonModel&)>;

// Searches the children at any depth by object name and by type T together, and gives null where
// none fits both.
template <class T>
T* named(QWidget& w, const QString& name)
{
    return w.findChild<T*>(name);
}

// Asks the accessibility interface and not the widget's own property, so the result is the name a
// screen reader would be given. A widget without an interface yields an empty string.
QString heard(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

} // namespace

// QFETCH and the data columns carry values in QVariant, which needs these declarations for types
// Qt does not know. They specialise a Qt template and so stand outside the unnamed namespace
// above.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(editor::Field)

class EditorBlocksTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls private slots as tests, initTestCase before the others. A slot whose name ends
    // in _data is not a test: it fills the table for the slot of the same name, which then runs
    // once for each row. Renaming one of such a pair means renaming both.
    void initTestCase();
    void fileWithBlocksIsWrittenBackByteForByte();
    void rowsAndFormsSayTheLessonsNumbers_data();
    void rowsAndFormsSayTheLessonsNumbers();
    void rowsMoveComeAndGoAndUndo_data();
    void rowsMoveComeAndGoAndUndo();
    void blockEditReachesTheFileAndUndoes_data();
    void blockEditReachesTheFileAndUndoes();
    void typingTheQuestionUndoesAsOneStep();
    void problemStandsAtTheBlocksField_data();
    void problemStandsAtTheBlocksField();
    void lessonOfBlocksAloneGetsNoEmptyTask();
    void recoveryCopyKeepsTheBlocks();
    void recoveryCopyKeepsTheHints();
    void recoveryCopyWithABadBlockIsRefused_data();
    void recoveryCopyWithABadBlockIsRefused();
    void blockFormShowsAndEditsTheBlock();
    void taskListButtonsWorkOnBlocks();
    void previewDrawsAnotherExample();
    void problemLeadsToTheBlocksField();
    void everyBlockControlHasARussianName();
};

// From here on QStandardPaths gives test locations, so what is looked up through it does not land
// in the user's own directories.
void EditorBlocksTest::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void EditorBlocksTest::fileWithBlocksIsWrittenBackByteForByte()
{
    const editor::LessonDraft d = draftOf(Blocks);
    QCOMPARE(rows(d), QStringLiteral("Какое|to_mixed|Да?|compare"));
    QCOMPARE(lesson::writeLesson(d), Blocks);
    // An edit elsewhere leaves the blocks' lines as they were.
    editor::LessonModel m;
    m.reset(d);
    // The 1 counts written tasks alone: "Да?" is the third row of the list but the second written
    // task, since the block before it has an index of its own.
    m.setText({1, Field::Question}, "Нет?");
    std::string expected = Blocks;
    const std::string was = "\"Да?\"";
    // The expected file is the original with one string swapped, so the comparison covers the
    // bytes outside the edited question as well. The quotes in the search text keep it to the
    // whole string value.
    expected.replace(expected.find(was), was.size(), "\"Нет?\"");
    QCOMPARE(lesson::writeLesson(m.draft()), expected);
    m.history().undo();
    QCOMPARE(lesson::writeLesson(m.draft()), Blocks);
}

void EditorBlocksTest::rowsAndFormsSayTheLessonsNumbers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");   // as the list draws them: numbers, then words
    QTest::addColumn<QStringList>("titles"); // the form's title with each row chosen
    QTest::addColumn<int>("emptied");        // the written task whose question is emptied
    QTest::addColumn<QString>("heading");    // and the problem list's heading over its problem
    QTest::addColumn<QString>("blockHeading"); // the heading over a problem of the last block
    // These helpers build lesson text piece by piece, and row puts the topic line before it. A
    // row's numbers can then be worked out from the order of the pieces and the counts of the
    // blocks.
    const auto task = [](const char* q) {
        return "\n[[task]]\nquestion = \"" + std::string(q) + "\"\noptions = [\"да\", \"нет\"]\nanswer = 1\n";
    };
    const auto block = [](const char* kind, int count) {
        return "\n[[generate]]\nkind = \"" + std::string(kind) + "\"\ncount = " + std::to_string(count) + '\n';
    };
    const auto row = [](const char* name, const std::string& body, QStringList rows, QStringList titles, int emptied,
                        const char* heading, const char* blockHeading = "") {
        QTest::newRow(name) << QByteArray::fromStdString("topic = \"Дроби\"\n" + body) << rows << titles << emptied
                            << QString::fromUtf8(heading) << QString::fromUtf8(blockHeading);
    };
    // No block heading is given here, and the test passes over that check where the lesson has no
    // blocks.
    row("written tasks only", task("Один?") + task("Два?") + task("Три?"), {"1. Один?", "2. Два?", "3. Три?"},
        {"Задание 1 из 3", "Задание 2 из 3", "Задание 3 из 3"}, 2, "Задание 3");
    // The emptied task is number 0 among the written ones, yet its heading says 4, because the
    // block before it takes 1–3. This is the difference between a task's index in the draft and
    // its number in the lesson.
    row("a block first", block("to_mixed", 3) + task("Один?") + task("Два?"),
        {"1–3. Три задания: выделить целую часть", "4. Один?", "5. Два?"},
        {"Блок заданий 1 из 1: задания 1–3 из 5", "Задание 4 из 5", "Задание 5 из 5"}, 0, "Задание 4",
        "Блок заданий 1 (задания 1–3)");
    // A block of one is worded in the singular, "задание 2", and still shifts the task after it to
    // 3.
    row("a block of one between tasks", task("Один?") + block("compare", 1) + task("Два?"),
        {"1. Один?", "2. Одно задание: сравнить дроби", "3. Два?"},
        {"Задание 1 из 3", "Блок заданий 1 из 1: задание 2 из 3", "Задание 3 из 3"}, 1, "Задание 3",
        "Блок заданий 1 (задание 2)");
    row("two blocks side by side", task("Один?") + block("to_mixed", 5) + block("reduce", 2) + task("Два?"),
        {"1. Один?", "2–6. Пять заданий: выделить целую часть", "7–8. Два задания: сократить дробь", "9. Два?"},
        {"Задание 1 из 9", "Блок заданий 1 из 2: задания 2–6 из 9", "Блок заданий 2 из 2: задания 7–8 из 9",
         "Задание 9 из 9"},
        1, "Задание 9", "Блок заданий 2 (задания 7–8)");
    // The counts add up as 1, then 2–5, 6, 7–8 and 9. The third block is one task at the end of
    // the lesson, so title and heading must again give a single number and not a range.
    row("blocks among and after the tasks",
        task("Один?") + block("to_improper", 4) + task("Два?") + block("compare", 2) + block("part_of_number", 1),
        {"1. Один?", "2–5. Четыре задания: записать в виде неправильной дроби", "6. Два?",
         "7–8. Два задания: сравнить дроби", "9. Одно задание: найти дробь от числа"},
        {"Задание 1 из 9", "Блок заданий 1 из 3: задания 2–5 из 9", "Задание 6 из 9",
         "Блок заданий 2 из 3: задания 7–8 из 9", "Блок заданий 3 из 3: задание 9 из 9"},
        1, "Задание 6", "Блок заданий 3 (задание 9)");
}

// Each row of the list by the numbers its tasks have in the lesson, as the
// pupil's window, --spoken and the results give them; the form and the
// preview's words by the same numbers, out of all the lesson's tasks; a
// problem under the heading of that number.
void EditorBlocksTest::rowsAndFormsSayTheLessonsNumbers()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, titles);
    QFETCH(int, emptied);
    QFETCH(QString, heading);
    QFETCH(QString, blockHeading);
    editor::EditorWindow w;
    w.model().reset(draftOf(file.toStdString()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* list = w.findChild<QListView*>(QStringLiteral("tasks"));
    // The cast is unchecked and holds as long as the view is given a TaskListModel directly. With
    // a proxy model put between them it would be undefined behaviour.
    auto& model = static_cast<editor::TaskListModel&>(*list->model());
    QCOMPARE(model.rowCount(), rows.size());
    QCOMPARE(numbersDisagree(model, w.model().draft()), QString());
    const lesson::Read read = lesson::parse(file.toStdString(), "урок.toml");
    // Drawn with the same second argument as in numbersDisagree, from the bytes the window's draft
    // was made of, so a row's number can serve as an index into this list.
    const std::vector<drill::Task> drawn = lesson::drawTasks(*read.lesson, 7);
    const int count = int(drawn.size());
    auto* title = w.findChild<QLabel*>(QStringLiteral("formTitle"));
    QWidget* page = w.findChild<editor::PagePreview*>()->page();
    for (int r = 0; r < rows.size(); ++r) {
        const QModelIndex at = model.index(r);
        QCOMPARE(QString::fromStdString(model.numbersAt(r)) + QStringLiteral(". ") + at.data().toString(), rows[r]);
        list->setCurrentIndex(at);
        QCOMPARE(title->text(), titles[r]);
        const editor::Entry e = model.entryAt(r);
        // The part before the en dash: "2–5" gives 2. Where there is no dash, section returns the
        // whole text, so "6" gives 6.
        const int first = QString::fromStdString(model.numbersAt(r)).section(QChar(0x2013), 0, 0).toInt();
        const QString pupilHears = app::spoken::task(drawn[std::size_t(first - 1)], count);
        if (e.task >= 0) {
            // A written task's preview is heard as the pupil hears that task.
            QCOMPARE(at.data(Qt::AccessibleTextRole).toString(), rows[r]);
            QCOMPARE(page->accessibleDescription(), pupilHears);
        } else {
            // A block's example, by the number of the block's first task.
            const QString number = pupilHears.section(QStringLiteral(". "), 0, 0);
            // Only the number can be compared, as the preview's example is a draw of its own and
            // may have other fractions than the lesson drawn here. The dot and space are put back
            // so that one number cannot pass as the beginning of a longer one.
            QVERIFY2(page->accessibleDescription().startsWith(number + QStringLiteral(". ")),
                     qPrintable(page->accessibleDescription()));
        }
    }
    w.model().setText({emptied, Field::Question}, "");
    auto* problems = w.findChild<QListWidget*>(QStringLiteral("problems"));
    // Item 0 is the heading and item 1 the problem under it. The problem's accessible text repeats
    // the heading in lower case with a colon, so it says where it belongs even when heard without
    // the heading.
    QCOMPARE(problems->item(0)->text(), heading);
    QVERIFY(problems->item(1)->data(Qt::AccessibleTextRole).toString().startsWith(heading.toLower() + ':'));
    // Taken back before the block is spoilt: otherwise the written task's problem would still be
    // in the list and item 0 might be its heading.
    w.model().history().undo();
    // Without blocks last is -1 and the whole step is skipped.
    if (const int last = int(w.model().draft().blocks.size()) - 1; last >= 0) {
        generate::Block b = w.model().draft().blocks[std::size_t(last)].block;
        b.question = "Без места для чисел";
        w.model().setBlock(last, Field::BlockQuestion, b);
        QCOMPARE(problems->item(0)->text(), blockHeading);
    }
    // Counts the present state as saved, so the window goes out of scope with no unsaved change on
    // record.
    w.model().history().setClean();
}

void EditorBlocksTest::rowsMoveComeAndGoAndUndo_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("after");
    const auto row = [](const char* name, Edit e, const char* after) {
        QTest::newRow(name) << e << QString::fromUtf8(after);
    };
    row(
        "block added between a task and a block",
        [](auto& m) {
            // Both blocks then stand after one written task, so that alone does not settle their
            // order. Index 0 among the blocks puts the new one ahead of to_mixed.
            m.addBlock(0, {generate::defaultBlock(generate::Kind::Reduce), 1});
        },
        "Какое|reduce|to_mixed|Да?|compare");
    row(
        "block deleted", [](auto& m) { m.deleteBlock(0); }, "Какое|Да?|compare");
    row(
        "block up past a task", [](auto& m) { m.moveBlock(0, -1); }, "to_mixed|Какое|Да?|compare");
    // Moving a block changes its place among the tasks: to_mixed passes "Да?" and ends up next to
    // compare, still the first of the two.
    row(
        "block down past a task", [](auto& m) { m.moveBlock(0, 1); }, "Какое|Да?|to_mixed|compare");
    row(
        "blocks side by side change places",
        [](auto& m) {
            // Two steps: the first takes compare up past "Да?", giving
            // "Какое|to_mixed|compare|Да?", and the second swaps it with to_mixed. After the first
            // it is still block 1, as the order of the blocks has not changed yet.
            m.moveBlock(1, -1);
            m.moveBlock(1, -1);
        },
        "Какое|compare|to_mixed|Да?");
    // A move with nowhere to go must leave the rows as they are. The undo loop may then have
    // nothing to take back, and the file must be the same all the same.
    row(
        "the last row stays last", [](auto& m) { m.moveBlock(1, 1); }, "Какое|to_mixed|Да?|compare");
    // A new task written in, so that the file reads.
    const auto fill = [](editor::LessonModel& m, int task) {
        // A new task needs a question and two options before the lesson reads again, and
        // numbersDisagree reports a lesson that does not read. Each text is set separately, which
        // is why the test undoes in a loop and not once.
        m.setText({task, Field::Question}, "Новое");
        m.setText({task, Field::Option, 0}, "а");
        m.setText({task, Field::Option, 1}, "б");
    };
    row(
        "task added before a block",
        [fill](auto& m) {
            // The new task has index 1 here and in the next row alike. The second argument tells
            // them apart: with 0 no block stays before the new task, and without it the task lands
            // after the block.
            m.addTask(1, 0);
            fill(m, 1);
        },
        "Какое|Новое|to_mixed|Да?|compare");
    row(
        "task added after a block",
        [fill](auto& m) {
            m.addTask(1);
            fill(m, 1);
        },
        "Какое|to_mixed|Новое|Да?|compare");
    row(
        "task copied next to itself", [](auto& m) { m.duplicateTask(0); }, "Какое|Какое|to_mixed|Да?|compare");
    // With "Да?" gone the two blocks become neighbours and must keep their order.
    row(
        "task after a block deleted", [](auto& m) { m.deleteTask(1); }, "Какое|to_mixed|compare");
    row(
        "task before a block deleted", [](auto& m) { m.deleteTask(0); }, "to_mixed|Да?|compare");
    // The written tasks change places around the block, which stays in the second row. Blocks do
    // not travel with the task they follow.
    row(
        "tasks past a block", [](auto& m) { m.moveTask(1, 0); }, "Да?|to_mixed|Какое|compare");
}

void EditorBlocksTest::rowsMoveComeAndGoAndUndo()
{
    QFETCH(Edit, edit);
    QFETCH(QString, after);
    editor::LessonModel m;
    m.reset(draftOf(Blocks));
    // Made after reset and kept through edit, undo and redo, so the list has to follow the model's
    // signals. A list built afresh for each check would hide a row change that was never
    // announced.
    editor::TaskListModel list(m);
    // The list's rows stay sound through every change the model tells it.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Compares the list with the draft row by row, by number of rows and by which rows are blocks.
    // The texts are left to the other checks.
    const auto listShows = [&] {
        const std::vector<editor::Entry> entries = editor::entriesOf(m.draft());
        if (list.rowCount() != int(entries.size()))
            return false;
        for (int r = 0; r < list.rowCount(); ++r) {
            const bool block = list.data(list.index(r), editor::TaskListModel::KindRole).toInt() ==
                               editor::TaskListModel::GeneratedBlock;
            if (block != (entries[std::size_t(r)].block >= 0))
                return false;
        }
        return true;
    };
    // One edit is followed through four states: the draft after it, the file read back, everything
    // undone and everything redone. Undoing must give the first bytes and redoing the edited ones
    // exactly, so a command that restores a block at the wrong place fails even where the rows
    // look right.
    edit(m);
    QCOMPARE(rows(m.draft()), after);
    QVERIFY(listShows());
    QCOMPARE(numbersDisagree(list, m.draft()), QString());
    // The file says the same: read back, its blocks stand where the rows have them.
    const std::string bytes = lesson::writeLesson(m.draft());
    QCOMPARE(rows(draftOf(bytes)), after);
    while (m.history().canUndo())
        m.history().undo();
    QCOMPARE(lesson::writeLesson(m.draft()), Blocks);
    QVERIFY(listShows());
    QCOMPARE(numbersDisagree(list, m.draft()), QString());
    while (m.history().canRedo())
        m.history().redo();
    QCOMPARE(lesson::writeLesson(m.draft()), bytes);
}

void EditorBlocksTest::blockEditReachesTheFileAndUndoes_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("gone");
    const auto row = [](const char* name, Field f, std::function<void(generate::Block&)> change, const char* line,
                        const char* gone = "") {
        // Captured by value, because the edit is kept in the table and runs after this function
        // and its locals are gone. It copies the first block, changes the copy and hands it back
        // whole, naming the field that was touched.
        const Edit e = [f, change](editor::LessonModel& m) {
            generate::Block b = m.draft().blocks[0].block;
            change(b);
            m.setBlock(0, f, b);
        };
        QTest::newRow(name) << f << e << QString::fromUtf8(line) << QString::fromUtf8(gone);
    };
    // The expected text takes in the neighbouring lines, so the row checks where the value stands
    // in the block and not just that it is written somewhere.
    row(
        "count", Field::BlockCount, [](auto& b) { b.count = 7; }, "kind = \"to_mixed\"\ncount = 7\n");
    row(
        "range", Field::BlockWholes,
        [](auto& b) {
            // The range and its flag are set together. The file had no wholes line for this block,
            // and the edit has to bring one in, right after the denominators.
            b.wholes = {2, 6};
            b.wholesWritten = true;
        },
        "denominators = [2, 9]\nwholes = [2, 6]\n");
    row(
        "question", Field::BlockQuestion, [](auto& b) { b.question = "Переведите {} в смешанное число"; },
        "question = \"Переведите {} в смешанное число\"\n");
    row(
        "seed", Field::BlockSeed, [](auto& b) { b.seed = 17; }, "denominators = [2, 9]\nseed = 17\n");
    // This row also names text that must disappear: the new kind replaces the old line and is not
    // added beside it.
    row(
        "kind", Field::BlockKind, [](auto& b) { b.kind = generate::Kind::Reduce; }, "kind = \"reduce\"\n",
        "kind = \"to_mixed\"");
}

void EditorBlocksTest::blockEditReachesTheFileAndUndoes()
{
    QFETCH(Field, field);
    QFETCH(Edit, edit);
    QFETCH(QString, line);
    QFETCH(QString, gone);
    editor::LessonModel m;
    m.reset(draftOf(Blocks));
    std::vector<editor::Spot> touched;
    // Connected after reset, so that only the edit itself is recorded. Exactly one change is
    // expected, as a second one would make listeners do their work twice.
    connect(&m, &editor::LessonModel::changed, this, [&](editor::Spot s) { touched.push_back(s); });
    edit(m);
    QCOMPARE(touched.size(), std::size_t(1));
    // The -1s stand for no task and no option, and the last number is the block's index, here the
    // first block.
    QCOMPARE(touched.front(), (editor::Spot{-1, field, -1, 0}));
    const QString bytes = QString::fromStdString(lesson::writeLesson(m.draft()));
    QVERIFY2(bytes.contains(line), qPrintable(bytes));
    if (!gone.isEmpty())
        QVERIFY(!bytes.contains(gone));
    // The other block, and the reader, untouched by it.
    QVERIFY(bytes.endsWith(
        QStringLiteral("\n[[generate]]\nkind = \"compare\"\ncount = 2\npairs = \"different\"\nseed = 4\n")));
    // The edited file must still read as a lesson, so an edit that writes the right line into a
    // broken file does not pass.
    QVERIFY(lesson::parse(bytes.toStdString(), "урок.toml").lesson);
    m.history().undo();
    QCOMPARE(lesson::writeLesson(m.draft()), Blocks);
}

void EditorBlocksTest::typingTheQuestionUndoesAsOneStep()
{
    editor::LessonModel m;
    m.reset(draftOf(Blocks));
    // Three texts come in as they would while typing, and the history must hold one step for them.
    // Merging goes by block and field: the change of the count afterwards makes the second step,
    // so two undos lead back to the first bytes.
    for (const char* text : {"В", "Вы", "Выделите: {}"}) {
        generate::Block b = m.draft().blocks[1].block;
        b.question = text;
        m.setBlock(1, Field::BlockQuestion, b);
    }
    QCOMPARE(m.history().count(), 1);
    // Another field is a step of its own.
    generate::Block b = m.draft().blocks[1].block;
    b.count = 3;
    m.setBlock(1, Field::BlockCount, b);
    QCOMPARE(m.history().count(), 2);
    m.history().undo();
    m.history().undo();
    QCOMPARE(lesson::writeLesson(m.draft()), Blocks);
}

void EditorBlocksTest::problemStandsAtTheBlocksField_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Field>("field");
    const auto row = [](const char* name, std::function<void(generate::Block&)> change, Field f) {
        // As in the table of block edits, but on the second block, compare. Its index of 1 shows
        // whether a problem is put at the right block, where 0 could also be a mere default.
        const Edit e = [change, f](editor::LessonModel& m) {
            generate::Block b = m.draft().blocks[1].block;
            change(b);
            m.setBlock(1, f, b);
        };
        QTest::newRow(name) << e << f;
    };
    // With the two written tasks and the four of to_mixed, 19 more make 25. The count is fine for
    // the block taken alone; it is the lesson's total that goes over twenty.
    row(
        "over twenty tasks in all", [](auto& b) { b.count = 19; }, Field::BlockCount);
    row(
        "a range upside down",
        [](auto& b) {
            // The lower end is above the upper one. The range is marked as written, like a range
            // that came from the file.
            b.denominators = {9, 3};
            b.denominatorsWritten = true;
        },
        Field::BlockDenominators);
    row(
        "a question without its {}", [](auto& b) { b.question = "Сравните"; }, Field::BlockQuestion);
    row(
        "a range the kind does not use",
        [](auto& b) {
            // A sound range in itself; the problem is that compare has no use for whole parts, so
            // it must stand at that field and not at the kind.
            b.wholes = {1, 3};
            b.wholesWritten = true;
        },
        Field::BlockWholes);
    // Too narrow for two different tasks: the block as a whole.
    row(
        "ranges too narrow",
        [](auto& b) {
            b.denominators = {2, 2};
            b.denominatorsWritten = true;
        },
        Field::None);
}

void EditorBlocksTest::problemStandsAtTheBlocksField()
{
    QFETCH(Edit, edit);
    QFETCH(Field, field);
    editor::LessonModel m;
    m.reset(draftOf(Blocks));
    // The lesson has to be free of problems first, so that those found after the edit are known to
    // come from it.
    QVERIFY(editor::check(m.draft(), {}, "урок.toml", topicFont()).problems.empty());
    edit(m);
    const editor::Checked c = editor::check(m.draft(), {}, "урок.toml", topicFont());
    QVERIFY(!c.problems.empty());
    for (const editor::FieldProblem& p : c.problems) {
        // One edit may give several problems, and they must all point at this block and this
        // field. The spot and the reader's own position are both checked, as the spot leads to a
        // form field and the position comes with the problem.
        QCOMPARE(p.spot, (editor::Spot{-1, field, -1, 1}));
        QCOMPARE(p.problem.at.block, 1);
    }
    // Where the reader cannot read it, no example is drawn from it.
    QVERIFY(!editor::readBlock(c, m.draft(), 1) || field == Field::BlockCount);
    m.history().undo();
    QVERIFY(editor::check(m.draft(), {}, "урок.toml", topicFont()).problems.empty());
}

void EditorBlocksTest::lessonOfBlocksAloneGetsNoEmptyTask()
{
    const std::string bytes = "topic = \"Т\"\n\n[[generate]]\nkind = \"reduce\"\ncount = 3\n";
    editor::LessonModel m;
    // A draft from such a file must stay without written tasks. An empty one put in for the form's
    // sake would show up in the saved bytes.
    m.reset(draftOf(bytes));
    QVERIFY(m.draft().tasks.empty());
    QCOMPARE(lesson::writeLesson(m.draft()), bytes);
    // Its one block is all the lesson has: it stays.
    QVERIFY(!m.canDeleteBlock());
    // One written task is enough to make the block deletable, as the lesson is then not left
    // empty.
    m.addTask(0);
    QVERIFY(m.canDeleteBlock());
    // The window shows the block where there is no task to show.
    editor::EditorWindow w;
    w.model().reset(draftOf(bytes));
    // With no task to select, the window must settle on the block by itself; nothing here selects
    // a row.
    QCOMPARE(w.currentBlock(), 0);
    QVERIFY(w.blockExample());
}

// Wraps a draft for the recovery format with a fixed time in UTC, so the encoded copy does not
// depend on when or where the test runs.
editor::DraftCopy copyOf(editor::LessonDraft draft)
{
    editor::DraftCopy c;
    c.time = QDateTime::fromString(QStringLiteral("2027-01-03T10:00:00.000Z"), Qt::ISODateWithMs);
    c.draft = std::move(draft);
    return c;
}

void EditorBlocksTest::recoveryCopyKeepsTheBlocks()
{
    // Every field of a block, the flags of the ranges written and a seed past what a JSON number holds.
    editor::LessonDraft d = draftOf(Blocks);
    d.blocks[0].block.question = "Выделите: {}";
    d.blocks[0].block.wholes = {2, 7};
    // The largest unsigned 64-bit value, 2^64 - 1. A double is exact for whole numbers only up to
    // 2^53, so a seed that passed through one would come back changed.
    d.blocks[1].block.seed = 18446744073709551615ULL;
    for (const editor::LessonDraft& draft :
         {d, draftOf("topic = \"Т\"\n[[generate]]\nkind = \"reduce\"\ncount = 3\n")}) {
        // The first draft has every kind of row and the second has blocks and no written task.
        // Comparing the drafts themselves as well as their files catches a lost value that the
        // written lesson would not show.
        const auto back = editor::decodeDraftCopy(editor::encodeDraftCopy(copyOf(draft)));
        QVERIFY(back);
        QCOMPARE(lesson::writeLesson(back->draft), lesson::writeLesson(draft));
        QVERIFY(back->draft == draft);
    }
}

// A task's hints and the lesson's switch come back from the copy; a copy made
// before hints had them reads as a lesson with hints on and none written.
void EditorBlocksTest::recoveryCopyKeepsTheHints()
{
    const editor::LessonDraft d =
        draftOf("topic = \"Т\"\nhints = false\n[[task]]\nquestion = \"Да?\"\noptions = [\"да\", \"нет\"]\n"
                "answer = 1\nhints = [\"\", \"Подумайте ещё.\"]\n");
    // One hint for each option, in the options' order. The empty one for the right answer has to
    // be kept, or the second would move to the first option.
    QCOMPARE(d.tasks.at(0).hints.size(), 2u);
    const QByteArray copy = editor::encodeDraftCopy(copyOf(d));
    const auto back = editor::decodeDraftCopy(copy);
    QVERIFY(back);
    QVERIFY(back->draft == d);

    QJsonObject top = QJsonDocument::fromJson(copy).object();
    QJsonObject lesson = top[QStringLiteral("lesson")].toObject();
    // The Qt JSON values are copies, so a change deep inside does not reach the document by
    // itself. The task is put back into the array, the array into the lesson and the lesson into
    // the root; leaving out a step would test the unchanged copy.
    lesson.remove(QStringLiteral("hints"));
    QJsonArray tasks = lesson[QStringLiteral("tasks")].toArray();
    QJsonObject task = tasks[0].toObject();
    task.remove(QStringLiteral("hints"));
    tasks[0] = task;
    lesson[QStringLiteral("tasks")] = tasks;
    top[QStringLiteral("lesson")] = lesson;
    const auto older = editor::decodeDraftCopy(QJsonDocument(top).toJson());
    QVERIFY(older);
    QVERIFY(older->draft.hints);
    QVERIFY(older->draft.tasks.at(0).hints.empty());

    // One hint for two options: the copy is refused as a whole, since it does not say which option
    // the hint belongs to.
    task[QStringLiteral("hints")] = QJsonArray{QStringLiteral("одна на два варианта")};
    tasks[0] = task;
    lesson[QStringLiteral("tasks")] = tasks;
    top[QStringLiteral("lesson")] = lesson;
    QVERIFY2(!editor::decodeDraftCopy(QJsonDocument(top).toJson()), "hints not one for each option");
}

void EditorBlocksTest::recoveryCopyWithABadBlockIsRefused_data()
{
    // A row swaps one value in a sound copy: block is the index in the copy's list, key the field
    // and value what is put there.
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("unknown kind") << 0 << "kind" << QJsonValue(QStringLiteral("to_nothing"));
    QTest::newRow("no tasks in a block") << 0 << "count" << QJsonValue(0);
    QTest::newRow("a range past its limits") << 0 << "denominators" << QJsonValue(QJsonArray{2, 900});
    QTest::newRow("a range of one number") << 0 << "wholes" << QJsonValue(QJsonArray{2});
    // The lesson has two written tasks, so a block cannot stand after a third.
    QTest::newRow("after a task there is not") << 1 << "after" << QJsonValue(3);
    // The first block stands after one task. With 0 the second would come before it, though it
    // follows it in the list.
    QTest::newRow("blocks out of order") << 1 << "after" << QJsonValue(0);
    QTest::newRow("a seed that is no number") << 1 << "seed" << QJsonValue(QStringLiteral("четыре"));
}

void EditorBlocksTest::recoveryCopyWithABadBlockIsRefused()
{
    QFETCH(int, block);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QJsonObject top = QJsonDocument::fromJson(editor::encodeDraftCopy(copyOf(draftOf(Blocks)))).object();
    // The copy must decode before it is spoilt, so that the refusal at the end can come only from
    // the changed value.
    QVERIFY(editor::decodeDraftCopy(QJsonDocument(top).toJson()));
    QJsonObject lesson = top[QStringLiteral("lesson")].toObject();
    QJsonArray blocks = lesson[QStringLiteral("blocks")].toArray();
    QCOMPARE(blocks.size(), 2);
    QJsonObject b = blocks[block].toObject();
    // Guards the table: with a misspelt key the assignment below would add a new field and leave
    // the real one sound. It also shows that the copy holds the wholes range, which the lesson
    // file does not write for this block.
    QVERIFY(b.contains(key));
    b[key] = value;
    blocks[block] = b;
    lesson[QStringLiteral("blocks")] = blocks;
    top[QStringLiteral("lesson")] = lesson;
    QVERIFY(!editor::decodeDraftCopy(QJsonDocument(top).toJson()));
}

void EditorBlocksTest::blockFormShowsAndEditsTheBlock()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("урок.toml"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(Blocks));
    // Closed before the window opens it, so that the buffered bytes are on disk.
    f.close();
    editor::EditorWindow w;
    w.openFile(path);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* list = w.findChild<QListView*>(QStringLiteral("tasks"));
    // Chosen in the list, the block's form takes the task's place.
    list->setCurrentIndex(list->model()->index(1, 0));
    // Row 1 of the list is block 0: the row counts tasks and blocks together, the block index
    // blocks alone.
    QCOMPARE(w.currentBlock(), 0);
    QWidget* form = w.findChild<QWidget*>(QStringLiteral("blockForm"));
    QVERIFY(form->isVisible());
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("question"))->isVisible());
    auto* kind = w.findChild<QComboBox*>(QStringLiteral("blockKind"));
    QCOMPARE(kind->currentText(), QStringLiteral("Выделить целую часть"));
    QCOMPARE(kind->count(), int(generate::allKinds().size()));
    auto* count = named<QSpinBox>(w, QStringLiteral("число заданий"));
    QCOMPARE(count->value(), 4);
    QCOMPARE(named<QSpinBox>(w, QStringLiteral("знаменатели до"))->value(), 9);
    // The form shows just the ranges the kind draws from. For to_mixed these include the whole
    // parts, but neither the numbers range nor the choice of pairs.
    QVERIFY(named<QSpinBox>(w, QStringLiteral("целые части от"))->isVisible());
    QVERIFY(!named<QSpinBox>(w, QStringLiteral("числа от"))->isVisible());
    QVERIFY(!w.findChild<QComboBox*>(QStringLiteral("blockPairs"))->isVisible());

    // Typed into the box: the file and the list's row follow, and one undo takes it back.
    count->setFocus();
    // The old value is selected, so the keys replace the 4 and are not added to it. The single
    // undo further down must go straight back to 4, with no stop at a half-typed number.
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("12"));
    QCOMPARE(w.model().draft().blocks[0].block.count, 12);
    QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("Двенадцать заданий: выделить целую часть"));
    // The rows after it are numbered anew: the task after the block is the lesson's 14th.
    QCOMPARE(list->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("блок заданий с 2 по 13: выделить целую часть"));
    QCOMPARE(list->model()->index(2, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("14. Да?"));
    QVERIFY(w.isWindowModified());
    w.model().history().undo();
    QCOMPARE(count->value(), 4);
    QCOMPARE(lesson::writeLesson(w.model().draft()), Blocks);

    // Another kind: the ranges it does not draw from go, the one it does stays.
    kind->setCurrentIndex(kind->findText(QStringLiteral("Сократить дробь")));
    // QComboBox emits activated when the user chooses, not when the index is set from code, so the
    // test sends it to act as a user.
    emit kind->activated(kind->currentIndex());
    const generate::Block& b = w.model().draft().blocks[0].block;
    QCOMPARE(b.kind, generate::Kind::Reduce);
    QVERIFY(b.denominatorsWritten);
    // The range both kinds use keeps its values, and the one reduce does not draw from loses its
    // written flag. Left in, it would be a problem of the block, and the list of problems is
    // checked to be empty below.
    QCOMPARE(b.denominators, (generate::Range{2, 9}));
    QVERIFY(!b.wholesWritten);
    QVERIFY(!named<QSpinBox>(w, QStringLiteral("целые части от"))->isVisible());
    QVERIFY(w.problems().empty());

    // The same tasks for everyone: the number is written as the seed.
    auto* seeded = w.findChild<QCheckBox*>();
    for (QCheckBox* c : w.findChildren<QCheckBox*>())
        if (c->accessibleName() == QStringLiteral("одни и те же задания у всех"))
            seeded = c;
    // Ticking the box must write some seed at once. The value is not fixed here, and an exact one
    // is checked only after it is set in the number box.
    seeded->click();
    QVERIFY(w.model().draft().blocks[0].block.seed.has_value());
    named<QSpinBox>(w, QStringLiteral("номер набора заданий"))->setValue(23);
    QCOMPARE(w.model().draft().blocks[0].block.seed, std::optional<std::uint64_t>(23));

    // Back on a task, its form again.
    list->setCurrentIndex(list->model()->index(2, 0));
    // -1 says that no block is on show. The row chosen is the third, which is written task 1.
    QCOMPARE(w.currentBlock(), -1);
    QCOMPARE(w.currentTask(), 1);
    QVERIFY(!form->isVisible());
}

void EditorBlocksTest::taskListButtonsWorkOnBlocks()
{
    editor::EditorWindow w;
    w.model().reset(draftOf(Blocks));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Finds a button by its accessible name. The cast of nullptr at the end gives both returns the
    // same type, which a lambda without a stated return type needs.
    const auto button = [&](const QString& name) {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->accessibleName() == name)
                return b;
        return static_cast<QPushButton*>(nullptr);
    };
    // Added right after the task on show, and shown.
    w.selectTask(0);
    button(QStringLiteral("добавить блок заданий"))->click();
    QCOMPARE(rows(w.model().draft()), QStringLiteral("Какое|to_mixed|to_mixed|Да?|compare"));
    // The new block goes in ahead of the one already there, so it is block 0 and the old to_mixed
    // becomes block 1.
    QCOMPARE(w.currentBlock(), 0);
    // A task moved down past a block: the task goes on being the one on show.
    w.selectTask(0);
    button(QStringLiteral("ниже"))->click();
    QCOMPARE(rows(w.model().draft()), QStringLiteral("to_mixed|Какое|to_mixed|Да?|compare"));
    QCOMPARE(w.currentBlock(), -1);
    // The row moved down by one, but the task is still the first written one, so its index does
    // not change. A selection kept by row would now show the block instead.
    QCOMPARE(w.currentTask(), 0);
    // A block moved up past a task, and still on show.
    w.selectBlock(2);
    button(QStringLiteral("выше"))->click();
    QCOMPARE(rows(w.model().draft()), QStringLiteral("to_mixed|Какое|to_mixed|compare|Да?"));
    // Compare passes a task and no other block, so it is still block 2 after the move.
    QCOMPARE(w.currentBlock(), 2);
    // The delete button's name follows what is on show. It is looked for by the block's wording
    // first, so a missing name fails here and not as a call through null.
    QVERIFY(button(QStringLiteral("удалить блок заданий")));
    button(QStringLiteral("удалить блок заданий"))->click();
    QCOMPARE(rows(w.model().draft()), QStringLiteral("to_mixed|Какое|to_mixed|Да?"));
    // A task added while a block is on show comes right after it.
    w.selectBlock(0);
    button(QStringLiteral("добавить задание"))->click();
    // The two bars side by side are the new task with its empty question. It comes before "Какое"
    // and is therefore written task 0.
    QCOMPARE(rows(w.model().draft()), QStringLiteral("to_mixed||Какое|to_mixed|Да?"));
    QCOMPARE(w.currentTask(), 0);
    QCOMPARE(w.currentBlock(), -1);
}

void EditorBlocksTest::previewDrawsAnotherExample()
{
    editor::EditorWindow w;
    w.model().reset(draftOf(Blocks));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* another = w.findChild<QToolButton*>(QStringLiteral("anotherExample"));
    // Only a block has other examples to draw, so the button is hidden while a written task is on
    // show.
    QVERIFY(!another->isVisible());
    w.selectBlock(0);
    QVERIFY(another->isVisible());
    QVERIFY(w.blockExample());
    QVERIFY(QString::fromStdString(w.blockExample()->question).startsWith(QStringLiteral("Выделите целую часть")));
    // The room as the page check says it of a block's tasks.
    const QString room = w.findChild<QLabel*>(QStringLiteral("room"))->text();
    QCOMPARE(room, QString::fromStdString(lesson::roomOf(*w.blockExample(), true, app::FormPage).text));
    // New draws: not the same task every time.
    QStringList seen{QString::fromStdString(w.blockExample()->question)};
    // Six clicks give seven examples with the first. A single repeat proves nothing, as draws may
    // coincide; the check fails only if all seven are the same.
    for (int i = 0; i < 6; ++i) {
        another->click();
        QVERIFY(w.blockExample());
        seen << QString::fromStdString(w.blockExample()->question);
    }
    seen.removeDuplicates();
    QVERIFY2(seen.size() > 1, qPrintable(seen.join(QLatin1Char('\n'))));
    // A block of its own seed shows its fixed tasks in turn.
    w.selectBlock(1);
    // The block has a count of 2, so there is a second task for the click to move on to. The
    // preview must show the very tasks the generator gives for this block, in their order.
    const std::vector<drill::Task> fixed = generate::tasks(w.model().draft().blocks[1].block, 0);
    QCOMPARE(w.blockExample()->question, fixed[0].question);
    another->click();
    QCOMPARE(w.blockExample()->question, fixed[1].question);
    // A block that does not read shows no example.
    generate::Block b = w.model().draft().blocks[1].block;
    b.question = "Без места для дробей";
    w.model().setBlock(1, Field::BlockQuestion, b);
    // Another block's example, or the last good one, must not stay on show for a block whose
    // question has no place for the numbers.
    QVERIFY(!w.blockExample());
}

void EditorBlocksTest::problemLeadsToTheBlocksField()
{
    editor::EditorWindow w;
    w.model().reset(draftOf(Blocks));
    w.show();
    // Waits for the window to be active and not merely exposed, as keyboard focus is checked below
    // and a widget gets it only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    generate::Block b = w.model().draft().blocks[1].block;
    b.count = 19;
    w.model().setBlock(1, Field::BlockCount, b);
    // Moves away from the block first, so that going to the problem has to change the row and the
    // form and not just the focus.
    w.selectTask(0);
    QCOMPARE(w.problems().size(), std::size_t(1));
    w.goToProblem(0);
    QCOMPARE(w.currentBlock(), 1);
    auto* count = named<QSpinBox>(w, QStringLiteral("число заданий"));
    // Retried for a while, since focus may arrive only after events have been handled.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(count));
    QVERIFY(count->accessibleDescription().startsWith(QStringLiteral("ошибка: ")));
    auto* list = w.findChild<QListView*>(QStringLiteral("tasks"));
    // Row 3 is compare and row 1 is to_mixed. The total of 25 comes from both blocks and the
    // tasks, but only the block at which the problem stands is marked.
    QVERIFY(list->model()->index(3, 0).data(editor::TaskListModel::HasProblemsRole).toBool());
    QVERIFY(!list->model()->index(1, 0).data(editor::TaskListModel::HasProblemsRole).toBool());
}

void EditorBlocksTest::everyBlockControlHasARussianName()
{
    editor::EditorWindow w;
    w.model().reset(draftOf(Blocks));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.selectBlock(1); // compare: its pairs box shown too
    const QStringList names{"вид заданий",
                            "число заданий",
                            "знаменатели от",
                            "знаменатели до",
                            "какие дроби сравнивать",
                            "свой вопрос",
                            "одни и те же задания у всех",
                            "номер набора заданий",
                            "другой пример",
                            "добавить блок заданий"};
    // Gathers the expected names that visible widgets really have. A control that is hidden, or
    // has lost its name, is missing here and fails the comparison at the end. A visible control
    // with a name not in the list goes unnoticed, so a new one has to be added there.
    QStringList shown;
    for (QWidget* c : w.findChildren<QWidget*>())
        if (c->isVisible() && names.contains(c->accessibleName())) {
            shown << c->accessibleName();
            // Heard by what it is for, never by its value.
            QCOMPARE(heard(c), c->accessibleName());
        }
    // Several widgets may have one name, and the order of children means nothing, so both lists
    // are compared sorted and the found one without repeats.
    shown.removeDuplicates();
    shown.sort();
    QStringList expected = names;
    expected.sort();
    QCOMPARE(shown, expected);
    // The list's row is heard as a block.
    auto* list = w.findChild<QListView*>(QStringLiteral("tasks"));
    QCOMPARE(list->model()->index(3, 0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("блок заданий с 7 по 8: сравнить дроби"));
}

// A main of its own in place of the QTest macro, so that the application is prepared before any
// window is made. qExec returns non-zero when tests fail, and that becomes the exit code.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app::prepareApplication(app);
    EditorBlocksTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_editor_blocks.moc"
