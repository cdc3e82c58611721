// Answering by keyboard and what a screen reader is told.
#include "window_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

using fd::app::LessonWindow;
using namespace fd::test;

namespace {

// One accessibility event as listen() received it. The object pointer serves only for comparison
// and is never followed, since a record can outlast the window it came from.
struct Heard {
    QObject* object;
    QAccessible::Event type;
};
std::vector<Heard> heard;
// QAccessible takes a plain function as its update handler, with no place for an object of ours,
// so the events are gathered in a variable at file scope.
void listen(QAccessibleEvent* e) { heard.push_back({e->object(), e->type()}); }

// Counts since heard was last cleared, so a test that acts twice without clearing expects 2, not
// 1.
int heardFrom(QObject* o, QAccessible::Event type)
{
    int n = 0;
    for (const Heard& h : heard)
        n += h.object == o && h.type == type;
    return n;
}

// Asks the accessible interface, as a screen reader would, and not the widget's own property, so a
// name the interface works out for itself is seen too. The object must have such an interface.
QString name(QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); }
QString description(QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Description); }

// Every text anywhere in the window's accessible tree.
void collectTexts(QAccessibleInterface* node, QStringList& out)
{
    // A child may have no interface; that branch ends here.
    if (!node)
        return;
    for (auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        if (const QString s = node->text(t); !s.isEmpty())
            out << s;
    for (int i = 0; i < node->childCount(); ++i)
        collectTexts(node->child(i), out);
}

// Every control these tests touch; checked once per test so a missing one fails cleanly.
const char* const kUsedControls[] = {"L_ver",  "Lbl_nz", "Lbl_np",  "Lbl_nn",       "Lbl_zad",     "ind",
                                     "k1",     "k2",     "k3",      "k4",           "Btn_zd",      "Btn_2",
                                     "Shape2", "Image1", "Img_zad", "Img_s_01",     "Label2",      "Label3",
                                     "Label7", "Timer1", "Button3", "SpeedButton1", "SpeedButton2"};

} // namespace

// Sends keys to the window and checks the outcome in its labels, in the drill's own state, and in
// the names and events a screen reader gets. initTestCase() installs listen() and switches
// accessibility on once for all tests; init() then builds a fresh window for each test and
// cleanup() destroys it. Stopwatch time is moved by adding to clock.t, and tick() then makes the
// panel take note of it.
class KeysAccessWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LessonWindow> form;
    // Shared by all tests and not set back between them. This does no harm because a test starts
    // the stopwatch first and adds its time afterwards, so only the difference counts.
    ManualClock clock;

    // Goes to the widget with the focus, as a real key would, and to the window when nothing has
    // it; the "no focus" row depends on the second case.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), k, m);
    }
    // The digit keys follow one another in Qt::Key, so 3 gives Key_3; n must be from 0 to 9.
    Qt::Key answerKey(int n) const { return static_cast<Qt::Key>(Qt::Key_0 + n); }
    // Read from the drill at each call, because the answer changes as the tasks go by.
    int rightAnswer() const { return form->drillPanel().drill().task().answer; }
    QObject* object(const char* name) const { return control<QObject>(*form, name); }
    QWidget* widget(const char* name) const { return control(*form, name); }
    QLabel* label(const char* name) const { return control<QLabel>(*form, name); }
    QPushButton* button(const char* name) const { return control<QPushButton>(*form, name); }
    void press(const char* stopwatchButton)
    {
        QTest::mouseClick(control<QToolButton>(*form, stopwatchButton), Qt::LeftButton);
    }
    void tick() { stopwatchPanel(*form)->tick(); }
    // Leaves the next task on show. On the last task there is none, and Return changes nothing, so
    // that one is answered without this helper.
    void solveByKeys()
    {
        key(answerKey(rightAnswer()));
        key(Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        fd::app::prepareApplication(*qApp);
        QAccessible::installUpdateHandler(listen);
        // The offscreen platform has no screen reader bridge; switch its stand-in on
        // so that events reach the handler above.
        QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(bridge);
        bridge->setActive(true);
        QVERIFY(QAccessible::isActive());
    }
    void init()
    {
        form = std::make_unique<LessonWindow>(clock.clock());
        for (const char* used : kUsedControls)
            QVERIFY2(form->findChild<QObject*>(QString::fromLatin1(used)), used);
        form->show();
        // The focus widget exists only in an active window, and key() aims at it, so the window is
        // made active and waited for.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Comes last, so that the events of building and showing the window are not counted as a
        // test's own.
        heard.clear();
    }
    void cleanup() { form.reset(); }

    void keysAnswerLikeClicks_data()
    {
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("focus"); // "": where the window puts it; "none": nothing has it
        QTest::newRow("top row") << false << QString();
        QTest::newRow("keypad") << true << QString();
        QTest::newRow("focus on далее") << false << QString("Btn_zd");
        QTest::newRow("focus on the stopwatch") << false << QString("GroupBox1");
        QTest::newRow("no focus") << false << QString("none");
    }
    // One task is taken through a wrong key, the right one, keys after the answer and Enter, with
    // the counters and the marker read after each step.
    void keysAnswerLikeClicks()
    {
        QFETCH(bool, keypad);
        QFETCH(QString, focus);
        if (focus == "none") {
            QApplication::focusWidget()->clearFocus();
            QVERIFY(!QApplication::focusWidget());
        } else if (!focus.isEmpty()) {
            widget(qPrintable(focus))->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), widget(qPrintable(focus)));
        }
        const Qt::KeyboardModifiers m = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        // Any number but the right one will do: the first task's answer is 2, so wrong is 1.
        const int right = form->drillPanel().drill().task().answer, wrong = right == 1 ? 2 : 1;
        const auto digit = [](int n) { return Qt::Key(Qt::Key_1 + n - 1); };
        const auto buttonLeft = [](int n) { return formRect(QString("k%1").arg(n)).x(); };
        key(digit(wrong), m);
        QCOMPARE(label("L_ver")->text(), QString("неверно"));
        QCOMPARE(label("Lbl_nn")->text(), QString("1"));
        // The marker must stand at the left edge of the button whose number was pressed.
        QCOMPARE(widget("ind")->x(), buttonLeft(wrong));
        key(digit(right), m);
        // A right answer leaves the verdict empty; Lbl_np and the marker show that it was taken.
        QCOMPARE(label("L_ver")->text(), QString());
        QCOMPARE(label("Lbl_np")->text(), QString("1"));
        QCOMPARE(widget("ind")->x(), buttonLeft(right));
        for (int n = 1; n <= fd::drill::AnswerCount; ++n)
            key(digit(n), m); // ignored once solved
        QCOMPARE(label("Lbl_nn")->text(), QString("1"));
        QCOMPARE(widget("ind")->x(), buttonLeft(right));
        key(keypad ? Qt::Key_Enter : Qt::Key_Return, m);
        QCOMPARE(label("Lbl_zad")->text(), QString("Задание  2"));
    }

    void enterBeforeARightAnswerIsRefused()
    {
        key(Qt::Key_Return);
        // The space at the end is part of the text shown and is compared with it.
        QCOMPARE(label("L_ver")->text(), QString("не выполнено "));
        key(Qt::Key_1); // wrong on task 1
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(label("L_ver")->text(), QString("не выполнено "));
        QCOMPARE(label("Lbl_zad")->text(), QString("Задание  1"));
    }

    // A habitual Enter must not wipe the result; «повторить», which has the focus then, starts again.
    void enterAfterTheLastTaskChangesNothing_data()
    {
        QTest::addColumn<bool>("keypad");
        QTest::newRow("return") << false;
        QTest::newRow("keypad enter") << true;
    }
    void enterAfterTheLastTaskChangesNothing()
    {
        QFETCH(bool, keypad);
        key(Qt::Key_1); // one wrong answer, so the counts to keep are not all equal
        // Nine tasks are solved and left; the tenth is only answered below, so the finished window
        // can be looked at before Enter is pressed.
        for (int n = 1; n < 10; ++n)
            solveByKeys();
        key(answerKey(rightAnswer()));
        QVERIFY(!button("Btn_zd")->isEnabled());
        QCOMPARE(label("Lbl_np")->text(), QString("10"));
        QCOMPARE(QApplication::focusWidget(), widget("Btn_2"));
        key(keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(label("Lbl_zad")->text(), QString("Задание  10"));
        QCOMPARE(label("Lbl_nz")->text(), QString("10"));
        QCOMPARE(label("Lbl_np")->text(), QString("10"));
        QCOMPARE(label("Lbl_nn")->text(), QString("1"));
        // The drill is asked besides the labels, so a reset that had not reached the screen would
        // be noticed too. The outer brackets keep the macro from splitting its arguments at the
        // commas inside the braces.
        QCOMPARE(form->drillPanel().drill().counts(), (fd::drill::Counts{10, 10, 1}));
        QVERIFY(form->drillPanel().drill().finished());
        QVERIFY(!button("Btn_zd")->isEnabled());
        QVERIFY(button("Btn_2")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), widget("Btn_2"));

        // Btn_2 has the focus, so Space presses it: what Enter may not do, a deliberate press
        // does.
        key(Qt::Key_Space);
        QCOMPARE(label("Lbl_zad")->text(), QString("Задание  1"));
        QCOMPARE(label("Lbl_np")->text(), QString("0"));
        QCOMPARE(label("Lbl_nn")->text(), QString("0"));
        QVERIFY(button("Btn_zd")->isEnabled());
        QVERIFY(!button("Btn_2")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), widget("k1"));
    }

    void spaceStillPressesTheFocusedButton()
    {
        // The second answer is right for the first task, so the press can be read from Lbl_np.
        button("k2")->setFocus();
        key(Qt::Key_Space);
        QCOMPARE(label("Lbl_np")->text(), QString("1"));
    }

    void controlsHaveRussianNames()
    {
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(name(form->findChild<QPushButton*>(QString("k%1").arg(n))), QString("ответ %1").arg(n));
        QCOMPARE(name(object("Btn_zd")), QString("далее"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
        QCOMPARE(name(object("L_ver")), QString("проверка ответа")); // not the group box's caption
        key(Qt::Key_1);
        // The number is read together with what it counts; a bare "1" would tell a listener
        // nothing.
        QCOMPARE(name(object("Lbl_nz")), QString("задания 1"));
        QCOMPARE(name(object("Lbl_np")), QString("выполнено 0"));
        QCOMPARE(name(object("Lbl_nn")), QString("ошибки 1"));
        // A verdict takes the place of the standing name read before the key was pressed.
        QCOMPARE(name(object("L_ver")), QString("неверно"));
        QCOMPARE(name(object("Shape2")), QString("ноль секунд"));
        press("SpeedButton1");
        // 83'400 ms are 83.4 seconds, that is 60 + 23.4, read as one minute twenty-three and four
        // tenths.
        clock.t += std::chrono::milliseconds(83'400);
        tick();
        QCOMPARE(name(object("Shape2")), QString("одна минута двадцать три и четыре десятых секунды"));
        // The owl, the digit pictures and the dots have nothing to say; marked invisible, they are
        // passed over by a reader.
        QVERIFY(name(object("Image1")).isEmpty());
        QVERIFY(QAccessible::queryAccessibleInterface(object("Image1"))->state().invisible);
        QVERIFY(QAccessible::queryAccessibleInterface(object("Img_s_01"))->state().invisible);
        for (const char* dot : {"Label2", "Label3", "Label7"}) {
            QVERIFY(name(object(dot)).isEmpty());
            QVERIFY(QAccessible::queryAccessibleInterface(object(dot))->state().invisible);
        }
    }

    // Read aloud as a teacher would: no signs a synthesiser spells out, every option by its number.
    void taskTextsListEveryOptionAndRevealNoAnswer()
    {
        for (int n = 1; n <= 10; ++n) {
            const QString task = name(object("Img_zad"));
            QCOMPARE(task, fd::app::spoken::task(form->drillPanel().drill().task(),
                                                 form->drillPanel().drill().taskCount())); // the task on show
            QVERIFY2(task.startsWith(QString("Задание %1 из десяти. ").arg(n)), qPrintable(task));
            QVERIFY2(description(object("Img_zad")).isEmpty(), qPrintable(description(object("Img_zad"))));
            // Tasks 1, 2 and 7 have two options, task 6 has three and the others four.
            const int count = n == 1 || n == 2 || n == 7 ? 2 : n == 6 ? 3 : 4;
            // The comparison works both ways: for task 6, options 1 to 3 must be spoken and option
            // 4 must not.
            for (int i = 1; i <= 4; ++i)
                QVERIFY2(task.contains(QString("Вариант %1, ").arg(i)) == (i <= count), qPrintable(task));
            for (const char* sign : {"/", ":", "(", ")", ";", "—"})
                QVERIFY2(!task.contains(QString::fromUtf8(sign)), qPrintable(task));
            QStringList texts;
            collectTexts(QAccessible::queryAccessibleInterface(form.get()), texts);
            QVERIFY(texts.contains(task));
            const QString all = texts.join('\n');
            // "верн" is also found in "неверно", so the tasks are solved without a wrong key,
            // which leaves no verdict in the tree.
            for (const char* marker : {"верн", "ответ:", "✓", "*", "(", "Tag"})
                QVERIFY2(!all.contains(QString::fromUtf8(marker)), marker);
            if (n < 10)
                solveByKeys();
        }
    }

    void fractionsAreReadAsWords()
    {
        QCOMPARE(name(object("Img_zad")), QString("Задание 1 из десяти. Какой является дробь двенадцать седьмых? "
                                                  "Вариант 1, правильной. Вариант 2, неправильной."));
        // With the whole task in the name, a description would have it read twice.
        QCOMPARE(description(object("Img_zad")), QString());
    }

    void changesAreAnnounced()
    {
        key(Qt::Key_1);
        QCOMPARE(heardFrom(object("L_ver"), QAccessible::NameChanged), 1);
        QCOMPARE(heardFrom(object("Lbl_nn"), QAccessible::NameChanged), 1);
        key(Qt::Key_1); // the same verdict again is still news
        QCOMPARE(heardFrom(object("L_ver"), QAccessible::NameChanged), 2);
        key(Qt::Key_2);
        key(Qt::Key_Return);
        // At least one event is asked for, not an exact number: what matters is that the new task
        // is heard of at all.
        QVERIFY(heardFrom(object("Img_zad"), QAccessible::NameChanged) >= 1);
        QVERIFY(heardFrom(object("Lbl_zad"), QAccessible::NameChanged) >= 1);
    }

    void aRightFirstTryAnnouncesNoEmptyVerdict()
    {
        // The verdict was empty and stays so; only the counter has news.
        key(Qt::Key_2);
        QCOMPARE(heardFrom(object("L_ver"), QAccessible::NameChanged), 0);
        QCOMPARE(heardFrom(object("Lbl_np"), QAccessible::NameChanged), 1);
    }

    // The stopwatch speaks on its buttons only, through a notification a screen reader reads when shown.
    void runningStopwatchDoesNotFloodTheReader()
    {
        // Taken from the stopwatch panel, because the drill panel has an announcer too.
        auto* announcer = stopwatchPanel(*form)->findChild<fd::app::Announcer*>();
        QVERIFY(announcer);
        QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);
        press("SpeedButton1");
        QCOMPARE(heardFrom(announcer, QAccessible::ObjectShow), 1);
        // Drops the announcement of the start, so that what follows counts the ticks alone.
        heard.clear();
        for (int i = 0; i < 50; ++i) {
            clock.t += std::chrono::milliseconds(100);
            tick();
        }
        // Fifty steps of 100 ms make five seconds of running time, and no object at all may raise
        // an event in them, not just the announcer.
        QCOMPARE(heard.size(), 0u);
        press("SpeedButton2");
        press("Button3");
        // One announcement for each of the two buttons pressed since the list was cleared.
        QCOMPARE(heardFrom(announcer, QAccessible::ObjectShow), 2);
    }
};

QTEST_MAIN(KeysAccessWindowTest)
#include "test_keys_access_window.moc"
