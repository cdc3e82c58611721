// The stopwatch box: layout, glyphs on screen, buttons, repaints, and its link to "повторить".
#include "window_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <map>

using fd::app::TForm1;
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

} // namespace

class StopwatchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    ManualClock clock;

    void advance(std::chrono::nanoseconds by)
    {
        clock.t += by;
        form->Timer1Timer();
    }
    // Each cell, in the window's pixels, against the glyph of the digit it should show.
    void expectShown(const char* hms)
    {
        const QImage shot = grabWindow(*form);
        const std::pair<const char*, int> cells[] = {{"Img_he", 0}, {"Img_md", 2}, {"Img_me", 3},
                                                     {"Img_sd", 5}, {"Img_se", 6}, {"Img_s_01", 8}};
        for (auto [name, at] : cells) {
            auto* cell = form->findChild<QWidget*>(name);
            const int d = hms[at] - '0';
            const QImage glyph = form->glyph(d).convertToFormat(QImage::Format_RGB32);
            const QPoint origin = cell->mapTo(form.get(), QPoint(0, 0));
            QCOMPARE(cell->size(), glyph.size());
            QCOMPARE(shot.copy(QRect(origin, glyph.size())), glyph);
        }
    }

private slots:
    void initTestCase() { fd::app::prepareApplication(*qApp); }
    void init()
    {
        form = std::make_unique<TForm1>(&clock);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void boxLayout_data()
    {
        QTest::addColumn<QRect>("geometry"); // width -1: sized to its text
        QTest::addColumn<int>("pixels");      // 0: no font of its own
        auto row = [](const char* name, QRect g, int px = 0) { QTest::newRow(name) << g << px; };
        row("Shape2", {8, 22, 215, 70});
        row("Label1", {16, 20, -1, -1}, 16);
        row("Label8", {68, 20, -1, -1}, 16);
        row("Label9", {134, 20, -1, -1}, 16);
        row("Img_he", {16, 42, 26, 40});
        row("Label2", {40, 34, 15, 69}, 61);
        row("Img_s_01", {185, 42, 26, 40});
        row("Label3", {170, 26, 15, 69}, 61);
        row("Img_sd", {120, 42, 26, 40});
        row("Img_se", {146, 42, 26, 40});
        row("Label7", {105, 26, 15, 69}, 61);
        row("Img_md", {55, 42, 26, 40});
        row("Img_me", {81, 42, 26, 40});
        row("SpeedButton1", {8, 94, 65, 25}, 16);
        row("SpeedButton2", {83, 94, 65, 25}, 16);
        row("Button3", {158, 94, 65, 25}, 16);
    }
    void boxLayout()
    {
        QFETCH(QRect, geometry);
        QFETCH(int, pixels);
        auto* w = form->GroupBox1->findChild<QWidget*>(QTest::currentDataTag());
        QVERIFY(w);
        QCOMPARE(w->pos(), geometry.topLeft());
        if (geometry.width() >= 0)
            QCOMPARE(w->size(), geometry.size());
        else
            QVERIFY(fitsItsText(*static_cast<QLabel*>(w)));
        if (pixels)
            QCOMPARE(QFontInfo(w->font()).pixelSize(), pixels);
        if (auto* b = qobject_cast<QToolButton*>(w))
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }

    void boxCreationOrderAndTimer()
    {
        QStringList order;
        for (QObject* o : form->GroupBox1->children())
            if (o->isWidgetType())
                order << o->objectName();
        QCOMPARE(order, (QStringList{"Shape2", "Label1", "Label8", "Label9", "Img_he", "Label2", "Img_s_01", "Label3",
                                     "Img_sd", "Img_se", "Label7", "Img_md", "Img_me", "SpeedButton1", "SpeedButton2",
                                     "Button3"}));
        QCOMPARE(form->SpeedButton1->text(), QString("старт"));
        QCOMPARE(form->SpeedButton2->text(), QString("пауза"));
        QCOMPARE(form->Button3->text(), QString("сброс"));
        QCOMPARE(form->Timer1->interval(), 100);
        QVERIFY(!form->Timer1->isActive());
    }

    void cellsShowTheCountersGlyphs()
    {
        expectShown("0.00.00.0");
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QVERIFY(form->Timer1->isActive());
        advance(1h + 23min + 45s + 600ms);
        expectShown("1.23.45.6");
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        QVERIFY(!form->Timer1->isActive());
        advance(5s);
        expectShown("1.23.45.6");
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        expectShown("0.00.00.0");
    }

    void realTimerTicksAdvanceTheDisplay()
    {
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        clock.t += 700ms; // what the real timer's ticks will find on the clock
        QTRY_COMPARE_WITH_TIMEOUT(form->stopwatchState().Tenths, 7, 2000);
    }

    void repeatStopsAndZeroesARunningStopwatch()
    {
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        advance(12s + 300ms);
        for (int n = 1; n <= 10; ++n) {
            const int right = form->drillState().RightAnswer;
            QTest::mouseClick(form->findChild<QPushButton*>(QString("k%1").arg(right)), Qt::LeftButton);
            if (n < 10)
                QTest::mouseClick(form->Btn_zd, Qt::LeftButton);
        }
        expectShown("0.00.12.3");
        QVERIFY(form->Timer1->isActive()); // the drill never touches the stopwatch but on repeat
        QTest::mouseClick(form->Btn_2, Qt::LeftButton);
        QVERIFY(!form->Timer1->isActive());
        expectShown("0.00.00.0");
        advance(3s);
        expectShown("0.00.00.0");
    }

    void onlyAChangedDigitRepaints()
    {
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        advance(100ms);
        QCoreApplication::processEvents();
        PaintCounter counter;
        const char* names[] = {"Img_he", "Img_md", "Img_me", "Img_sd", "Img_se", "Img_s_01"};
        for (const char* name : names)
            form->findChild<QWidget*>(name)->installEventFilter(&counter);
        advance(100ms); // 0.1 → 0.2: only the tenths change
        QTRY_COMPARE(counter.paints[form->findChild<QWidget*>("Img_s_01")], 1);
        QTest::qWait(50);
        for (const char* name : names)
            if (QByteArray(name) != "Img_s_01")
                QCOMPARE(counter.paints[form->findChild<QWidget*>(name)], 0);
    }
};

QTEST_MAIN(StopwatchWindowTest)
#include "test_stopwatch_window.moc"
