// The lesson window and its drill area: layout, fonts, clicks, focus, placement.
#include "window_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using fd::app::LessonWindow;
using namespace fd::test;

namespace {

const QStringList kSansFaces{"MS Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"};
const QStringList kUnicodeFaces{"Arial Unicode MS", "Liberation Sans", "Arial", "DejaVu Sans"};

// The answer area's origin in the window, and the bar's top inside it.
constexpr QPoint kGB1{16, 398};
constexpr int kBarTop = 13;

QPoint barCentre(int buttonLeft) { return kGB1 + QPoint(buttonLeft + 13, kBarTop + 2); }

// The nearest ancestor that is a control: panels that only group controls carry no name.
QWidget* namedParent(const QWidget& w)
{
    for (QWidget* p = w.parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return p;
    return nullptr;
}

// The controls in `parent` from bottom to top, an unnamed panel standing for its own controls.
// A panel's announcer is no control: it only speaks to screen readers.
QStringList stackingOrder(const QWidget& parent)
{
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

class LessonWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LessonWindow> form;
    ManualClock clock;

    QLabel* label(const char* name) { return control<QLabel>(*form, name); }
    QPushButton* button(const char* name) { return control<QPushButton>(*form, name); }
    QWidget* widget(const char* name) { return control(*form, name); }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    int rightAnswer() const { return form->drillPanel().drill().task().answer; }
    QPushButton* answerButton(int n) { return button(QByteArray("k") + QByteArray::number(n)); }
    void solveAndGoOn()
    {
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
        for (const char* used : kUsedControls)
            QVERIFY2(form->findChild<QObject*>(QString::fromLatin1(used)), used);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void controlGeometryAndFonts_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry"); // width or height -1: sized to its text
        QTest::addColumn<int>("face");       // 0 none, 1 sans, 2 unicode
        QTest::addColumn<int>("pixels");
        auto row = [](const char* name, const char* parent, QRect g, int face = 0, int px = 0) {
            QTest::newRow(name) << QString(parent) << g << face << px;
        };
        row("L_tema", "Form1", {18, 10, -1, -1}, 2, 24);
        row("Image1", "Form1", {912, 256, 67, 78});
        row("Lbl_zad", "Form1", {624, 10, -1, -1}, 2, 24);
        row("Shp_z", "Form1", {16, 40, 740, 191});
        row("Img_zad", "Form1", {21, 45, 730, 181});
        row("GroupBox2", "Form1", {760, 30, 231, 73}, 1, 16);
        row("GroupBox3", "Form1", {760, 174, 231, 73}, 1, 16);
        row("GroupBox4", "Form1", {760, 102, 231, 73}, 1, 16);
        row("GB1", "Form1", {16, 398, 740, 129}, 1, 16);
        row("GroupBox1", "Form1", {760, 398, 231, 129}, 1, 16);
        row("Lbl_nz", "GroupBox2", {104, 24, -1, -1}, 2, 32);
        row("Lbl_nn", "GroupBox3", {104, 24, -1, -1}, 2, 32);
        row("Lbl_np", "GroupBox4", {104, 24, -1, -1}, 2, 32);
        row("L_ver", "GB1", {288, 58, -1, -1}, 2, 24);
        row("k1", "GB1", {292, 20, 28, 28}, 2, 24);
        row("k2", "GB1", {332, 20, 28, 28}, 2, 24);
        row("k3", "GB1", {370, 20, 28, 28}, 2, 24);
        row("k4", "GB1", {408, 20, 28, 28}, 2, 24);
        row("Btn_zd", "GB1", {606, 20, 118, 26}, 1, 16);
        row("ind", "GB1", {294, 13, 27, 5});
        row("Btn_2", "GB1", {606, 55, 118, 25}, 1, 16);
        row("Button2", "GB1", {606, 95, 118, 25}, 1, 16);
    }
    void controlGeometryAndFonts()
    {
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(int, face);
        QFETCH(int, pixels);
        auto* w = form->findChild<QWidget*>(QTest::currentDataTag());
        QVERIFY(w);
        QWidget* container = namedParent(*w);
        QVERIFY(container);
        QCOMPARE(container->objectName(), parent);
        QCOMPARE(w->mapTo(container, QPoint(0, 0)), geometry.topLeft());
        if (geometry.width() >= 0)
            QCOMPARE(w->size(), geometry.size());
        if (auto* label = qobject_cast<QLabel*>(w); label && geometry.width() < 0)
            QVERIFY(fitsItsText(*label));
        if (face != 0) {
            const QFontInfo info(w->font());
            QCOMPARE(info.pixelSize(), pixels);
            QVERIFY2(isOneOf(info.family(), face == 1 ? kSansFaces : kUnicodeFaces), qPrintable(info.family()));
        }
    }

    void windowFrameAndCreationOrder()
    {
        QCOMPARE(form->windowTitle(), QString("ОБЫКНОВЕННЫЕ ДРОБИ"));
        QCOMPARE(form->size(), QSize(1004, 542));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        const Qt::WindowFlags f = form->windowFlags();
        QVERIFY(f & Qt::WindowStaysOnTopHint);
        QVERIFY(f & Qt::WindowCloseButtonHint);
        QVERIFY(!(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(f & Qt::WindowType_Mask, Qt::Window); // a tool window would not end the program on close
        QCOMPARE(stackingOrder(*form), (QStringList{"L_tema", "Image1", "Lbl_zad", "Shp_z", "Img_zad", "GroupBox2",
                                                    "GroupBox3", "GroupBox4", "GB1", "GroupBox1"}));
        QCOMPARE(stackingOrder(*widget("GB1")),
                 (QStringList{"L_ver", "k2", "k3", "k4", "Btn_zd", "ind", "k1", "Btn_2", "Button2"}));
    }

    void windowIsCentredOnTheScreen()
    {
        const QRect area = form->screen()->availableGeometry();
        QCOMPARE(area.size(), QSize(1920, 1080));
        QCOMPARE(form->frameGeometry().center(), area.center());
    }

    void startUpShowsTaskOneWithDoubleSpacedHeading()
    {
        QLabel* heading = label("Lbl_zad");
        QCOMPARE(heading->text(), QString("Задание  1"));
        const QFontMetrics m(heading->font());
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
        click(button("k3")); // task 1's answer is 2
        QImage shot = grabWindow(*form);
        QCOMPARE(pixelAt(shot, barCentre(370)), QColor(255, 0, 0));
        QCOMPARE(widget("ind")->geometry(), QRect(370, kBarTop, 27, 5));
        QCOMPARE(label("L_ver")->text(), QString("неверно"));
        QCOMPARE(label("Lbl_nn")->text(), QString("1"));
        QVERIFY(pixelAt(shot, barCentre(294)) != QColor(255, 0, 0));
        click(button("k2"));
        shot = grabWindow(*form);
        QCOMPARE(pixelAt(shot, barCentre(332)), QColor(0, 255, 0));
        QVERIFY(pixelAt(shot, barCentre(370)) != QColor(255, 0, 0));
        QCOMPARE(label("L_ver")->text(), QString());
        QCOMPARE(label("Lbl_np")->text(), QString("1"));
    }

    void nextBeforeRightAnswerSaysNotDone()
    {
        click(button("Btn_zd"));
        QCOMPARE(label("L_ver")->text(), QString("не выполнено "));
        QCOMPARE(label("L_ver")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(label("Lbl_zad")->text(), QString("Задание  1"));
        QVERIFY(!widget("ind")->isVisible());
    }

    void frameFollowsThePicture()
    {
        QCOMPARE(widget("Shp_z")->height(), 191);
        solveAndGoOn();
        solveAndGoOn();
        QCOMPARE(label("Lbl_zad")->text(), QString("Задание  3"));
        QCOMPARE(widget("Img_zad")->size(), QSize(730, 290));
        QCOMPARE(widget("Shp_z")->height(), 300);
        const QImage shot = grabWindow(*form);
        QCOMPARE(pixelAt(shot, {300, 40}), QColor(192, 192, 192));
        QCOMPARE(pixelAt(shot, {300, 40 + 299}), QColor(192, 192, 192));
        QCOMPARE(pixelAt(shot, {300, 40 + 305}), QColor(255, 255, 255)); // nothing of a taller frame left
    }

    void disabledButtonsTakeNoClick()
    {
        click(button("Btn_2"));
        QCOMPARE(form->drillPanel().drill().taskNumber(), 1);
        for (int n = 1; n < 10; ++n)
            solveAndGoOn();
        click(answerButton(rightAnswer()));
        QVERIFY(!button("Btn_zd")->isEnabled());
        QVERIFY(button("Btn_2")->isEnabled());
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
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto tabCycle = [&] {
            QStringList seen;
            for (int i = 0; i < 8; ++i) {
                seen << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            return seen;
        };
        const QStringList whileRunning{"k1", "k2", "k3", "k4", "Btn_zd", "GroupBox1", "k1", "k2"};
        QCOMPARE(tabCycle(), whileRunning);
        for (int n = 1; n < 10; ++n)
            solveAndGoOn();
        click(answerButton(rightAnswer()));
        QCOMPARE(QApplication::focusWidget(), widget("Btn_2"));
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
        QCOMPARE(pixelAt(shot, {912, 256}), QColor(255, 255, 255));
        QCOMPARE(pixelAt(shot, {912 + 66, 256 + 77}), QColor(255, 255, 255));
        int owl = 0;
        for (int y = 256; y < 256 + 78; ++y)
            for (int x = 912; x < 912 + 67; ++x)
                owl += pixelAt(shot, {x, y}) != QColor(255, 255, 255);
        QVERIFY2(owl > 67 * 78 / 4, "the owl is there");
    }
};

QTEST_MAIN(LessonWindowTest)
#include "test_lesson_window.moc"
