// On a screen smaller than the window, the caption bar and the close box stay on screen.
#include "window_fixture.h"

#include <QScreen>

class SmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fd::app::prepareApplication(*qApp); }

    void captionAndCloseBoxStayOnScreen()
    {
        fd::test::ManualClock clock;
        fd::app::LessonWindow form(clock.clock());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect area = form.screen()->availableGeometry();
        QCOMPARE(area.size(), QSize(800, 480));
        const QRect frame = form.frameGeometry();
        QCOMPARE(frame.top(), area.top());     // caption bar at the top edge, not above it
        QCOMPARE(frame.right(), area.right()); // the close box's end of the caption bar
        QCOMPARE(form.size(), QSize(1004, 542));
    }
};

QTEST_MAIN(SmallScreenTest)
#include "test_small_screen.moc"
