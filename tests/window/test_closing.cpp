// Closing and destroying the window in awkward moments, and a stopwatch run to its 10-hour limit.
#include "window_fixture.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using fd::app::LessonWindow;
using namespace fd::test;
using namespace std::chrono_literals;

namespace {
// How the window is closed in closingFromInsideAHandler.
enum How { CloseClicked, SpaceOnClose, AltF4OnAnAnswer, KeysThenClose, CloseThenKeys };
} // namespace

class ClosingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LessonWindow> form;
    ManualClock clock;
    // Every start, pause and tick reads the window's clock: reads after the window is gone mean it still runs.
    int clockReads = 0;

    bool open(fd::app::Clock with)
    {
        form = std::make_unique<LessonWindow>([this, with] {
            ++clockReads;
            return with();
        });
        for (const char* used : {"SpeedButton1", "Button2", "k1", "Lbl_zad", "Timer1", "GroupBox1"})
            if (!form->findChild<QObject*>(QString::fromLatin1(used)))
                return false;
        form->show();
        QApplication::setActiveWindow(form.get());
        return QTest::qWaitForWindowActive(form.get());
    }
    void tick() { stopwatchPanel(*form)->tick(); }
    const fd::app::StopwatchPanel& panel() const { return form->stopwatchPanel(); }
    void pressStart() { QTest::mouseClick(control<QToolButton>(*form, "SpeedButton1"), Qt::LeftButton); }

    // Runs the program's event loop with `action` as its first event; true if the loop ended
    // because the last window closed, as the program ends, rather than by the watchdog.
    static bool programQuitsAfter(const std::function<void()>& action)
    {
        constexpr int StillRunning = 99;
        QTimer::singleShot(0, qApp, action);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(StillRunning); });
        watchdog.start(10s);
        return QApplication::exec() == 0;
    }
    // The window goes, its timer with it, and nothing of it runs afterwards.
    void destroyAndDrain()
    {
        QPointer<QTimer> timer = ticker(*form);
        QVERIFY(timer);
        form.reset();
        QVERIFY(timer.isNull());
        QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "nothing keeps the destroyed window");
        const int readsAtDestruction = clockReads;
        clock.t += 1h; // a tick of the dead window would show time
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(250); // longer than two timer intervals
        QCOMPARE(clockReads, readsAtDestruction);
    }
    void expectZeros()
    {
        const QImage shot = grabWindow(*form);
        const QImage zero = glyph(0).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!zero.isNull(), "glyph 0 loads"); // else every cell would match an empty image
        for (const char* name : {"Img_he", "Img_md", "Img_me", "Img_sd", "Img_se", "Img_s_01"}) {
            QWidget* cell = control(*form, name);
            QVERIFY2(cell, name);
            QCOMPARE(shot.copy(QRect(cell->mapTo(form.get(), QPoint(0, 0)), zero.size())), zero);
        }
    }

private slots:
    void initTestCase() { fd::app::prepareApplication(*qApp); }
    void cleanup() { form.reset(); }

    void closingWhileTheStopwatchRuns()
    {
        QVERIFY(open(fd::app::steadyNow)); // real ticks move the display
        int ticks = 0;
        QObject counting; // disconnects before `ticks` goes, whatever happens to the window
        connect(ticker(*form), &QTimer::timeout, &counting, [&] { ++ticks; });
        pressStart();
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 20000);
        QVERIFY(panel().spokenTime() != QString("ноль секунд")); // three ticks: 0.3 s at least
        QVERIFY(ticker(*form)->isActive());
        bool closed = false;
        QVERIFY2(programQuitsAfter([&] { closed = form->close(); }), "closing the window ends the program");
        QVERIFY(closed);
        QVERIFY(!form->isVisible());
        QVERIFY(ticker(*form)->isActive()); // still running when the window is destroyed
        destroyAndDrain();
    }

    // «закрыть» closes the window from inside its own click; a key being handled as the window goes.
    void closingFromInsideAHandler_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("закрыть clicked") << int(CloseClicked);
        QTest::newRow("space on закрыть") << int(SpaceOnClose);
        // What a window manager does with the keys; without one, the window does it.
        QTest::newRow("alt+F4 on an answer") << int(AltF4OnAnAnswer);
        QTest::newRow("key press, then close") << int(KeysThenClose);
        QTest::newRow("close, then key press") << int(CloseThenKeys);
    }
    void closingFromInsideAHandler()
    {
        QFETCH(int, how);
        QVERIFY(open(clock.clock()));
        pressStart();
        clock.t += 1s;
        tick();
        auto* closeButton = control<QPushButton>(*form, "Button2");
        // Task 1 wants 2: the key answers and the Enter moves on, unless the window is gone first.
        auto post = [&](Qt::Key k) {
            QWidget* k1 = control(*form, "k1");
            QCoreApplication::postEvent(k1, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
            QCoreApplication::postEvent(k1, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier));
        };
        auto closeTheWindow = [&] {
            switch (how) {
            case CloseClicked: QTest::mouseClick(closeButton, Qt::LeftButton); break;
            case SpaceOnClose:
                closeButton->setFocus();
                QTest::keyClick(closeButton, Qt::Key_Space);
                break;
            case AltF4OnAnAnswer: QTest::keyClick(control(*form, "k1"), Qt::Key_F4, Qt::AltModifier); break;
            case KeysThenClose:
            case CloseThenKeys:
                if (how == CloseThenKeys)
                    QMetaObject::invokeMethod(form.get(), &QWidget::close, Qt::QueuedConnection);
                post(Qt::Key_2);
                post(Qt::Key_Return);
                if (how == KeysThenClose)
                    QMetaObject::invokeMethod(form.get(), &QWidget::close, Qt::QueuedConnection);
                break;
            }
        };
        QVERIFY2(programQuitsAfter(closeTheWindow), "closing the window ends the program");
        if (how == KeysThenClose || how == CloseThenKeys) {
            // Keys reach the window only while it is open: both had their effect, or neither had any.
            const bool handled = how == KeysThenClose;
            const fd::drill::Counts& counts = form->drillPanel().drill().counts();
            QCOMPARE(control<QLabel>(*form, "Lbl_zad")->text(), QString(handled ? "Задание  2" : "Задание  1"));
            QCOMPARE(counts.task, handled ? 2 : 1);
            QCOMPARE(counts.right, handled ? 1 : 0);
            QCOMPARE(counts.wrong, 0);
            QCOMPARE(form->drillPanel().drill().solved(), false);
        }
        QVERIFY(!form->isVisible());
        QVERIFY(!form->windowHandle()->isVisible());
        destroyAndDrain();
    }

    // A window that owns nothing else may go by deleteLater (as one a teacher tries from the
    // editor does): it is deleted inside its own event handling, which then touches nothing of it.
    void deletedLaterWhileShown()
    {
        QVERIFY(open(clock.clock()));
        QPointer<LessonWindow> window = form.release();
        window->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

    // 9.59.59.9 and one more tenth: zeros and stopped, reached in one jump or in many ticks.
    void tenHourRunEndsInZeros_data()
    {
        QTest::addColumn<qint64>("stepMs"); // 0: one jump
        QTest::newRow("one jump") << qint64(0);
        QTest::newRow("hour steps") << qint64(3'600'000);
        QTest::newRow("uneven steps") << qint64(7'777);
        QTest::newRow("tenth steps") << qint64(100);
    }
    void tenHourRunEndsInZeros()
    {
        QFETCH(qint64, stepMs);
        QVERIFY(open(clock.clock()));
        pressStart();
        const std::chrono::milliseconds justBelow(35'999'900);
        std::chrono::milliseconds run{};
        auto advance = [&](std::chrono::milliseconds by) {
            clock.t += by;
            run += by;
            tick();
        };
        if (stepMs > 0)
            while (run + std::chrono::milliseconds(stepMs) <= justBelow)
                advance(std::chrono::milliseconds(stepMs));
        advance(justBelow - run);
        QCOMPARE(panel().spokenTime(),
                 QString("девять часов пятьдесят девять минут пятьдесят девять и девять десятых секунды"));
        QVERIFY(panel().stopwatch().running());
        advance(100ms);
        QVERIFY(!panel().stopwatch().running());
        QVERIFY(!ticker(*form)->isActive());
        QCOMPARE(panel().spokenTime(), QString("ноль секунд"));
        // The stopped timer must not tick the zeros away: while the clock moves on, no tick reads it.
        const int readsWhenStopped = clockReads;
        clock.t += 1h;
        QTest::qWait(250);
        QCOMPARE(clockReads, readsWhenStopped); // no tick ran
        expectZeros();
        if (QTest::currentTestFailed())
            return;
        clock.t += 1h; // stopped: no time counts
        tick();
        expectZeros();
        QVERIFY(form->close());
        destroyAndDrain();
    }
};

QTEST_MAIN(ClosingTest)
#include "test_closing.moc"
