// The lesson window and its drill area: layout, fonts, clicks, focus, placement.
#include "window_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using fd::app::LessonWindow;
using namespace fd::test;

namespace {

// The accepted faces are listed because QFontInfo names the font the system resolved to, and that
// depends on which fonts are installed. controlFonts() passes if the resolved family is one of
// these.
const QStringList kSansFaces{"MS Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"};
const QStringList kUnicodeFaces{"Arial Unicode MS", "Liberation Sans", "Arial", "DejaVu Sans"};

// The nearest ancestor that is a control: panels that only group controls carry no name.
QWidget* namedParent(const QWidget& w)
{
    // The search starts at the parent, so a named widget never finds itself. Null means no
    // ancestor has a name; controlGeometry() checks for that before it maps coordinates.
    for (QWidget* p = w.parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return p;
    return nullptr;
}

// The controls in `parent` from bottom to top, an unnamed panel standing for its own controls.
// A panel's announcer is no control: it only speaks to screen readers.
QStringList stackingOrder(const QWidget& parent)
{
    // Qt keeps children() in creation order until a widget is raised or lowered, which moves it to
    // the end or the front. One list therefore tells both the creation order and what lies on top.
    // Only unnamed panels are opened up: a named box adds just its own name, so the contents of
    // GB1 need a call of their own.
    QStringList order;
    for (QObject* o : parent.children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !qobject_cast<fd::app::Announcer*>(w))
            order << (w->objectName().isEmpty() ? stackingOrder(*w) : QStringList{w->objectName()});
    return order;
}

// Every control these tests touch; checked once per test so a missing one fails cleanly.
const char* const kUsedControls[] = {"Lbl_zad", "Lbl_nz", "Lbl_np",  "Lbl_nn",  "L_ver", "ind",
                                     "GB1",     "Shp_z",  "Img_zad", "k1",      "k2",    "k3",
                                     "k4",      "Btn_zd", "Btn_2",   "Button2", "Timer1"};

} // namespace

// Each test function gets a fresh window: init() builds and shows it, cleanup() destroys it, so no
// drill state passes from one test to the next. Expected positions come from formRect() and right
// answers from the window's own drill, while the checks read labels, geometry, focus or grabbed
// pixels.
class LessonWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LessonWindow> form;
    // Shared by all the tests and never set back. It is declared after the window, so it would be
    // destroyed first; cleanup() drops the window before that can happen.
    ManualClock clock;

    QLabel* label(const char* name) { return control<QLabel>(*form, name); }
    QPushButton* button(const char* name) { return control<QPushButton>(*form, name); }
    QWidget* widget(const char* name) { return control(*form, name); }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Read from the drill's current task at each call, so the value goes stale once Btn_zd has
    // moved to the next task.
    int rightAnswer() const { return form->drillPanel().drill().task().answer; }
    QPushButton* answerButton(int n) { return button(QByteArray("k") + QByteArray::number(n)); }
    void solveAndGoOn()
    {
        // The right answer has to come first: without it Btn_zd only shows the "not done" text and
        // stays on the task. On the last task the right answer disables Btn_zd, so callers loop
        // nine times and click the tenth answer themselves.
        click(answerButton(rightAnswer()));
        click(button("Btn_zd"));
    }

private slots:
    void initTestCase()
    {
        fd::app::prepareApplication(*qApp);
        // The test set installs the Liberation fonts: nothing to warn about.
        QCOMPARE(fd::app::missingFontsWarning(), QString());
    }
    void init()
    {
        form = std::make_unique<LessonWindow>(clock.clock());
        // A failed check in init() makes Qt Test skip the test function, so the tests can use
        // these controls without testing each pointer for null.
        for (const char* used : kUsedControls)
            QVERIFY2(form->findChild<QObject*>(QString::fromLatin1(used)), used);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    // Every control where app/form.json puts it, in the control it names as its parent;
    // where it gives no size, as large as the control's text.
    void controlGeometry_data()
    {
        QTest::addColumn<QString>("name");
        // The rows are the keys of the form file, so a control added there is tested without a
        // change here.
        for (const QString& name : formFile()[QLatin1String("controls")].toObject().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void controlGeometry()
    {
        QFETCH(QString, name);
        auto* w = form->findChild<QWidget*>(name);
        QVERIFY(w);
        QWidget* container = namedParent(*w);
        QVERIFY(container);
        QCOMPARE(container->objectName(), formParent(name));
        const QRect placed = formRect(name);
        // mapTo() adds up the offsets of any unnamed panels in between, where pos() would be
        // relative to the nearest panel only. It requires the container to be an ancestor, which
        // namedParent() guarantees.
        QCOMPARE(w->mapTo(container, QPoint(0, 0)), placed.topLeft());
        if (name == "Shp_z" || name == "Img_zad") {
            // As wide as placed; as high as the picture shown (frameFollowsThePicture).
            QCOMPARE(w->width(), placed.width());
            QVERIFY(w->height() <= placed.height());
        } else if (placed.width() > 0) {
            // A placed width of 0 or less counts as "no size given" and leads to the text-fitting
            // branch below, which accepts labels only.
            QCOMPARE(w->size(), placed.size());
        } else {
            auto* label = qobject_cast<QLabel*>(w);
            QVERIFY2(label, "sized to its text, so a label");
            QVERIFY(fitsItsText(*label));
        }
    }

    void controlFonts_data()
    {
        QTest::addColumn<int>("face"); // 1 sans, 2 unicode
        QTest::addColumn<int>("pixels");
        // The row's tag doubles as the control's object name: controlFonts() looks the widget up
        // by currentDataTag().
        auto row = [](const char* name, int face, int px) { QTest::newRow(name) << face << px; };
        row("L_tema", 2, 24);
        row("Lbl_zad", 2, 24);
        for (const char* box : {"GroupBox2", "GroupBox3", "GroupBox4", "GB1", "GroupBox1"})
            row(box, 1, 16);
        for (const char* counter : {"Lbl_nz", "Lbl_nn", "Lbl_np"})
            row(counter, 2, 32);
        row("L_ver", 2, 24);
        for (const char* answer : {"k1", "k2", "k3", "k4"})
            row(answer, 2, 24);
        for (const char* button : {"Btn_zd", "Btn_2", "Button2"})
            row(button, 1, 16);
    }
    void controlFonts()
    {
        QFETCH(int, face);
        QFETCH(int, pixels);
        auto* w = form->findChild<QWidget*>(QTest::currentDataTag());
        QVERIFY(w);
        // font() tells what was asked for; QFontInfo tells what is really used, so a face replaced
        // by another shows up here.
        const QFontInfo info(w->font());
        QCOMPARE(info.pixelSize(), pixels);
        QVERIFY2(isOneOf(info.family(), face == 1 ? kSansFaces : kUnicodeFaces), qPrintable(info.family()));
    }

    void windowFrameAndCreationOrder()
    {
        QCOMPARE(form->windowTitle(), QString("ОБЫКНОВЕННЫЕ ДРОБИ"));
        QCOMPARE(form->size(), formWindowSize());
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        const Qt::WindowFlags f = form->windowFlags();
        QVERIFY(f & Qt::WindowStaysOnTopHint);
        QVERIFY(f & Qt::WindowCloseButtonHint);
        QVERIFY(!(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The type is compared as a whole field because Qt::Tool and Qt::Dialog contain the
        // Qt::Window bit too; testing that bit alone would accept them.
        QCOMPARE(f & Qt::WindowType_Mask, Qt::Window); // a tool window would not end the program on close
        QCOMPARE(stackingOrder(*form), (QStringList{"L_tema", "Image1", "Lbl_zad", "Shp_z", "Img_zad", "GroupBox2",
                                                    "GroupBox3", "GroupBox4", "GB1", "GroupBox1"}));
        QCOMPARE(stackingOrder(*widget("GB1")),
                 (QStringList{"L_ver", "k2", "k3", "k4", "Btn_zd", "ind", "k1", "Btn_2", "Button2"}));
    }

    void windowIsCentredOnTheScreen()
    {
        const QRect area = form->screen()->availableGeometry();
        // The centring check is tied to a test screen of this size; on another display the test
        // stops here rather than at the position.
        QCOMPARE(area.size(), QSize(1920, 1080));
        // The frame geometry includes the title bar, so it is the whole window that is centred.
        // QRect::center() rounds to whole pixels: an area 1920 wide starting at x 0 ends at 1919
        // and has its centre at 959.
        QCOMPARE(form->frameGeometry().center(), area.center());
    }

    void startUpShowsTaskOneWithDoubleSpacedHeading()
    {
        QLabel* heading = label("Lbl_zad");
        QCOMPARE(heading->text(), QString("Задание  1"));
        const QFontMetrics m(heading->font());
        // Equal text does not prove that both spaces take up room, so the label must also be wider
        // than the single-spaced heading.
        QVERIFY(heading->width() > m.horizontalAdvance("Задание 1"));
        QCOMPARE(label("Lbl_nz")->text(), QString("1"));
        QCOMPARE(label("Lbl_np")->text(), QString("0"));
        QCOMPARE(label("Lbl_nn")->text(), QString("0"));
        QCOMPARE(label("L_ver")->text(), QString());
        QVERIFY(!widget("ind")->isVisible());
        QVERIFY(button("Btn_zd")->isEnabled());
        QVERIFY(!button("Btn_2")->isEnabled());
        QVERIFY(!ticker(*form)->isActive());
    }

    void clickMovesAndColoursTheBar()
    {
        // Picks a button that is wrong for any task: 4 when the answer is 3, otherwise 3.
        const int wrong = rightAnswer() == 3 ? 4 : 3;
        click(answerButton(wrong));
        QImage shot = grabWindow(*form);
        QCOMPARE(pixelAt(shot, markCentreOver(wrong)), QColor(255, 0, 0));
        const QRect mark = formRect("ind");
        // The bar takes only its x from the clicked button; its y, width and height stay as the
        // form file gives them.
        QCOMPARE(widget("ind")->geometry(),
                 QRect(formRect(QString("k%1").arg(wrong)).x(), mark.y(), mark.width(), mark.height()));
        QCOMPARE(label("L_ver")->text(), QString("неверно"));
        QCOMPARE(label("Lbl_nn")->text(), QString("1"));
        for (int n = 1; n <= 4; ++n)
            if (n != wrong)
                QVERIFY(pixelAt(shot, markCentreOver(n)) != QColor(255, 0, 0));
        const int right = rightAnswer();
        // A wrong answer leaves the task open, so a second answer is still taken. The window must
        // then be grabbed again, since the earlier image is a copy.
        click(answerButton(right));
        shot = grabWindow(*form);
        QCOMPARE(pixelAt(shot, markCentreOver(right)), QColor(0, 255, 0));
        QVERIFY(pixelAt(shot, markCentreOver(wrong)) != QColor(255, 0, 0));
        QCOMPARE(label("L_ver")->text(), QString());
        QCOMPARE(label("Lbl_np")->text(), QString("1"));
    }

    void nextBeforeRightAnswerSaysNotDone()
    {
        click(button("Btn_zd"));
        // The comparison is exact, and the expected text ends in a space.
        QCOMPARE(label("L_ver")->text(), QString("не выполнено "));
        QCOMPARE(label("L_ver")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(label("Lbl_zad")->text(), QString("Задание  1"));
        QVERIFY(!widget("ind")->isVisible());
    }

    void frameFollowsThePicture()
    {
        // The frame's margins around the picture, top and bottom together.
        const int margins = formRect("Shp_z").height() - formRect("Img_zad").height();
        // TaskPages counts from 0 while tasks count from 1: index 0 is task 1 and index 2 is task
        // 3, reached after two solved tasks.
        const int firstPage = fd::assets::TaskPages[0].height, thirdPage = fd::assets::TaskPages[2].height;
        // Without a taller third page, the checks below could pass for a frame that never changes
        // its height.
        QVERIFY(firstPage < thirdPage);
        QCOMPARE(widget("Shp_z")->height(), firstPage + margins);
        solveAndGoOn();
        solveAndGoOn();
        QCOMPARE(label("Lbl_zad")->text(), QString("Задание  3"));
        QCOMPARE(widget("Img_zad")->size(), QSize(formRect("Img_zad").width(), thirdPage));
        QCOMPARE(widget("Shp_z")->height(), thirdPage + margins);
        const QImage shot = grabWindow(*form);
        // The middle of the frame's top edge. A frame of height h covers rows 0 to h - 1 from
        // here: with h = 100 the bottom line is at 99, and the probe at 105 must already be
        // background.
        const QPoint top = formRect("Shp_z").topLeft() + QPoint(formRect("Shp_z").width() / 2, 0);
        QCOMPARE(pixelAt(shot, top), QColor(192, 192, 192));
        QCOMPARE(pixelAt(shot, top + QPoint(0, thirdPage + margins - 1)), QColor(192, 192, 192));
        QCOMPARE(pixelAt(shot, top + QPoint(0, thirdPage + margins + 5)),
                 QColor(255, 255, 255)); // nothing of a taller frame left
    }

    void disabledButtonsTakeNoClick()
    {
        click(button("Btn_2"));
        QCOMPARE(form->drillPanel().drill().taskNumber(), 1);
        // Nine rounds solve tasks 1 to 9 and leave the window on task 10, still unanswered.
        for (int n = 1; n < 10; ++n)
            solveAndGoOn();
        click(answerButton(rightAnswer()));
        QVERIFY(!button("Btn_zd")->isEnabled());
        QVERIFY(button("Btn_2")->isEnabled());
        // Btn_zd is disabled by now, so this click must leave the heading, the counter and the bar
        // as they are.
        click(button("Btn_zd"));
        QCOMPARE(label("Lbl_zad")->text(), QString("Задание  10"));
        QCOMPARE(label("Lbl_np")->text(), QString("10"));
        QVERIFY(widget("ind")->isVisible());
        click(button("Btn_2"));
        QCOMPARE(label("Lbl_zad")->text(), QString("Задание  1"));
        QCOMPARE(label("Lbl_np")->text(), QString("0"));
        QVERIFY(!button("Btn_2")->isEnabled());
        QVERIFY(button("Btn_zd")->isEnabled());
    }

    // The answer area's enabled buttons, then the stopwatch box, the one way to it without a mouse.
    // Focus follows the drill's end: to «повторить», and after it back to the first answer.
    void tabVisitsTheAnswerButtonsThenTheStopwatch()
    {
        // Keyboard focus exists only in an active window; without one, focusWidget() is null and
        // tabCycle() would dereference it.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto tabCycle = [&] {
            QStringList seen;
            // There are six stops, so eight steps also show the wrap back to k1 and k2. Starting
            // from k1, a cycle ends with the focus on k3.
            for (int i = 0; i < 8; ++i) {
                seen << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            return seen;
        };
        // Btn_2 is missing here because Tab skips disabled widgets. Once the drill is finished,
        // Btn_2 takes the place of Btn_zd in the list.
        const QStringList whileRunning{"k1", "k2", "k3", "k4", "Btn_zd", "GroupBox1", "k1", "k2"};
        QCOMPARE(tabCycle(), whileRunning);
        for (int n = 1; n < 10; ++n)
            solveAndGoOn();
        click(answerButton(rightAnswer()));
        QCOMPARE(QApplication::focusWidget(), widget("Btn_2"));
        // The cycle records from wherever the focus is, and the last answer has just moved it to
        // Btn_2.
        button("k1")->setFocus();
        QCOMPARE(tabCycle(), (QStringList{"k1", "k2", "k3", "k4", "Btn_2", "GroupBox1", "k1", "k2"}));
        click(button("Btn_2"));
        QCOMPARE(QApplication::focusWidget(), widget("k1"));
        QCOMPARE(tabCycle(), whileRunning);
    }

    void closeButtonClosesTheWindow()
    {
        click(button("Button2"));
        QVERIFY(!form->isVisible());
    }

    void mascotShowsNoBox()
    {
        const QImage shot = grabWindow(*form);
        const QRect place = formRect("Image1");
        QCOMPARE(pixelAt(shot, place.topLeft()), QColor(255, 255, 255));
        QCOMPARE(pixelAt(shot, place.bottomRight()), QColor(255, 255, 255));
        int owl = 0;
        // bottom() and right() are the last row and column inside a QRect, hence <=. Each pixel
        // that is not white adds 1; for a place of 100 by 120 the count must exceed 3000.
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                owl += pixelAt(shot, {x, y}) != QColor(255, 255, 255);
        QVERIFY2(owl > place.width() * place.height() / 4, "the owl is there");
    }
};

QTEST_MAIN(LessonWindowTest)
#include "test_lesson_window.moc"
