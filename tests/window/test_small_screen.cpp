// On a screen smaller than the window, the caption bar and the lesson's left part stay on
// screen: the task picture, the answer buttons, «далее» and «закрыть».
#include "window_fixture.h"

#include <QScreen>

class SmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fd::app::prepareApplication(*qApp); }

    void captionAndLessonStayOnScreen()
    {
        fd::test::ManualClock clock;
        fd::app::LessonWindow form(clock.clock());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect area = form.screen()->availableGeometry();
        QCOMPARE(area.size(), QSize(800, 600)); // a classroom projector
        const QRect frame = form.frameGeometry();
        QCOMPARE(frame.topLeft(), area.topLeft()); // the caption bar and the lesson's left edge
        QCOMPARE(form.size(), fd::test::formWindowSize());
        for (const char* name : {"Img_zad", "k1", "k4", "Btn_zd", "Button2"}) {
            auto* w = fd::test::control<QWidget>(form, name);
            QVERIFY2(w, name);
            const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
            QVERIFY2(area.contains(onScreen.topLeft()), name);
            QVERIFY2(onScreen.right() <= area.right(), name);
        }
    }
};

QTEST_MAIN(SmallScreenTest)
#include "test_small_screen.moc"
