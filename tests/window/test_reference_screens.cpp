// The eight screens of a drill, and the stopwatch with focus, compared pixel for pixel with the pictures kept in
// screens/<ratio>x/: a change to the layout, the fonts or the painting that shows
// anywhere in the window fails here. Run with FD_WRITE_SCREENS=1 to draw them anew,
// and look at every one before committing it.
#include "window_fixture.h"

#include <QDir>
#include <QPushButton>
#include <QToolButton>

using fd::app::LessonWindow;
using namespace fd::test;
using namespace std::chrono_literals;

namespace {

QString screensDir()
{
    const qreal ratio = qApp->devicePixelRatio();
    return QStringLiteral(FD_SCREENS_DIR "/%1x").arg(ratio);
}

// Where two pictures differ: the first differing pixel and how many differ, or nothing.
QString difference(const QImage& seen, const QImage& kept)
{
    if (seen.size() != kept.size())
        return QStringLiteral("size %1×%2, kept %3×%4")
            .arg(seen.width())
            .arg(seen.height())
            .arg(kept.width())
            .arg(kept.height());
    QPoint first(-1, -1);
    qint64 differing = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            if (seen.pixel(x, y) != kept.pixel(x, y)) {
                if (!differing)
                    first = {x, y};
                ++differing;
            }
    if (!differing)
        return {};
    return QStringLiteral("%1 pixels differ, the first at (%2, %3)").arg(differing).arg(first.x()).arg(first.y());
}

} // namespace

class ReferenceScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LessonWindow> form;
    ManualClock clock;

    QPushButton* button(const QByteArray& name) { return control<QPushButton>(*form, name.constData()); }
    QPushButton* answerButton(int n) { return button("k" + QByteArray::number(n)); }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    const fd::drill::Task& task() const { return form->drillPanel().drill().task(); }
    int wrongAnswer() const { return task().answer == 1 ? 2 : 1; }

    // The window as shown now against the kept picture `name`.
    void compare(const char* name)
    {
        QCoreApplication::processEvents();
        const QImage seen = grabWindow(*form);
        const QString kept = screensDir() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
        if (qEnvironmentVariableIsSet("FD_WRITE_SCREENS")) {
            QDir().mkpath(screensDir());
            QVERIFY2(seen.save(kept), qPrintable(kept));
            return;
        }
        const QImage reference = QImage(kept).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!reference.isNull(), qPrintable(QStringLiteral("no picture ") + kept));
        const QString diff = difference(seen, reference);
        if (!diff.isEmpty()) {
            const QString shown =
                QDir::currentPath() + QStringLiteral("/seen-") + QLatin1String(name) + QStringLiteral(".png");
            seen.save(shown);
            QFAIL(qPrintable(QStringLiteral("%1: %2; seen saved as %3").arg(QLatin1String(name), diff, shown)));
        }
    }

private slots:
    void initTestCase() { fd::app::prepareApplication(*qApp); }

    void eightScreens()
    {
        form = std::make_unique<LessonWindow>(clock.clock());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        compare("1-start");
        click(answerButton(wrongAnswer()));
        compare("2-wrong");
        click(button("Btn_zd"));
        compare("3-next-refused");
        click(answerButton(task().answer));
        compare("4-right");
        click(button("Btn_zd"));
        compare("5-task-2");
        while (!form->drillPanel().drill().finished()) {
            click(answerButton(task().answer));
            if (button("Btn_zd")->isEnabled())
                click(button("Btn_zd"));
        }
        compare("6-after-last-task");

        click(control<QToolButton>(*form, "SpeedButton1"));
        clock.t += 1h + 23min + 45s + 600ms;
        stopwatchPanel(*form)->tick();
        click(control<QToolButton>(*form, "SpeedButton2"));
        compare("7-stopwatch-paused");

        click(button("Btn_2"));
        compare("8-repeated");

        // And the stopwatch with the keyboard's focus, in an active window.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        stopwatchPanel(*form)->setFocus(Qt::TabFocusReason);
        QVERIFY(stopwatchPanel(*form)->hasFocus());
        compare("9-stopwatch-focused");
    }
};

QTEST_MAIN(ReferenceScreensTest)
#include "test_reference_screens.moc"
