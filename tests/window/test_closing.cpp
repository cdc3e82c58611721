// Closing and destroying the window in awkward moments, and a stopwatch run to its 10-hour limit.
#include "window_fixture.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using fd::app::TForm1;
using namespace fd::test;
using namespace std::chrono_literals;

class ClosingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    ManualClock clock;

    bool open(const fd::stopwatch::Clock* with)
    {
        form = std::make_unique<TForm1>(with);
        Form1 = form.get();
        form->show();
        QApplication::setActiveWindow(form.get());
        return QTest::qWaitForWindowActive(form.get());
    }
    // The window goes, its timer goes with it, and nothing of it runs afterwards.
    void destroyAndDrain()
    {
        QPointer<QTimer> timer = form->Timer1;
        int ticksAfter = 0;
        connect(timer, &QTimer::timeout, this, [&] { ++ticksAfter; });
        form.reset();
        QVERIFY(timer.isNull());
        QVERIFY(Form1 == nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(250); // longer than two timer intervals
        QCOMPARE(ticksAfter, 0);
    }
    void expectZeros()
    {
        const QImage shot = grabWindow(*form);
        const QImage zero = form->glyph(0).convertToFormat(QImage::Format_RGB32);
        for (QWidget* cell : {static_cast<QWidget*>(form->Img_he), static_cast<QWidget*>(form->Img_md),
                              static_cast<QWidget*>(form->Img_me), static_cast<QWidget*>(form->Img_sd),
                              static_cast<QWidget*>(form->Img_se), static_cast<QWidget*>(form->Img_s_01)})
            QCOMPARE(shot.copy(QRect(cell->mapTo(form.get(), QPoint(0, 0)), zero.size())), zero);
    }

private slots:
    void initTestCase() { fd::app::prepareApplication(*qApp); }
    void cleanup() { form.reset(); }

    void closingWhileTheStopwatchRuns()
    {
        QVERIFY(open(nullptr)); // the steady clock: real ticks move the display
        int ticks = 0;
        connect(form->Timer1, &QTimer::timeout, this, [&] { ++ticks; });
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 20000);
        QVERIFY(form->spokenTime() != QString("0 ч 00 мин 00,0 с")); // three ticks: 0.3 s at least
        QVERIFY(form->Timer1->isActive());
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
        QVERIFY(form->Timer1->isActive()); // still running when the window is destroyed
        destroyAndDrain();
    }

    // "закрыть" closes the window from inside its own click; a key being handled as the window goes.
    void closingFromInsideAHandler_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("закрыть clicked") << 0;
        QTest::newRow("space on закрыть") << 1;
        QTest::newRow("key press, then close") << 2;
        QTest::newRow("close, then key press") << 3;
    }
    void closingFromInsideAHandler()
    {
        QFETCH(int, how);
        QVERIFY(open(&clock));
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        clock.t += 1s;
        form->Timer1Timer();
        switch (how) {
        case 0: QTest::mouseClick(form->Button2, Qt::LeftButton); break;
        case 1:
            form->Button2->setFocus();
            QTest::keyClick(form->Button2, Qt::Key_Space);
            break;
        case 2:
        case 3: {
            // Task 1 wants 2: the key answers and the Enter moves on, unless the window is gone first.
            auto post = [&](Qt::Key k) {
                QCoreApplication::postEvent(form->k1, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
                QCoreApplication::postEvent(form->k1, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier));
            };
            if (how == 3)
                QMetaObject::invokeMethod(form.get(), &QWidget::close, Qt::QueuedConnection);
            post(Qt::Key_2);
            post(Qt::Key_Return);
            if (how == 2)
                QMetaObject::invokeMethod(form.get(), &QWidget::close, Qt::QueuedConnection);
            QCoreApplication::processEvents();
            // Keys reach the window only while it is open.
            QCOMPARE(form->Lbl_zad->text(), QString(how == 2 ? "Задание  2" : "Задание  1"));
            break;
        }
        }
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(!form->windowHandle()->isVisible());
        destroyAndDrain();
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
        QVERIFY(open(&clock));
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        const std::chrono::milliseconds justBelow(35'999'900);
        std::chrono::milliseconds run{};
        auto advance = [&](std::chrono::milliseconds by) {
            clock.t += by;
            run += by;
            form->Timer1Timer();
        };
        if (stepMs > 0)
            while (run + std::chrono::milliseconds(stepMs) <= justBelow)
                advance(std::chrono::milliseconds(stepMs));
        advance(justBelow - run);
        QCOMPARE(form->spokenTime(), QString("9 ч 59 мин 59,9 с"));
        QVERIFY(form->stopwatchState().running());
        advance(100ms);
        QVERIFY(!form->stopwatchState().running());
        QVERIFY(!form->Timer1->isActive());
        QCOMPARE(form->spokenTime(), QString("0 ч 00 мин 00,0 с"));
        QTest::qWait(250); // the stopped timer must not tick the zeros away
        expectZeros();
        clock.t += 1h; // stopped: no time counts
        form->Timer1Timer();
        expectZeros();
        QVERIFY(form->close());
        destroyAndDrain();
    }
};

QTEST_MAIN(ClosingTest)
#include "test_closing.moc"
