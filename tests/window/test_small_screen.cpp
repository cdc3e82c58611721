// On a screen smaller than the window (here 800 × 600, a classroom projector),
// the whole form is drawn smaller: every control on screen, the pictures drawn
// for that scale. The scale is chosen as the program does, before the window.
#include "form_page.h"
#include "pages.h"
#include "screen_fit.h"
#include "window_fixture.h"

#include <QPainter>
#include <QScreen>

#include <cstdlib>

namespace {

// The mean difference of two images' channels, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fd::app::prepareApplication(*qApp);
        fd::app::fitFormTo(QGuiApplication::primaryScreen(), fd::app::LessonWindow::FormSize);
    }

    void everyControlIsOnScreen()
    {
        fd::test::ManualClock clock;
        fd::app::LessonWindow form(clock.clock());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect area = form.screen()->availableGeometry();
        QCOMPARE(area.size(), QSize(800, 600));
        QVERIFY2(area.contains(form.frameGeometry()), "the whole window on the screen");
        const QSize full = fd::app::LessonWindow::FormSize;
        QVERIFY(form.width() < full.width());
        QVERIFY(qAbs(qreal(form.height()) / form.width() - qreal(full.height()) / full.width()) < 0.01);
        int named = 0;
        for (const QWidget* w : form.findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || !w->isVisible())
                continue;
            ++named;
            const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
            QVERIFY2(area.contains(onScreen), qPrintable(w->objectName()));
            // Inside its parent too, or a part of it would be cut off.
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        QVERIFY(named > 0);
    }

    // The owl and the digits are their nearest drawing, smoothly scaled: nearer
    // the picture smoothly scaled down than the same with dropped pixels.
    void picturesAreDrawnAtTheScale()
    {
        fd::test::ManualClock clock;
        fd::app::LessonWindow form(clock.clock());
        for (const char* name : {"Image1", "Img_he"}) {
            auto* box = fd::test::control<fd::app::PictureBox>(form, name);
            QVERIFY2(box, name);
            const QImage& picture = box->picture();
            QCOMPARE(box->size(), fd::app::scaled(picture.size()));
            const QRect at(box->mapTo(&form, QPoint()), box->size());
            const QImage shown = fd::test::grabWindow(form).copy(at);
            box->hide();
            const QImage behind = fd::test::grabWindow(form).copy(at); // where a picture is transparent
            box->show();
            const auto scaledDown = [&](Qt::TransformationMode mode) {
                QImage on = behind;
                QPainter(&on).drawImage(QPoint(), picture.scaled(box->size(), Qt::IgnoreAspectRatio, mode));
                return on;
            };
            const double smooth = meanDifference(shown, scaledDown(Qt::SmoothTransformation));
            QVERIFY2(smooth < 16.0, name); // resampled alike, within the filters' difference
            QVERIFY2(smooth < meanDifference(shown, scaledDown(Qt::FastTransformation)), name);
        }
    }

    // The typeset page is set for the pixels it covers, not resampled.
    void typesetPageIsSetForItsPixels()
    {
        const fd::lesson::Lesson lesson = fd::lesson::builtin();
        const fd::drill::Task& task = lesson.tasks.front();
        const int height = fd::lesson::pageHeight(task, fd::app::FormPage);
        const QImage page = fd::app::drawFormPage(task, 1.0, height);
        QCOMPARE(page.size(), fd::app::scaled(QSize(fd::app::FormPage.width, height)));
        fd::app::PictureBox box(nullptr);
        box.scaleTo(fd::app::formScale());
        box.setPicture(page);
        QCOMPARE(box.size(), page.size());
    }

    // The scale holds the window and a frame in any work area, as large as it fits.
    void scaleFitsTheArea_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<bool>("full");
        QTest::newRow("1024x768") << QSize(1024, 768) << true;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
        QTest::newRow("800x600") << QSize(800, 600) << false;
        QTest::newRow("1024x600 under 40 px") << QSize(1024, 560) << false;
        QTest::newRow("640x480") << QSize(640, 480) << false;
        QTest::newRow("1366x768 scaled 1.5") << QSize(910, 512) << false;
        QTest::newRow("tall and narrow") << QSize(600, 1024) << false;
    }

    void scaleFitsTheArea()
    {
        QFETCH(QSize, area);
        QFETCH(bool, full);
        const QSize window = fd::app::LessonWindow::FormSize;
        const qreal scale = fd::app::fittingScale(area, window);
        QCOMPARE(scale == 1.0, full);
        const auto outer = [&](qreal s) { return (QSizeF(window) * s).toSize().grownBy(fd::app::FrameAllowance); };
        QVERIFY(area.boundedTo(outer(scale)) == outer(scale));
        if (!full) // and no smaller than it need be
            QVERIFY(area.boundedTo(outer(scale + 0.01)) != outer(scale + 0.01));
    }
};

QTEST_MAIN(SmallScreenTest)
#include "test_small_screen.moc"
