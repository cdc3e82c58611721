// What a pupil who cannot see the screen hears: the time and numbers in words,
// and the phrase said after every step of the drill and the stopwatch.
#include "window_fixture.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <memory>

using fd::app::Announcer;
using fd::app::LessonWindow;
using fd::stopwatch::Time;
using namespace fd::test;
using namespace std::chrono_literals;

// Lets a test table hold Time: addColumn and QFETCH find a column's type through its metatype.
Q_DECLARE_METATYPE(Time)

class SpokenTest : public QObject {
    Q_OBJECT

    ManualClock clock;
    // Declared after clock, so it is destroyed first: the function that clock.clock() gives the
    // window keeps a pointer to clock.
    std::unique_ptr<LessonWindow> form;

    // The drill's and the stopwatch's announcers, by the panel they belong to.
    Announcer* drillAnnouncer() const { return form->drillPanel().findChild<Announcer*>(); }
    // Both lookups run anew on each call, because init() builds another window for every test and
    // table row. findChild gives null when there is no announcer, which init() checks.
    Announcer* stopwatchAnnouncer() const { return stopwatchPanel(*form)->findChild<Announcer*>(); }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The key goes to whatever has the focus at that moment, so each step also depends on
        // where the one before left the focus. With no active window focusWidget() is null.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    }
    void press(const char* name) { QTest::mouseClick(control<QAbstractButton>(*form, name), Qt::LeftButton); }

private slots:
    void initTestCase() { fd::app::prepareApplication(*qApp); }
    void init()
    {
        form = std::make_unique<LessonWindow>(clock.clock());
        form->show();
        // Without an active window no widget has the focus, and key() would have nowhere to send
        // its keys.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(drillAnnouncer() && stopwatchAnnouncer());
    }
    void cleanup() { form.reset(); }

    // Time is given as hours, minutes, seconds, tenths. The rows pin the Russian grammar: seconds,
    // tenths and minutes take feminine numerals, hours masculine, and a part that is zero is left
    // out unless the whole time is zero.
    void timeInWords_data()
    {
        QTest::addColumn<Time>("time");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << Time{} << "ноль секунд";
        QTest::newRow("one tenth") << Time{0, 0, 0, 1} << "одна десятая секунды";
        QTest::newRow("two tenths") << Time{0, 0, 0, 2} << "две десятых секунды";
        QTest::newRow("one second") << Time{0, 0, 1, 0} << "одна секунда";
        QTest::newRow("twenty two seconds") << Time{0, 0, 22, 0} << "двадцать две секунды";
        // Eleven ends in one but takes «секунд», where 1 gives «секунда» and 22 gives «секунды».
        QTest::newRow("eleven seconds") << Time{0, 0, 11, 0} << "одиннадцать секунд";
        // With tenths present the unit is said once, after the fraction, and as «секунды» whatever
        // the count of seconds: 12 alone would give «секунд».
        QTest::newRow("seconds and tenths") << Time{0, 0, 12, 1} << "двенадцать и одна десятая секунды";
        QTest::newRow("minute and a fraction")
            << Time{0, 1, 23, 4} << "одна минута двадцать три и четыре десятых секунды";
        QTest::newRow("whole minutes") << Time{0, 2, 0, 0} << "две минуты";
        QTest::newRow("hours masculine") << Time{2, 0, 0, 0} << "два часа";
        QTest::newRow("the last tenth")
            << Time{9, 59, 59, 9} << "девять часов пятьдесят девять минут пятьдесят девять и девять десятых секунды";
        QTest::newRow("one hour one minute") << Time{1, 1, 0, 0} << "один час одна минута";
    }
    void timeInWords()
    {
        QFETCH(Time, time);
        QFETCH(QString, words);
        QCOMPARE(fd::app::spoken::time(time), words);
    }

    void taskIsReadWhenTheWindowIsUp()
    {
        // Polls rather than checking once, so the reading may come a little after the window is
        // active.
        QTRY_VERIFY(drillAnnouncer()->isVisible());
        const QString said = drillAnnouncer()->lastPhrase();
        QVERIFY2(said.startsWith("Задание 1 из десяти. "), qPrintable(said));
        QVERIFY2(said.contains("двенадцать седьмых"), qPrintable(said));
        // Task 1 has two answers, so a third being read would mean that a hidden button is spoken
        // too.
        QVERIFY2(said.contains("Вариант 1, ") && said.contains("Вариант 2, ") && !said.contains("Вариант 3"),
                 qPrintable(said));
        // Signs that a screen reader may skip or spell out must have been turned into words or
        // plain pauses.
        QVERIFY2(!said.contains(QRegularExpression("[/:();—]")), qPrintable(said));
        // Both spellings are needed because contains() minds the case; the lower-case one also
        // catches «Неверно».
        QVERIFY(!said.contains("Верно") && !said.contains("верно")); // nothing gives the answer away
        QCOMPARE(control<QWidget>(*form, "Img_zad")->accessibleName(), said);
    }

    // Each step of the drill, by key as a pupil would, and what is said right after it.
    void everyStepIsSaid()
    {
        // The opening phrase must be out before the first key, or it could be taken for the answer
        // to that key.
        QTRY_VERIFY(!drillAnnouncer()->lastPhrase().isEmpty()); // task 1 read
        key(Qt::Key_1);
        QCOMPARE(drillAnnouncer()->lastPhrase(), QString("Неверно. Ошибки 1."));
        // Enter before the task is solved does not move on: the next key still answers task 1.
        key(Qt::Key_Return);
        QCOMPARE(drillAnnouncer()->lastPhrase(), QString("Не выполнено."));
        key(Qt::Key_2);
        QCOMPARE(drillAnnouncer()->lastPhrase(), QString("Верно. Выполнено 1. Теперь нажмите далее."));
        key(Qt::Key_3); // solved: ignored, nothing new said
        QCOMPARE(drillAnnouncer()->lastPhrase(), QString("Верно. Выполнено 1. Теперь нажмите далее."));
        // The keypad's Enter is a key code of its own, apart from Key_Return, and has to work as
        // well.
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY2(drillAnnouncer()->lastPhrase().startsWith("Задание 2 из десяти. "),
                 qPrintable(drillAnnouncer()->lastPhrase()));

        // The right answers to tasks 2 to 9 in order, each followed by Enter to go on. A wrong one
        // here would leave its task unsolved, and the run would not reach task 10.
        const int keys[] = {Qt::Key_1, Qt::Key_3, Qt::Key_4, Qt::Key_2, Qt::Key_2, Qt::Key_1, Qt::Key_3, Qt::Key_4};
        for (int k : keys) {
            key(k);
            key(Qt::Key_Return);
        }
        QVERIFY(drillAnnouncer()->lastPhrase().startsWith("Задание 10 из десяти. "));
        key(Qt::Key_2);
        // The single error is the wrong key pressed in task 1: going from task to task keeps the
        // counts.
        QCOMPARE(drillAnnouncer()->lastPhrase(),
                 QString("Верно. Выполнено 10. Все задания решены. Верных ответов 10, ошибок 1. "
                         "Чтобы начать сначала, нажмите повторить."));
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(*form, "Btn_2"));

        key(Qt::Key_Return); // a habitual Enter after the end wipes nothing
        // The counts are the task's number, right answers and errors, so a fresh drill reads 1, 0,
        // 0.
        QCOMPARE(form->drillPanel().drill().counts(), (fd::drill::Counts{10, 10, 1}));
        QVERIFY(form->drillPanel().drill().finished());

        key(Qt::Key_Space); // «повторить» has focus
        QVERIFY2(drillAnnouncer()->lastPhrase().startsWith("Начинаем сначала. Задание 1 из десяти. "),
                 qPrintable(drillAnnouncer()->lastPhrase()));
        QCOMPARE(form->drillPanel().drill().counts(), (fd::drill::Counts{1, 0, 0}));
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(*form, "k1"));
    }

    void stopwatchSaysItsTimeOnItsButtonsOnly()
    {
        press("SpeedButton1");
        QCOMPARE(stopwatchAnnouncer()->lastPhrase(), QString("Старт, ноль секунд."));
        const QString afterStart = stopwatchAnnouncer()->lastPhrase();
        for (int i = 0; i < 834; ++i) { // 1:23.4, tick by tick: silent while it runs
            // The clock moves before the tick that reads it. 834 steps of 100 ms make 83.4 s,
            // which is one minute 23.4 seconds.
            clock.t += 100ms;
            stopwatchPanel(*form)->tick();
        }
        QCOMPARE(stopwatchAnnouncer()->lastPhrase(), afterStart);
        press("SpeedButton2");
        QCOMPARE(stopwatchAnnouncer()->lastPhrase(),
                 QString("Пауза, одна минута двадцать три и четыре десятых секунды."));
        press("Button3");
        QCOMPARE(stopwatchAnnouncer()->lastPhrase(), QString("Сброс, ноль секунд."));
    }

    // Tab after «повторить» reaches the stopwatch: it says its time, Space runs and pauses it,
    // Backspace resets it, and the drill's keys still answer from there.
    void stopwatchByKeyboard()
    {
        auto* panel = stopwatchPanel(*form);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(*form, "k1"));
        for (int i = 0; i < 5; ++i) // ответ 2, 3, 4, далее, then past the closed «повторить»
            key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), panel);
        // The same interface is asked again after the pause, so the name has to follow the time
        // and not stay as it was when first queried.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(panel);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QString("Секундомер, ноль секунд"));
        key(Qt::Key_Space);
        QVERIFY(panel->stopwatch().running());
        // No tick is run by hand after this: the pause has to count the 1.2 s itself.
        clock.t += 1200ms;
        key(Qt::Key_Space);
        QVERIFY(!panel->stopwatch().running());
        QCOMPARE(a->text(QAccessible::Name), QString("Секундомер, одна и две десятых секунды"));
        key(Qt::Key_Backspace);
        QCOMPARE(panel->stopwatch().time(), Time{});
        key(Qt::Key_2); // still the drill's
        // 2 is the right answer to task 1, so a count of one shows that the key reached the drill
        // although the stopwatch has the focus.
        QCOMPARE(form->drillPanel().drill().counts().right, 1);
        QVERIFY(!panel->stopwatch().running());
        key(Qt::Key_Tab); // and on round to the first answer
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(*form, "k1"));
    }
};

QTEST_MAIN(SpokenTest)
#include "test_spoken_window.moc"
