// The editor's lesson: what it writes reads back as the same lesson, every
// edit reaches the file and undoes to the same bytes, and every problem is
// found at its task and field and goes when mended.
#include "draft.h"
#include "form_page.h"
#include "lesson_model.h"
#include "look.h"
#include "pages.h"
#include "problems.h"
#include "writer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

using namespace fd;
using editor::Field;
using editor::Spot;

// Data columns hold their values in a QVariant, so both types have to be known to the meta-type
// system before a row can carry them. The macro specialises a Qt template and therefore has to
// stand at global scope, ahead of the unnamed namespace.
Q_DECLARE_METATYPE(std::function<void(editor::LessonModel&)>)
Q_DECLARE_METATYPE(editor::Spot)

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a missing example
// lesson shows as a failed check on its contents.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// No header is passed on, so these bytes hold the lesson alone.
std::string written(const editor::LessonDraft& d) { return lesson::writeLesson(d); }

// A text that does not parse prints its problems and gives a default lesson. Callers then fail on
// the contents, with the reason already in the test log.
lesson::Lesson read(const std::string& bytes)
{
    lesson::Read r = lesson::parse(bytes, "урок.toml");
    if (!r.lesson) {
        for (const auto& p : r.problems)
            qWarning("%s", p.text().c_str());
        return {};
    }
    return *r.lesson;
}

bool same(const lesson::Lesson& a, const lesson::Lesson& b)
{
    // The task counts are compared here, before the loop, because the loop reads both vectors with
    // the one index.
    if (a.topic != b.topic || a.shuffleTasks != b.shuffleTasks || a.shuffleOptions != b.shuffleOptions ||
        a.resultsFolder != b.resultsFolder || a.tasks.size() != b.tasks.size() || a.blocks != b.blocks)
        return false;
    for (std::size_t i = 0; i < a.tasks.size(); ++i) {
        const drill::Task &x = a.tasks[i], &y = b.tasks[i];
        if (x.number != y.number || x.answer != y.answer || x.question != y.question || x.options != y.options ||
            x.spokenQuestion != y.spokenQuestion || x.spokenOptions != y.spokenOptions ||
            x.shuffleOptions != y.shuffleOptions)
            return false;
    }
    return true;
}

// The starting lesson of most tests here, whose numbers the rows rely on. Task 0 has two options
// and no spoken text; task 1 has three options with spoken ones written out. Both have answer 2.
// Tasks and options are counted from 0 in edits, answers from 1, so answer 2 means option index 1.
editor::LessonDraft twoTasks()
{
    return editor::draftOf(read("topic = \"Дроби\"\n[[task]]\nquestion = \"Какой является дробь {12/7}?\"\n"
                                "options = [\"правильной\", \"неправильной\"]\nanswer = 2\n"
                                "[[task]]\nquestion = \"Сравните {1/2} и {1/3}\"\noptions = [\"<\", \">\", \"=\"]\n"
                                "answer = 2\nspoken_options = [\"меньше\", \"больше\", \"равно\"]\n"));
}

// The editor's check and the page check of the written file must measure with the same font, or
// they could disagree on whether a page fits.
QFont topicFont() { return app::lessonFont(app::Face::Unicode, 24); }

} // namespace

// Each test builds its own LessonModel, so no edit or undo step passes from one to the next. A
// slot with a _data partner runs once for each row of it, and QFETCH finds a column by the name
// given there.
class EditorModelTest : public QObject {
    Q_OBJECT
private slots:
    void readsBackAsTheSameLesson_data();
    void readsBackAsTheSameLesson();
    void editReachesTheFileAndUndoesByteForByte_data();
    void editReachesTheFileAndUndoesByteForByte();
    void typingInOneFieldUndoesAsOneStep();
    void problemIsFoundAtItsFieldAndGoesWhenMended_data();
    void problemIsFoundAtItsFieldAndGoesWhenMended();
    void headerCommentsAreKept();
    void limitsAreTheLessonsOwn();
    void spokenFieldTheTeacherWroteIsKept_data();
    void spokenFieldTheTeacherWroteIsKept();
};

void EditorModelTest::readsBackAsTheSameLesson_data()
{
    // The one column is the file's text. What must survive is the lesson read from it, not its
    // spacing or comments.
    QTest::addColumn<QByteArray>("file");
    // The example lessons' round trip is the writer's (tests/unit/test_editor_files.cpp).
    QTest::newRow("comments and odd spacing")
        << QByteArray("# урок\n\n   topic=   \"Тема\"   # тема\n\n[[task]]   \n  question =\"Вопрос {1/2}?\"\n"
                      "options=[ \"да\" ,\n  \"нет\" , ]\nanswer=1\n");
    QTest::newRow("every optional field")
        << QByteArray("topic = \"Т\"\n[[task]]\nquestion = \"Где _x_?\"\noptions = [\"a\", \"b\", \"c\", \"d\"]\n"
                      "answer = 4\nspoken_question = \"где икс\"\nspoken_options = [\"а\", \"бэ\", \"цэ\", \"дэ\"]\n");
    // The no-break spaces in the question and in the first option are TOML escapes, not raw
    // characters. They must read back as the same characters, though the test allows no raw one in
    // what is written.
    QTest::newRow("quotes, backslash, no-break space, literal string")
        << QByteArray("topic = 'Тема \\ без экранов'\n[[task]]\nquestion = \"Слово \\\"в кавычках\\\" и\\u00A0{3/4}\"\n"
                      "options = [\"1\\u00A0кг\", \"2\"]\nanswer = 1\n");
    // The editor cannot change a block yet, but never loses one.
    QTest::newRow("blocks of generated tasks")
        << QByteArray("topic = \"Т\"\n[[generate]]\nkind = \"reduce\"\ncount = 3\nseed = 4\n[[task]]\n"
                      "question = \"Да?\"\noptions = [\"да\", \"нет\"]\nanswer = 1\n[[generate]]\n"
                      "kind = \"compare\"\ncount = 2\npairs = \"different\"\ndenominators = [3, 9]\n");
    // With no [[task]] in the file, the test's demand for a task count above zero holds only if
    // the count takes in the tasks a block makes.
    QTest::newRow("blocks alone")
        << QByteArray("topic = \"Т\"\n[[generate]]\nkind = \"to_mixed\"\ncount = 5\nwholes = [2, 3]\n");
    // The hints stand in the order of the options, one for each of the three, and the right option
    // comes first.
    QTest::newRow("hints, and hints off") << QByteArray(
        "topic = \"Т\"\nhints = false\n[[task]]\nquestion = \"Да?\"\noptions = [\"да\", \"нет\", \"{1/2}\"]\n"
        "answer = 1\nhints = [\"\", \"Нет.\", \"Это {1/2}.\"]\n");
    QTest::newRow("a spoken option said as the program says it")
        << QByteArray("topic = \"Т\"\n[[task]]\nquestion = \"{1/2}\"\noptions = [\"{1/2}\", \"два\"]\nanswer = 1\n"
                      "spoken_options = [\"одна вторая\", \"два раза\"]\n");
}

void EditorModelTest::readsBackAsTheSameLesson()
{
    // The file is read, held as a draft, written and read again, and the two lessons are compared.
    QFETCH(QByteArray, file);
    const lesson::Lesson original = read(file.toStdString());
    // Two failed reads would both give a default lesson and compare as equal. This check keeps a
    // row with a mistake in its text from passing that way.
    QVERIFY(original.taskCount() > 0);
    // Through the editor's model, as a file opened in the editor is held.
    editor::LessonModel model;
    model.reset(editor::draftOf(original));
    const std::string bytes = written(model.draft());
    QVERIFY2(same(read(bytes), original), bytes.c_str());
    // The next three checks are on the bytes, since the reader might forgive what they forbid: a
    // byte order mark, a carriage return, and a raw no-break space, which is C2 A0 in UTF-8 and
    // looks like a plain space in a text editor.
    QVERIFY(!bytes.starts_with("\xEF\xBB\xBF"));
    QVERIFY(bytes.find('\r') == std::string::npos);
    QVERIFY(bytes.find("\xC2\xA0") == std::string::npos);
}

using Edit = std::function<void(editor::LessonModel&)>;
using Check = std::function<bool(const lesson::Lesson&)>;
// Edit needs no declaration of its own: it is an alias of the function type declared at the top,
// and a second one would define the same specialisation twice.
Q_DECLARE_METATYPE(Check)

void EditorModelTest::editReachesTheFileAndUndoesByteForByte_data()
{
    // Each row pairs an edit on the model with a check on the lesson read back from the written
    // file, so an edit that stays in the model alone fails.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Check>("check");
    // The parameter types turn the lambdas into the std::function types of the columns. A bare
    // lambda would not match the column, and a generic one gets its LessonModel& from this
    // conversion.
    const auto row = [](const char* name, Edit e, Check c) { QTest::newRow(name) << e << c; };
    row(
        "topic",
        [](auto& m) {
            m.setText({-1, Field::Topic}, "Новая тема");
        },
        [](const lesson::Lesson& l) { return l.topic == "Новая тема"; });
    row(
        "results folder",
        [](auto& m) {
            // Two texts in a row for one field: the file must have the later one.
            m.setText({-1, Field::ResultsFolder}, "результаты");
            m.setText({-1, Field::ResultsFolder}, "результаты 5 Б");
        },
        [](const lesson::Lesson& l) { return l.resultsFolder == "результаты 5 Б"; });
    row(
        "question",
        [](auto& m) {
            m.setText({1, Field::Question}, "Что {3/4}?");
        },
        [](const lesson::Lesson& l) {
            // The task has no spoken question of its own, so the reader makes one from the new
            // text, and {3/4} becomes «три четвёртых».
            return l.tasks[1].question == "Что {3/4}?" && l.tasks[1].spokenQuestion == "Что три четвёртых?";
        });
    row(
        "option",
        [](auto& m) {
            m.setText({0, Field::Option, 1}, "смешанной");
        },
        [](const lesson::Lesson& l) { return l.tasks[0].options[1] == "смешанной"; });
    row(
        "answer", [](auto& m) { m.setAnswer(1, 3); }, [](const lesson::Lesson& l) { return l.tasks[1].answer == 3; });
    row(
        "spoken question",
        [](auto& m) {
            m.setText({0, Field::SpokenQuestion}, "какая это дробь");
        },
        [](const lesson::Lesson& l) { return l.tasks[0].spokenQuestion == "какая это дробь"; });
    row(
        "spoken option",
        [](auto& m) {
            m.setText({0, Field::SpokenOption, 0}, "правильная");
        },
        [](const lesson::Lesson& l) {
            // One spoken option is set, yet the lesson read back has two: the other is filled from
            // the option's own text.
            return l.tasks[0].spokenOptions == std::vector<std::string>{"правильная", "неправильной"};
        });
    row(
        "spoken option back to the program's own",
        [](auto& m) {
            m.setText({1, Field::SpokenOption, 2}, "");
        },
        [](const lesson::Lesson& l) {
            return l.tasks[1].spokenOptions[2] == "равно";
        }); // «=» read as a teacher reads it
    row(
        "add option",
        [](auto& m) {
            // The new option goes to the end, so with two options before it its index is 2.
            m.addOption(0);
            m.setText({0, Field::Option, 2}, "ни той, ни другой");
        },
        [](const lesson::Lesson& l) {
            return l.tasks[0].options.size() == 3 && l.tasks[0].options[2] == "ни той, ни другой";
        });
    row(
        "remove the right option's neighbour before it", [](auto& m) { m.removeOption(1, 0); },
        [](const lesson::Lesson& l) {
            // The options were <, > and = with answer 2, which is «>». Without the first one «>»
            // is option 1, so the answer has to drop to 1 and the spoken options have to lose
            // their first entry too.
            return l.tasks[1].options == std::vector<std::string>{">", "="} && l.tasks[1].answer == 1 &&
                   l.tasks[1].spokenOptions == std::vector<std::string>{"больше", "равно"};
        });
    row(
        "a hint where the task had none",
        [](auto& m) {
            m.setText({0, Field::Hint, 0}, "Числитель больше знаменателя.");
        },
        [](const lesson::Lesson& l) {
            // Setting one hint makes a list as long as the options. The task that was not touched
            // keeps an empty list.
            return l.tasks[0].hints == std::vector<std::string>{"Числитель больше знаменателя.", ""} &&
                   l.tasks[1].hints.empty();
        });
    row(
        "a hint follows its option when one before it goes",
        [](auto& m) {
            // The hint is set at index 2 and the option at index 0 then removed, so it must be
            // found at index 1 of the two that are left.
            m.setText({1, Field::Hint, 2}, "Дроби не равны.");
            m.removeOption(1, 0);
        },
        [](const lesson::Lesson& l) {
            return l.tasks[1].hints == std::vector<std::string>{"", "Дроби не равны."};
        });
    row(
        "hints off", [](auto& m) { m.setHints(false); }, [](const lesson::Lesson& l) { return !l.hints; });
    row(
        "add task",
        [](auto& m) {
            // The task goes in at index 1 and comes with two options to fill. The old second task
            // moves to index 2, and its number becomes 3.
            m.addTask(1);
            m.setText({1, Field::Question}, "Новый");
            m.setText({1, Field::Option, 0}, "да");
            m.setText({1, Field::Option, 1}, "нет");
        },
        [](const lesson::Lesson& l) {
            return l.tasks.size() == 3 && l.tasks[1].question == "Новый" && l.tasks[2].number == 3;
        });
    // The copy comes right after its source, at index 1.
    row(
        "duplicate task", [](auto& m) { m.duplicateTask(0); },
        [](const lesson::Lesson& l) { return l.tasks.size() == 3 && l.tasks[1].question == l.tasks[0].question; });
    // The two tasks are told apart by their option counts: the one left has three, so it was the
    // second.
    row(
        "delete task", [](auto& m) { m.deleteTask(0); },
        [](const lesson::Lesson& l) { return l.tasks.size() == 1 && l.tasks[0].options.size() == 3; });
    row(
        "move task", [](auto& m) { m.moveTask(1, 0); },
        [](const lesson::Lesson& l) { return l.tasks[0].options.size() == 3 && l.tasks[1].answer == 2; });
}

void EditorModelTest::editReachesTheFileAndUndoesByteForByte()
{
    QFETCH(Edit, edit);
    QFETCH(Check, check);
    editor::LessonModel model;
    model.reset(twoTasks());
    // The bytes before the edit are kept for the comparison after undoing, and those after it for
    // the one after redoing.
    const std::string before = written(model.draft());
    edit(model);
    const std::string after = written(model.draft());
    QVERIFY2(check(read(after)), after.c_str());
    // A row may have made several steps: adding a task also sets three texts. The loop goes back
    // to the start however many there are.
    while (model.history().canUndo())
        model.history().undo();
    QCOMPARE(written(model.draft()), before);
    // The history is clean where reset() left it, so undoing everything must also end the unsaved
    // state, not just restore the text.
    QVERIFY(model.history().isClean());
    while (model.history().canRedo())
        model.history().redo();
    QCOMPARE(written(model.draft()), after);
}

void EditorModelTest::typingInOneFieldUndoesAsOneStep()
{
    editor::LessonModel model;
    model.reset(twoTasks());
    // Each call carries the field's whole text so far, as typing does, and the three merge into
    // one step.
    for (const char* t : {"К", "Ка", "Как"})
        model.setText({0, Field::Question}, t);
    // An edit in another field ends the run, so the question's next text starts a step of its own.
    model.setText({0, Field::Option, 0}, "да");
    model.setText({0, Field::Question}, "Как?");
    // The steps are «К» to «Как», then «да», then «Как?». Undoing two of them gives «Как» again,
    // and the third brings back the first question.
    QCOMPARE(model.history().count(), 3);
    model.history().undo();
    model.history().undo();
    QCOMPARE(model.draft().tasks[0].question, std::string("Как"));
    model.history().undo();
    QCOMPARE(model.draft().tasks[0].question, twoTasks().tasks[0].question);
}

void EditorModelTest::problemIsFoundAtItsFieldAndGoesWhenMended_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Spot>("at");
    // Counted in characters from 0 within the field; -1 means that the problem has no one place in
    // the text.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("words");
    QTest::newRow("empty topic") << Edit([](auto& m) {
        m.setText({-1, Field::Topic}, "");
    }) << Spot{-1, Field::Topic} << 0
                                 << "тема урока пустая";
    QTest::newRow("empty question") << Edit([](auto& m) {
        m.setText({1, Field::Question}, "");
    }) << Spot{1, Field::Question} << 0
                                    << "в вопросе";
    // Task 0 has two options, so 3 is the first answer past them.
    QTest::newRow("answer past the options")
        << Edit([](auto& m) { m.setAnswer(0, 3); }) << Spot{0, Field::Answer} << -1 << "вариантов всего 2";
    // In «ровно {12}» the brace opens at 6, the digits are 7 and 8, and the closing brace, found
    // where a slash was due, is 9. Counted in UTF-8 bytes it would be 14.
    QTest::newRow("fraction without a slash") << Edit([](auto& m) {
        m.setText({1, Field::Option, 2}, "ровно {12}");
    }) << Spot{1, Field::Option, 2} << 9 << "";
    // The no-break space is character 5, the quote 6, the opening brace 7 and the closing one 11.
    // These are places in the field's text, so longer escapes in the file must not shift them.
    QTest::newRow("markup in a no-break spaced question") << Edit([](auto& m) {
        m.setText({0, Field::Question}, "Дробь\u00A0\"{12/}\"");
    }) << Spot{0, Field::Question} << 11 << "";
    // One hundred words of six characters each, space included, make a question of over 600
    // characters. The markup is right, so the page's height is what fails.
    QTest::newRow("page that does not fit") << Edit([](auto& m) {
        std::string q;
        for (int i = 0; i < 100; ++i)
            q += "слово ";
        m.setText({1, Field::Question}, q + "{1/2}?");
    }) << Spot{1, Field::Question} << -1 << "не помещается";
    // Hint index 1 belongs to option 2, which is task 0's answer.
    QTest::newRow("a hint on the right option") << Edit([](auto& m) {
        m.setText({0, Field::Hint, 1}, "Это верно.");
    }) << Spot{0, Field::Hint, 1} << -1 << "а он верный";
    // A folder of spaces is a problem, while no folder at all is none: the starting lesson names
    // none and has to pass.
    QTest::newRow("blank results folder") << Edit([](auto& m) {
        m.setText({-1, Field::ResultsFolder}, "  ");
    }) << Spot{-1, Field::ResultsFolder} << -1
                                          << "папка результатов пустая";
    QTest::newRow("results folder with a line break") << Edit([](auto& m) {
        m.setText({-1, Field::ResultsFolder}, "итоги\n5 Б");
    }) << Spot{-1, Field::ResultsFolder} << -1 << "управляющих знаков";
}

void EditorModelTest::problemIsFoundAtItsFieldAndGoesWhenMended()
{
    QFETCH(Edit, edit);
    QFETCH(Spot, at);
    QFETCH(int, position);
    QFETCH(QString, words);
    editor::LessonModel model;
    model.reset(twoTasks());
    // The starting lesson must have no problems, or the first one found later might not come from
    // the edit.
    QVERIFY(editor::problemsOf(model.draft(), {}, "урок.toml", topicFont()).empty());
    edit(model);
    const auto found = editor::problemsOf(model.draft(), {}, "урок.toml", topicFont());
    QVERIFY(!found.empty());
    // Only the first problem is compared, so the one under test must come before any other the
    // edit causes.
    const editor::FieldProblem& p = found.front();
    QVERIFY2(p.spot == at, p.problem.text().c_str());
    QVERIFY2(QString::fromStdString(p.problem.message).contains(words), p.problem.text().c_str());
    // The place as data, from the reader and the page check themselves.
    QCOMPARE(p.position, position);
    // Exactly what --check says of the written file.
    lesson::Read r = lesson::parse(written(model.draft()), "урок.toml");
    // Parsing measures no pages. This adds the problems of tasks that do not fit, and the row with
    // the long question needs them for the comparison below.
    lesson::checkPages(r, topicFont(), app::FormPage);
    QCOMPARE(r.problems.front().text(), p.problem.text());
    // Undoing is the mending here, so the problems must follow the history as well as the edits.
    while (model.history().canUndo())
        model.history().undo();
    QVERIFY(editor::problemsOf(model.draft(), {}, "урок.toml", topicFont()).empty());
}

void EditorModelTest::headerCommentsAreKept()
{
    const QByteArray file = readAll(QStringLiteral(FD_LESSONS_DIR "/comparing.toml"));
    // The view borrows the array's bytes, so the array has to stay alive and unchanged while the
    // view is used.
    const std::string_view bytes(file.constData(), std::size_t(file.size()));
    const lesson::Comments c = lesson::commentsOf(bytes);
    QVERIFY(c.header.starts_with("# Сравнение дробей"));
    // The example file has comments in its header alone; one added further down would fail here.
    QVERIFY(!c.others);
    const std::string out = lesson::writeLesson(read(std::string(bytes)), c.header);
    QVERIFY(out.starts_with(c.header));
    // A comment behind a value is not part of the header and counts among the others. A # inside a
    // quoted string, as in the next check, is text and no comment.
    QVERIFY(lesson::commentsOf("topic = \"т\" # а вот\n").others);
    QVERIFY(!lesson::commentsOf("topic = \"т # не комментарий\"\n").others);
}

// What the reader takes, the model allows, and no more: an edit past a limit is no edit.
void EditorModelTest::limitsAreTheLessonsOwn()
{
    editor::LessonModel model;
    model.reset(twoTasks());
    // Task 0 already has the fewest options allowed, so this must change nothing.
    model.removeOption(0, 1);
    QCOMPARE(model.draft().tasks[0].options.size(), std::size_t(drill::MinOptionCount));
    // Task 1 has three options: the first call makes the fourth and the second is refused.
    model.addOption(1);
    model.addOption(1);
    QCOMPARE(model.draft().tasks[1].options.size(), std::size_t(drill::AnswerCount));
    // The added option is given a text, or it would be a problem in the check of the full lesson
    // below.
    model.setText({1, Field::Option, 3}, "не знаю");
    while (model.canAddTask())
        model.duplicateTask(0);
    // A refused edit must leave no undo step either, so the count is taken before two more tasks
    // are tried.
    const int steps = model.history().count();
    model.duplicateTask(0);
    model.addTask(0);
    QCOMPARE(model.draft().tasks.size(), std::size_t(drill::MaxTaskCount));
    QCOMPARE(model.history().count(), steps);
    QVERIFY(editor::problemsOf(model.draft(), {}, "урок.toml", topicFont()).empty());
    while (model.canDeleteTask())
        model.deleteTask(0);
    // One task is left by now, and the refusal has to come from deleteTask() itself, not just from
    // a caller that asks canDeleteTask() first.
    model.deleteTask(0);
    QCOMPARE(model.draft().tasks.size(), std::size_t(1));
}

void EditorModelTest::spokenFieldTheTeacherWroteIsKept_data()
{
    QTest::addColumn<QByteArray>("file");
    // The exact line, its line break included, that has to be in the saved file until the field is
    // emptied.
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<int>("task");
    // The index is that of the task with this line in the example lesson. The line must stand in
    // that task alone, or emptying its fields would not take it out of the file.
    QTest::newRow("spoken options as the program reads them")
        << readAll(QStringLiteral(FD_LESSONS_DIR "/comparing.toml"))
        << QByteArray("spoken_options = [\"меньше\", \"больше\", \"равно\"]\n") << 3;
    QTest::newRow("a spoken question as the program reads it")
        << QByteArray("topic = \"Т\"\n[[task]]\nquestion = \"Какая дробь {1/2}?\"\noptions = [\"да\", \"нет\"]\n"
                      "answer = 1\nspoken_question = \"Какая дробь одна вторая?\"\n")
        << QByteArray("spoken_question = \"Какая дробь одна вторая?\"\n") << 0;
}

// Open, change another task's question, save: what the teacher wrote by hand
// stays, even where it says what the program would; an emptied field goes.
void EditorModelTest::spokenFieldTheTeacherWroteIsKept()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, kept);
    QFETCH(int, task);
    // The reader fills in spoken text where the file has none, so a lesson alone cannot tell the
    // teacher's words from the program's. The draft is therefore made from the whole Read.
    const lesson::Read r = lesson::parse(file.toStdString(), "урок.toml");
    QVERIFY(r.lesson);
    editor::LessonModel model;
    model.reset(editor::draftOf(r));
    // In the second row this is the very task with the spoken question. Its question gets longer,
    // and the spoken one must still stay as it was written.
    model.setText({0, Field::Question}, model.draft().tasks[0].question + " Подумайте.");
    QVERIFY(QByteArray::fromStdString(written(model.draft())).contains(kept));
    // The start of the line tells which fields to empty. The spoken options are set to spaces,
    // which must count as empty too.
    if (kept.startsWith("spoken_question"))
        model.setText({task, Field::SpokenQuestion}, "");
    else
        for (int k = 0; k < int(model.draft().tasks[std::size_t(task)].options.size()); ++k)
            model.setText({task, Field::SpokenOption, k}, "  ");
    QVERIFY(!QByteArray::fromStdString(written(model.draft())).contains(kept));
}

// Fonts and page measuring need a QApplication, and it has to exist before any test asks for them.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    EditorModelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_editor_model.moc"
