// The window with a teacher's lesson: its topic, pictures set at run time,
// heading, counters and end at the lesson's own count, and the task in words;
// the written stand-in when a picture cannot be had, a mixed number in it kept
// apart; keys with Ctrl or Alt answer nothing.
#include "form_page.h"
#include "window_fixture.h"

#include "pages.h"
#include "screen_reader.h"
#include "spoken_lesson.h"

#include <QAbstractButton>
#include <QtTest>

#include <algorithm>
#include <future>
#include <memory>

using namespace fd;
using fd::test::control;

// Drives a real LessonWindow by mouse clicks and keys on widgets found by name, and compares what
// it shows and says with the lesson behind it. A test gets a lesson from a file, from text or from
// the built-in one, passes it to open() with a source of pictures, then walks the tasks: read the
// labels, picture and phrase, answer, go on with Btn_zd, start again with Btn_2. The window in
// form is the state the helpers share, so open() must come before them, and cleanup() drops it
// between tests. Where a seed is needed, it goes into the environment before open().
class FileLessonWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<app::LessonWindow> form;

    // A file that does not load gives an empty lesson here, not a failure; the count of 5 in
    // fiveTasksAreCountedAndEndAtFive() is what then tells.
    static lesson::Lesson comparing()
    {
        const lesson::Read read = lesson::load(FD_LESSONS_DIR "/comparing.toml", "comparing.toml",
                                               app::lessonFont(app::Face::Unicode, 24), app::FormPage);
        return read.lesson ? *read.lesson : lesson::Lesson{};
    }
    // QVERIFY returns from the function it stands in: if the window is not exposed in time, the
    // test is marked failed but its slot goes on after this call.
    void open(const lesson::Lesson& lesson, app::TaskPictures pictures)
    {
        form = std::make_unique<app::LessonWindow>(lesson, std::move(pictures));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    QString text(const char* name) const { return control<QLabel>(*form, name)->text(); }
    void click(const char* name) { QTest::mouseClick(control<QAbstractButton>(*form, name), Qt::LeftButton); }
    // Answers are numbered from 1, as task.answer is, so the number goes into the button's name
    // unchanged.
    QString answerName(int n) const { return QStringLiteral("k%1").arg(n); }
    void clickAnswer(int n) { QTest::mouseClick(control<QAbstractButton>(*form, qPrintable(answerName(n))), Qt::LeftButton); }
    // Looked up at each call, so it belongs to the window now in form and not to an earlier one.
    app::Announcer* announcer() const { return form->drillPanel().findChild<app::Announcer*>(); }

private slots:
    // Qt Test runs this after each test, a failed one too, so no window or counter passes to the
    // next.
    void cleanup() { form.reset(); }

    // `--spoken` prints, task by task, what the notification says as each comes on show.
    void spokenLessonIsWhatTheNotificationSays()
    {
        const lesson::Lesson lesson = comparing();
        open(lesson, app::TaskPictures::typeset());
        QStringList heard;
        for (const drill::Task& task : lesson.tasks) {
            // Runs the event loop while it waits, so a phrase that comes a little after the window
            // is still caught. The phrase is taken before the answer is clicked, as the verdict
            // would replace it.
            QTRY_VERIFY(!announcer()->lastPhrase().isEmpty());
            heard << announcer()->lastPhrase();
            clickAnswer(task.answer);
            if (task.number < 5)
                click("Btn_zd");
        }
        // Five phrases make four blank lines between them and a single newline at the end.
        QCOMPARE(QString::fromStdString(app::spokenLesson(lesson)), heard.join(QStringLiteral("\n\n")) + '\n');
    }

    // One wrong and one right answer per task, five tasks, hence 5 in both counters at the end.
    void fiveTasksAreCountedAndEndAtFive()
    {
        const lesson::Lesson lesson = comparing();
        QCOMPARE(lesson.tasks.size(), 5u);
        open(lesson, app::TaskPictures::typeset());
        QCOMPARE(text("L_tema"), QStringLiteral("Сравнение дробей"));
        for (const drill::Task& task : lesson.tasks) {
            QCOMPARE(text("Lbl_zad"), QStringLiteral("Задание  %1").arg(task.number));
            QCOMPARE(text("Lbl_nz"), QString::number(task.number));
            auto* picture = control<app::PictureBox>(*form, "Img_zad");
            QVERIFY(!picture->picture().isNull());
            QCOMPARE(picture->size(), QSize(app::FormPage.width, lesson::pageHeight(task, app::FormPage)));
            // The frame follows the page's height, which differs with the task, and stands 10
            // above it.
            QCOMPARE(control<QWidget>(*form, "Shp_z")->height(), picture->height() + 10);
            QVERIFY(picture->accessibleName().startsWith(QStringLiteral("Задание %1 из пяти. ").arg(task.number)));
            // Gives another button than the right one for answers 1 to 4: 2 gives 3, and 4 wraps
            // round to 1.
            clickAnswer(task.answer % 4 + 1); // wrong first
            // A right answer after a wrong one still counts as right; without that Lbl_np would
            // not reach 5 below.
            clickAnswer(task.answer);
            if (task.number < 5)
                click("Btn_zd");
        }
        QCOMPARE(text("Lbl_np"), QStringLiteral("5"));
        QCOMPARE(text("Lbl_nn"), QStringLiteral("5"));
        // After the last task there is nothing to go on to, only the repeat, which is why the
        // loops here press Btn_zd only before the fifth.
        QVERIFY(!control<QAbstractButton>(*form, "Btn_zd")->isEnabled());
        QVERIFY(control<QAbstractButton>(*form, "Btn_2")->isEnabled());
        QVERIFY(announcer()->lastPhrase().contains(QStringLiteral("Все задания решены. Верных ответов 5, ошибок 5.")));
        click("Btn_2");
        QCOMPARE(text("Lbl_zad"), QStringLiteral("Задание  1"));
        QCOMPARE(text("Lbl_np"), QStringLiteral("0"));
    }

    // Set afresh at the screen's ratio (run at 1, 1.5 and 2), never an enlarged 1x page.
    void picturesAreDrawnAtTheScreensRatio()
    {
        open(comparing(), app::TaskPictures::typeset());
        auto* picture = control<app::PictureBox>(*form, "Img_zad");
        const qreal ratio = form->devicePixelRatioF();
        // With the variable unset 1 is expected, so such a run needs a screen whose own ratio is
        // 1.
        QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
        QCOMPARE(picture->picture().devicePixelRatio(), ratio);
        // The image holds device pixels and the box logical ones. At 1.5 an odd width falls on
        // half a pixel, hence the rounding.
        QCOMPARE(picture->picture().width(), qRound(app::FormPage.width * ratio));
        QCOMPARE(picture->size().width(), app::FormPage.width);
    }

    void theTaskIsSpokenFromItsMarkup()
    {
        const lesson::Lesson lesson = comparing();
        open(lesson, app::TaskPictures::typeset());
        QCOMPARE(control<QWidget>(*form, "Img_zad")->accessibleName(),
                 QStringLiteral("Задание 1 из пяти. Какая из дробей больше: три седьмых или пять седьмых? "
                                "Вариант 1, три седьмых. Вариант 2, пять седьмых. Вариант 3, они равны."));
    }

    // A shuffled lesson shows, start after start, the page of the task as
    // shown, its options in their new order, read aloud in that order, and
    // counts its tasks as shown. The first page set ahead belongs to the
    // lesson's first task as written: it must not stand in for another task
    // numbered 1.
    void aShuffledLessonShowsAndReadsTheShownOrder()
    {
        lesson::Lesson lesson = comparing();
        lesson.shuffleTasks = lesson.shuffleOptions = true;
        // Set before open() and kept until firstShownTask() has been compared with the drill, so
        // that both work under the same seed.
        qputenv("FD_SHUFFLE_SEED", "5");
        std::promise<app::TaskPictures::FirstPage> first;
        const drill::Task& written = lesson.tasks.front();
        // The promise is fulfilled before the window sees its future, so the page is ready at once
        // and the test does not depend on the timing of a drawing thread. The words stored with it
        // tell which task it belongs to.
        first.set_value({app::TaskPictures::wordsOf(written), true, lesson::pageHeight(written, app::FormPage),
                         lesson::drawPage(written, qApp->devicePixelRatio(), app::FormPage)});
        open(lesson, app::TaskPictures::typeset(first.get_future().share()));
        // What the program sets ahead is what the drill shows first.
        QCOMPARE(app::TaskPictures::wordsOf(app::firstShownTask(lesson)),
                 app::TaskPictures::wordsOf(form->drillPanel().drill().task()));
        qunsetenv("FD_SHUFFLE_SEED");
        auto* picture = control<app::PictureBox>(*form, "Img_zad");
        QStringList orders;
        bool anotherFirst = false; // a task 1 shown that is not the one set ahead
        for (int round = 0; round < 3; ++round) {
            QString order;
            for (int n = 1; n <= 5; ++n) {
                // Fetched anew for each n, since the click on Btn_zd or Btn_2 changes the task on
                // show.
                const drill::Task& shown = form->drillPanel().drill().task();
                QCOMPARE(shown.number, n);
                anotherFirst |= n == 1 && app::TaskPictures::wordsOf(shown) != app::TaskPictures::wordsOf(written);
                QCOMPARE(text("Lbl_zad"), QStringLiteral("Задание  %1").arg(n));
                QCOMPARE(picture->size(), QSize(app::FormPage.width, lesson::pageHeight(shown, app::FormPage)));
                // Compared with a page drawn here for the task on show, so the page set ahead, if
                // put up for another task, would fail.
                QCOMPARE(picture->picture(), lesson::drawPage(shown, form->devicePixelRatioF(), app::FormPage));
                const QString said = picture->accessibleName();
                QVERIFY2(said.startsWith(QStringLiteral("Задание %1 из пяти. ").arg(n)), qPrintable(said));
                for (int k = 1; k <= shown.optionCount(); ++k)
                    QVERIFY2(said.contains(QStringLiteral("Вариант %1, ").arg(k) +
                                           QString::fromStdString(shown.spokenOptions[std::size_t(k - 1)])),
                             qPrintable(said));
                // The right option is the one the lesson marks right, wherever it now stands.
                const auto from = std::find_if(lesson.tasks.begin(), lesson.tasks.end(),
                                               [&](const drill::Task& t) { return t.question == shown.question; });
                // The task is found by its question because shown.number is its place in this
                // round, not its number in the file. This needs the questions of the lesson to
                // differ.
                QVERIFY(from != lesson.tasks.end());
                // Compares the texts of the two right options, not their numbers, which the
                // shuffle may change.
                QCOMPARE(shown.options[std::size_t(shown.answer - 1)], from->options[std::size_t(from->answer - 1)]);
                // Task 3 with {1/2} as its first option would add "3{1/2}", so a change in the
                // order of tasks or in which option comes first changes the string.
                order += QString::number(from->number) + QString::fromStdString(shown.options.front());
                clickAnswer(shown.answer);
                // No wrong answer is given in this walk, and Btn_2 sets the counter back, so it
                // equals n in each round.
                QCOMPARE(text("Lbl_np"), QString::number(n));
                if (n < 5)
                    click("Btn_zd");
            }
            orders << order;
            click("Btn_2");
        }
        // Fails only if all three rounds agree; two alike by chance are allowed.
        QVERIFY2(orders[0] != orders[1] || orders[1] != orders[2], qPrintable(orders.join(QLatin1Char(' '))));
        QVERIFY2(anotherFirst, "with this seed task 1 is always the page set ahead: the test cannot tell");
    }

    // A lesson of generated tasks: each start and each «повторить» shows the
    // tasks drawn for it from the run's seed, each page drawn and fitting, the
    // right option the one the drill judges right.
    void aGeneratedLessonDrawsNewTasksAtEachRepeat()
    {
        const lesson::Read read = lesson::load(FD_LESSONS_DIR "/generated.toml", "generated.toml",
                                               app::lessonFont(app::Face::Unicode, 24), app::FormPage);
        QVERIFY(read.lesson);
        const lesson::Lesson& lesson = *read.lesson;
        const int count = lesson.taskCount();
        qputenv("FD_SHUFFLE_SEED", "11");
        open(lesson, app::TaskPictures::typeset());
        auto* picture = control<app::PictureBox>(*form, "Img_zad");
        QStringList firsts;
        for (int start = 0; start < 3; ++start) {
            // Start 0 is the opening of the window, 1 and 2 follow a click on Btn_2. The list is
            // drawn here apart from the window, so the seed must stay set until the last round is
            // over.
            const std::vector<drill::Task> drawn = app::tasksOfStart(lesson, start);
            QCOMPARE(int(drawn.size()), count);
            for (int n = 1; n <= count; ++n) {
                const drill::Task& shown = form->drillPanel().drill().task();
                QCOMPARE(shown.question, drawn[std::size_t(n - 1)].question);
                QVERIFY(lesson::pageFits(shown, app::FormPage));
                QCOMPARE(picture->picture(), lesson::drawPage(shown, form->devicePixelRatioF(), app::FormPage));
                // mistakes runs parallel to options, and its entry for the right option must be
                // empty. A task with no kind is passed over and its mistakes are not read.
                if (!shown.kind.empty())
                    QVERIFY(shown.mistakes[std::size_t(shown.answer - 1)].empty());
                clickAnswer(shown.answer);
                QCOMPARE(text("Lbl_np"), QString::number(n));
                if (n < count)
                    click("Btn_zd");
            }
            // Notes the second task of this start, before Btn_2 replaces the list; the lesson must
            // have at least two tasks.
            firsts << QString::fromStdString(form->drillPanel().drill().tasks()[1].question);
            click("Btn_2");
        }
        qunsetenv("FD_SHUFFLE_SEED");
        QVERIFY2(firsts[0] != firsts[1] || firsts[1] != firsts[2], qPrintable(firsts.join(QLatin1Char(' '))));
    }

    // Without its picture a task is written out in full, every option with its number.
    void theWrittenStandInKeepsEveryOption()
    {
        const lesson::Lesson& lesson = lesson::builtin();
        app::TaskPictures none = app::TaskPictures::builtin();
        // A null image for any task makes the box fall back on its written placeholder.
        none.picture = [](const drill::Task&) { return QImage(); };
        open(lesson, none);
        for (const drill::Task& task : lesson.tasks) {
            const QString written = control<app::PictureBox>(*form, "Img_zad")->placeholder();
            QVERIFY2(written.contains(QStringLiteral("Задание %1. ").arg(task.number)), qPrintable(written));
            for (int i = 1; i <= task.optionCount(); ++i) {
                QString option = QString::fromStdString(task.options[std::size_t(i - 1)]);
                option.replace(QChar(0xa0), QLatin1Char(' ')).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
                option.remove(QLatin1Char('_'));
                QVERIFY2(written.contains(QStringLiteral("%1) ").arg(i) + option), qPrintable(written));
            }
            // With three options there must be no "4) ", so an option too many is noticed as well
            // as one lost.
            QVERIFY2(!written.contains(QStringLiteral("%1) ").arg(task.optionCount() + 1)), qPrintable(written));
            clickAnswer(task.answer);
            click("Btn_zd");
        }
    }

    // The stand-in writes a mixed number with its whole part apart, as the
    // page draws it: «3 2/5», never «32/5», a different number.
    void theWrittenStandInKeepsAWholePartApart()
    {
        // A digit right before the brace makes the number mixed: 3{2/5} and 2{7/5} have a whole
        // part, {17/5} and {5/5} have none.
        const lesson::Read read = lesson::parse("topic = \"Смешанные числа\"\n"
                                                "[[task]]\n"
                                                "question = \"Запишите в виде неправильной дроби: 3{2/5}\"\n"
                                                "options = [\"{17/5}\", \"{5/5}\", \"2{7/5}\"]\n"
                                                "answer = 1\n",
                                                "смешанные.toml");
        QVERIFY(read.lesson);
        app::TaskPictures none = app::TaskPictures::builtin();
        none.picture = [](const drill::Task&) { return QImage(); };
        open(*read.lesson, none);
        QCOMPARE(control<app::PictureBox>(*form, "Img_zad")->placeholder(),
                 QStringLiteral("Рисунок задания не удалось показать.\n\n"
                                "Задание 1. Запишите в виде неправильной дроби: 3 2/5\n"
                                "1) 17/5   2) 5/5   3) 2 7/5"));
    }

    // A value must have exactly its column's type, so a single modifier is wrapped in
    // Qt::KeyboardModifiers; two joined with | have that type already.
    void keysWithCtrlOrAltAnswerNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Ctrl+2") << int(Qt::Key_2) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Alt+1") << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Ctrl+Shift+3") << int(Qt::Key_3) << (Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Meta+4") << int(Qt::Key_4) << Qt::KeyboardModifiers(Qt::MetaModifier);
        QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier);
    }

    void keysWithCtrlOrAltAnswerNothing()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        open(lesson::builtin(), app::TaskPictures::builtin());
        auto* k1 = control<QWidget>(*form, "k1");
        // Sent to the answer button and then to the window itself, so a handler in either place
        // would be noticed.
        QTest::keyClick(k1, Qt::Key(key), modifiers);
        QTest::keyClick(form.get(), Qt::Key(key), modifiers);
        QCOMPARE(text("Lbl_nn"), QStringLiteral("0"));
        QCOMPARE(text("Lbl_np"), QStringLiteral("0"));
        QCOMPARE(text("L_ver"), QString());
        QVERIFY(!control<QWidget>(*form, "ind")->isVisible());
        // The same key alone does answer: the test would see it.
        QTest::keyClick(k1, Qt::Key_1);
        // Option 1 is wrong in the first built-in task, so the bare key adds an error, which shows
        // that the zeros above come from the modifiers.
        QCOMPARE(text("Lbl_nn"), QStringLiteral("1"));
    }
};

QTEST_MAIN(FileLessonWindow)
#include "test_file_lesson_window.moc"
