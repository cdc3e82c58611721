// The stopwatch box: layout, glyphs on screen, buttons, repaints, and its link to "повторить".
#include "window_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <map>

using fd::app::LessonWindow;
using namespace fd::test;
using namespace std::chrono_literals;

namespace {

// Counts paint events per watched widget.
class PaintCounter : public QObject {
public:
    std::map<QObject*, int> paints;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints[o];
        return false;
    }
};

// The six cells and where each stands in a time written "h.mm.ss.t".
struct CellPlace {
    const char* name;
    int at;
};
constexpr std::array<CellPlace, 6> kCells{
    {{"Img_he", 0}, {"Img_md", 2}, {"Img_me", 3}, {"Img_sd", 5}, {"Img_se", 6}, {"Img_s_01", 8}}};

// The ten glyphs as the window paints them, loaded once.
const std::array<QImage, 10>& shownGlyphs()
{
    static const std::array<QImage, 10> glyphs = [] {
        std::array<QImage, 10> g;
        for (int d = 0; d < 10; ++d)
            g[static_cast<std::size_t>(d)] = glyph(d).convertToFormat(QImage::Format_RGB32);
        return g;
    }();
    return glyphs;
}

} // namespace

class StopwatchWindowTest : public QObject {
    Q_OBJECT

    ManualClock clock; // outlives the window that reads it
    std::unique_ptr<LessonWindow> form;
    fd::app::StopwatchPanel* panel = nullptr;
    QToolButton* startButton = nullptr;
    QToolButton* pauseButton = nullptr;
    QToolButton* resetButton = nullptr;
    QTimer* timer = nullptr;

    // Moves the clock and runs one tick, as a (possibly late) timer tick would.
    void advance(std::chrono::nanoseconds by)
    {
        clock.t += by;
        panel->tick();
    }
    // The time as the cells show it in the window's pixels, "h.mm.ss.t"; a cell that is
    // not exactly one glyph, at the glyph's size, reads '?'.
    QString shownTime()
    {
        const QImage shot = grabWindow(*form);
        QString time = QStringLiteral("?.??.??.?");
        for (auto [name, at] : kCells) {
            auto* cell = control(*form, name);
            if (!cell)
                continue;
            const QPoint origin = cell->mapTo(form.get(), QPoint(0, 0));
            for (int d = 0; d < 10; ++d) {
                const QImage& g = shownGlyphs()[static_cast<std::size_t>(d)];
                if (cell->size() == g.size() && shot.copy(QRect(origin, g.size())) == g) {
                    time[at] = QChar('0' + d);
                    break;
                }
            }
        }
        return time;
    }

private slots:
    void initTestCase()
    {
        fd::app::prepareApplication(*qApp);
        for (const QImage& g : shownGlyphs())
            QVERIFY2(!g.isNull(), "a digit glyph did not load");
    }
    void init()
    {
        form = std::make_unique<LessonWindow>(clock.clock());
        panel = stopwatchPanel(*form);
        startButton = control<QToolButton>(*form, "SpeedButton1");
        pauseButton = control<QToolButton>(*form, "SpeedButton2");
        resetButton = control<QToolButton>(*form, "Button3");
        timer = ticker(*form);
        QVERIFY(panel && startButton && pauseButton && resetButton && timer);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    // Where app/form.json puts them, the captions as large as their text, and their fonts.
    void boxLayout_data()
    {
        QTest::addColumn<int>("pixels"); // 0: no font of its own
        auto row = [](const char* name, int px = 0) { QTest::newRow(name) << px; };
        row("Shape2");
        for (const char* caption : {"Label1", "Label8", "Label9"})
            row(caption, 16);
        for (const char* dot : {"Label2", "Label3", "Label7"})
            row(dot, 61);
        for (const char* digit : {"Img_he", "Img_s_01", "Img_sd", "Img_se", "Img_md", "Img_me"})
            row(digit);
        for (const char* button : {"SpeedButton1", "SpeedButton2", "Button3"})
            row(button, 16);
    }
    void boxLayout()
    {
        QFETCH(int, pixels);
        auto* w = panel->findChild<QWidget*>(QTest::currentDataTag());
        QVERIFY(w);
        const QRect placed = formRect(QTest::currentDataTag());
        QCOMPARE(formParent(QTest::currentDataTag()), panel->objectName());
        QCOMPARE(w->pos(), placed.topLeft());
        if (placed.width() > 0) {
            QCOMPARE(w->size(), placed.size());
        } else {
            auto* label = qobject_cast<QLabel*>(w);
            QVERIFY2(label, "sized to its text, so a label");
            QVERIFY(fitsItsText(*label));
        }
        if (pixels)
            QCOMPARE(QFontInfo(w->font()).pixelSize(), pixels);
        if (auto* b = qobject_cast<QToolButton*>(w))
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }

    void boxCreationOrderAndTimer()
    {
        QStringList order;
        for (QObject* o : panel->children())
            if (o->isWidgetType() && !qobject_cast<fd::app::Announcer*>(o)) // it only speaks to screen readers
                order << o->objectName();
        QCOMPARE(order, (QStringList{"Shape2", "Label1", "Label8", "Label9", "Img_he", "Label2", "Img_s_01", "Label3",
                                     "Img_sd", "Img_se", "Label7", "Img_md", "Img_me", "SpeedButton1", "SpeedButton2",
                                     "Button3"}));
        QCOMPARE(startButton->text(), QString("старт"));
        QCOMPARE(pauseButton->text(), QString("пауза"));
        QCOMPARE(resetButton->text(), QString("сброс"));
        QCOMPARE(timer->interval(), 100);
        QVERIFY(!timer->isActive());
    }

    void cellsShowTheCountersGlyphs()
    {
        QCOMPARE(shownTime(), QString("0.00.00.0"));
        QTest::mouseClick(startButton, Qt::LeftButton);
        QVERIFY(timer->isActive());
        advance(1h + 23min + 45s + 600ms);
        QCOMPARE(shownTime(), QString("1.23.45.6"));
        QTest::mouseClick(pauseButton, Qt::LeftButton);
        QVERIFY(!timer->isActive());
        advance(5s);
        QCOMPARE(shownTime(), QString("1.23.45.6"));
        QTest::mouseClick(resetButton, Qt::LeftButton);
        QCOMPARE(shownTime(), QString("0.00.00.0"));
    }

    void realTimerTicksAdvanceTheDisplay()
    {
        QTest::mouseClick(startButton, Qt::LeftButton);
        clock.t += 700ms; // what the real timer's ticks will find on the clock
        QTRY_COMPARE_WITH_TIMEOUT(panel->stopwatch().time().tenths, 7, 2000);
        QCOMPARE(shownTime(), QString("0.00.00.7"));
    }

    void repeatStopsAndZeroesARunningStopwatch()
    {
        auto* next = control<QPushButton>(*form, "Btn_zd");
        auto* repeat = control<QPushButton>(*form, "Btn_2");
        QVERIFY(next && repeat);
        QTest::mouseClick(startButton, Qt::LeftButton);
        advance(12s + 300ms);
        for (int n = 1; n <= 10; ++n) {
            const int right = form->drillPanel().drill().task().answer;
            auto* answer = control<QPushButton>(*form, qPrintable(QString("k%1").arg(right)));
            QVERIFY(answer);
            QTest::mouseClick(answer, Qt::LeftButton);
            if (n < 10)
                QTest::mouseClick(next, Qt::LeftButton);
        }
        QVERIFY(form->drillPanel().drill().finished());
        QCOMPARE(shownTime(), QString("0.00.12.3"));
        QVERIFY(timer->isActive()); // the drill never touches the stopwatch but on repeat
        QTest::mouseClick(repeat, Qt::LeftButton);
        QVERIFY(!timer->isActive());
        QCOMPARE(shownTime(), QString("0.00.00.0"));
        advance(3s);
        QCOMPARE(shownTime(), QString("0.00.00.0"));
    }

    // With focus, Space runs and pauses the stopwatch and Backspace or Delete resets it, running or not.
    void keysRunTheFocusedStopwatch_data()
    {
        QTest::addColumn<int>("resetKey");
        QTest::addColumn<bool>("whileRunning");
        QTest::newRow("backspace, paused") << int(Qt::Key_Backspace) << false;
        QTest::newRow("delete, paused") << int(Qt::Key_Delete) << false;
        QTest::newRow("backspace, running") << int(Qt::Key_Backspace) << true;
        QTest::newRow("delete, running") << int(Qt::Key_Delete) << true;
    }
    void keysRunTheFocusedStopwatch()
    {
        QFETCH(int, resetKey);
        QFETCH(bool, whileRunning);
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        panel->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), panel);
        QTest::keyClick(panel, Qt::Key_Space);
        QVERIFY(timer->isActive());
        advance(2s + 500ms);
        QTest::keyClick(panel, Qt::Key_Space);
        QVERIFY(!timer->isActive());
        advance(5s);
        QCOMPARE(shownTime(), QString("0.00.02.5"));
        QTest::keyClick(panel, Qt::Key_Space); // on from where it stopped
        advance(1s);
        QCOMPARE(shownTime(), QString("0.00.03.5"));
        if (!whileRunning)
            QTest::keyClick(panel, Qt::Key_Space);
        QTest::keyClick(panel, Qt::Key(resetKey));
        QVERIFY(!timer->isActive());
        QCOMPARE(shownTime(), QString("0.00.00.0"));
        QCOMPARE(form->drillPanel().drill().counts(), (fd::drill::Counts{1, 0, 0})); // none of it went to the drill
        QCOMPARE(QApplication::focusWidget(), panel);
    }

    // The box shows it has the focus by a dotted frame inside its border, and only then.
    void focusFrameShowsOnlyWhileFocused()
    {
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        const QImage unfocused = panel->grab().toImage();
        panel->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), panel);
        const QImage focused = panel->grab().toImage();
        QCOMPARE(focused.size(), unfocused.size());
        QRect changed;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                if (focused.pixel(x, y) != unfocused.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        QVERIFY2(!changed.isEmpty(), "focus shows nothing");
        QVERIFY2(panel->rect().adjusted(2, 2, -2, -2).contains(changed), "the frame lies inside the box's border");
        QVERIFY2(changed.width() > panel->width() / 2 && changed.height() > panel->height() / 2,
                 "the frame goes round the box");
        // Every change is on the frame's outline, and it is dotted: a part of it, not all of it.
        int onOutline = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) == unfocused.pixel(x, y))
                    continue;
                const bool edge =
                    x == changed.left() || x == changed.right() || y == changed.top() || y == changed.bottom();
                QVERIFY2(edge, qPrintable(QString("a change inside the frame at %1, %2").arg(x).arg(y)));
                ++onOutline;
            }
        const int outline = 2 * (changed.width() + changed.height()) - 4;
        QVERIFY2(onOutline > outline / 4 && onOutline < outline * 3 / 4, qPrintable(QString::number(onOutline)));

        control(*form, "k1")->setFocus(Qt::TabFocusReason);
        QCOMPARE(panel->grab().toImage(), unfocused);
    }

    // A tick repaints exactly the cells whose digit changes; the other cells are not touched at all,
    // and nothing behind the cells (the display, the box, the window) is repainted.
    void onlyAChangedDigitRepaints_data()
    {
        QTest::addColumn<int>("runUpMs"); // running time reached by one tick before the tick under test
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("repainted");
        QTest::newRow("a tick within the tenth") << 100 << "0.00.00.1" << 50 << "0.00.00.1" << QStringList{};
        QTest::newRow("tenths only") << 100 << "0.00.00.1" << 100 << "0.00.00.2" << QStringList{"Img_s_01"};
        QTest::newRow("carry into the seconds tens")
            << 9'900 << "0.00.09.9" << 100 << "0.00.10.0" << QStringList{"Img_s_01", "Img_se", "Img_sd"};
        QTest::newRow("carry into the minutes ones")
            << 59'900 << "0.00.59.9" << 100 << "0.01.00.0" << QStringList{"Img_s_01", "Img_se", "Img_sd", "Img_me"};
        QTest::newRow("carry through every place")
            << 3'599'900 << "0.59.59.9" << 100 << "1.00.00.0"
            << QStringList{"Img_s_01", "Img_se", "Img_sd", "Img_me", "Img_md", "Img_he"};
    }
    void onlyAChangedDigitRepaints()
    {
        QFETCH(int, runUpMs);
        QFETCH(QString, before);
        QFETCH(int, stepMs);
        QFETCH(QString, after);
        QFETCH(QStringList, repainted);
        QTest::mouseClick(startButton, Qt::LeftButton);
        advance(std::chrono::milliseconds(runUpMs));
        QCOMPARE(shownTime(), before); // grabbing paints every cell: done before counting starts
        QCoreApplication::processEvents();

        std::map<QString, fd::app::PictureBox*> cells;
        std::map<QString, qint64> pictureBefore;
        {
            PaintCounter counter;
            for (auto [name, at] : kCells) {
                auto* cell = control<fd::app::PictureBox>(*form, name);
                QVERIFY(cell);
                cells[name] = cell;
                pictureBefore[name] = cell->picture().cacheKey();
                cell->installEventFilter(&counter);
            }
            QWidget* behind[] = {form.get(), panel, control(*form, "Shape2")};
            for (QWidget* w : behind) {
                QVERIFY(w);
                w->installEventFilter(&counter);
            }
            advance(std::chrono::milliseconds(stepMs));
            for (const QString& name : repainted)
                QTRY_VERIFY2(counter.paints[cells[name]] >= 1, qPrintable(name + " was not repainted"));
            QTest::qWait(50); // room for a stray repaint to show up
            for (const auto& [name, cell] : cells) {
                const int expected = repainted.contains(name) ? 1 : 0;
                QVERIFY2(
                    counter.paints[cell] == expected,
                    qPrintable(
                        QString("%1 painted %2 times, expected %3").arg(name).arg(counter.paints[cell]).arg(expected)));
                const bool replaced = cell->picture().cacheKey() != pictureBefore[name];
                QVERIFY2(replaced == repainted.contains(name),
                         qPrintable(name + (replaced ? " got a new picture" : " kept its picture")));
            }
            for (QWidget* w : behind)
                QVERIFY2(counter.paints[w] == 0, qPrintable(w->objectName() + " was repainted"));
        } // the counter goes before the grab below, which paints every cell again
        QCOMPARE(shownTime(), after);
    }
};

QTEST_MAIN(StopwatchWindowTest)
#include "test_stopwatch_window.moc"
