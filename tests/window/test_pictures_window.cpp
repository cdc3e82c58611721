// Every built-in picture reaches the screen; one that cannot be read is named on
// standard error and shows as its placeholder, never as an empty frame.
#include "form_page.h"
#include "window_fixture.h"

#include "pictures.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryFile>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <optional>

#include <unistd.h>

using fd::app::LessonWindow;
using fd::app::PictureBox;
using namespace fd::test;
using namespace std::chrono_literals;

namespace {

// The assets describe sizes with a type of their own; the checks compare them with what Qt
// reports, so both sides must be QSize.
QSize sizeOf(fd::assets::Size s) { return {s.width, s.height}; }

// Compared exactly with the corner pixels of a grabbed box, so a change to the border colour that
// PictureBox paints has to be made here too.
const QColor kPlaceholderLine(200, 0, 0);

// How the box comes to have no picture.
enum class Missing { PlaceholderFirst, PlaceholderAfter, PictureTakenAway };

} // namespace

// Lets the enum travel through QVariant, which addColumn<Missing>() and QFETCH need. The macro
// specialises a Qt template, so it stands at global scope, outside the unnamed namespace, and
// ahead of the test class that uses it.
Q_DECLARE_METATYPE(Missing)

class PicturesWindowTest : public QObject {
    Q_OBJECT

    // The picture box `name` of the window holds a picture of `size`, and is that size.
    static void expectPicture(const QWidget& window, const char* name, QSize size)
    {
        // The QVERIFY and QCOMPARE macros leave only the function they stand in. A failure here
        // returns to the caller, which carries on unless it asks QTest::currentTestFailed(). The
        // null check comes first because the later lines dereference the box.
        auto* box = control<PictureBox>(window, name);
        QVERIFY2(box, name);
        QVERIFY2(!box->picture().isNull(), name);
        QCOMPARE(box->picture().size(), size);
        QCOMPARE(box->size(), size);
    }

private slots:
    void initTestCase() { fd::app::prepareApplication(*qApp); }

    void loadPictureNamesWhatItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("loads");
        QTest::newRow("missing: null, one line naming it") << QByteArray(":/img/no-such.jpg") << false;
        // The path is passed as pointer and length, so nothing here depends on a terminating zero.
        // QByteArray takes a signed length, hence the cast.
        QTest::newRow("built in: loads without a word")
            << QByteArray(fd::assets::OwlPicture.data(), qsizetype(fd::assets::OwlPicture.size())) << true;
    }
    void loadPictureNamesWhatItCannotRead()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, loads);
        QImage picture;
        // The lambda fills `picture` by reference, since the helper's return value is the captured
        // text. An empty optional means that the capture failed, while an empty QByteArray means
        // that nothing was written, which is what the built-in row expects.
        const std::optional<QByteArray> said = standardErrorOf(
            [&] { picture = fd::app::loadPicture(std::string_view(path.constData(), std::size_t(path.size()))); });
        QVERIFY2(said, "standard error could not be caught");
        QCOMPARE(picture.isNull(), !loads);
        if (loads) {
            QCOMPARE(*said, QByteArray());
        } else {
            // One newline in all, and that one at the very end, together mean exactly one complete
            // line; two messages, or one without its line end, would fail.
            QCOMPARE(said->count('\n'), 1);
            QVERIFY2(said->endsWith('\n'), said->constData());
            QVERIFY2(said->contains(path), said->constData());
        }
    }

    // Grey pages are kept a byte a pixel; they must still be the file's pixels
    // and paint as the file's pixels would. The owl has colour and keeps it.
    void greyPicturesKeepTheirPixels_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("grey");
        for (const auto& page : fd::assets::TaskPages)
            QTest::newRow(page.path.data()) << QString::fromUtf8(page.path.data(), qsizetype(page.path.size()))
                                            << true;
        QTest::newRow("owl") << QString::fromUtf8(fd::assets::OwlPicture.data(),
                                                  qsizetype(fd::assets::OwlPicture.size()))
                             << false;
    }
    void greyPicturesKeepTheirPixels()
    {
        QFETCH(QString, path);
        QFETCH(bool, grey);
        const QByteArray utf8 = path.toUtf8();
        const QImage loaded = fd::app::loadPicture(std::string_view(utf8.constData(), std::size_t(utf8.size())));
        // The reference is decoded by Qt directly, without loadPicture(). Both sides are brought
        // to ARGB32 because QImage's comparison also looks at the format: a Grayscale8 image would
        // differ from a 32-bit one even with equal pixels.
        const QImage file = QImage(path).convertToFormat(QImage::Format_ARGB32);
        // Two booleans are compared, so the owl's row fails if its picture comes back as
        // Grayscale8, just as a page's row fails if it does not.
        QCOMPARE(loaded.format() == QImage::Format_Grayscale8, grey);
        QCOMPARE(loaded.convertToFormat(QImage::Format_ARGB32), file);

        QWidget parent;
        // The parent owns the box and deletes it on leaving the function, also when a check
        // returns early.
        auto* box = new PictureBox(&parent);
        box->setPicture(loaded);
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The same box paints both pictures, so the two grabs can differ only through the picture
        // given to it.
        box->setPicture(QImage(path));
        QCOMPARE(shown, box->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void missingPictureShowsItsPlaceholder_data()
    {
        QTest::addColumn<Missing>("how");
        QTest::newRow("placeholder set first") << Missing::PlaceholderFirst;
        QTest::newRow("placeholder set after") << Missing::PlaceholderAfter;
        QTest::newRow("picture taken away") << Missing::PictureTakenAway;
    }
    void missingPictureShowsItsPlaceholder()
    {
        QFETCH(Missing, how);
        const QSize size(240, 60);
        const QString text = QStringLiteral("Рисунок задания не удалось показать.");
        QWidget parent; // a picture box is always some window's child
        auto* box = new PictureBox(&parent);
        // 10 by 10 is unlike the placeholder's 240 by 60, so the box's size tells which of the two
        // it is showing.
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        switch (how) {
        case Missing::PlaceholderFirst:
            box->setPlaceholder(text, size);
            // A null QImage is how a box is told that it has no picture; loadPicture() returns the
            // same for a file it cannot read.
            box->setPicture(QImage());
            break;
        case Missing::PlaceholderAfter:
            box->setPicture(QImage());
            box->setPlaceholder(text, size);
            break;
        case Missing::PictureTakenAway:
            box->setPlaceholder(text, size);
            box->setPicture(picture);
            // Proves that the box really left the placeholder's size, so the size check after the
            // switch shows a return to it and not a box that never changed.
            QCOMPARE(box->size(), picture.size());
            box->setPicture(QImage());
            break;
        }
        QCOMPARE(box->size(), size);
        const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), size);
        QCOMPARE(pixelAt(shot, {0, 0}), kPlaceholderLine);
        // With the corner above, this is the opposite end, (239, 59) for a box of 240 by 60, so
        // the border must reach the last column and row.
        QCOMPARE(pixelAt(shot, {size.width() - 1, size.height() - 1}), kPlaceholderLine);
        QVERIFY(pixelAt(shot, {size.width() / 2, 1}) != QColor(Qt::white)); // filled, not an empty frame
        // The text is drawn: the box differs from the same box with no words.
        box->setPlaceholder(QString(), size);
        // The size passed is the same as before. Images of different sizes also compare unequal,
        // and the check would then pass without any text having been drawn.
        QVERIFY(shot != box->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // What a missing image plugin would break: every picture box of the window holds its picture.
    void everyPictureOfTheWindowLoads_data()
    {
        QTest::addColumn<QSize>("size");
        // A new window stands at task 1, so its picture has the height of the first page, index 0.
        QTest::newRow("Img_zad") << QSize(fd::app::FormPage.width, fd::assets::TaskPages[0].height);
        QTest::newRow("Image1") << sizeOf(fd::assets::OwlSize);
        for (const char* cell : {"Img_he", "Img_md", "Img_me", "Img_sd", "Img_se", "Img_s_01"})
            QTest::newRow(cell) << sizeOf(fd::assets::DigitSize);
    }
    void everyPictureOfTheWindowLoads()
    {
        QFETCH(QSize, size);
        ManualClock clock;
        const LessonWindow window(clock.clock());
        // The row's name doubles as the object name to look up, so rows here must be named after
        // controls. The window is never shown: its pictures have to be there once it is
        // constructed.
        expectPicture(window, QTest::currentDataTag(), size);
    }

    // Task pages and digits other than 0 are loaded only when shown.
    void picturesShownLaterLoadToo()
    {
        ManualClock clock;
        LessonWindow window(clock.clock());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Tasks count from 1 and TaskPages from 0, so task n has page n - 1. The checks open each
        // turn, so what the last turn's clicks lead to is not examined.
        for (int n = 1; n <= fd::assets::TaskPageCount; ++n) {
            QCOMPARE(window.drillPanel().drill().taskNumber(), n);
            expectPicture(window, "Img_zad",
                          QSize(fd::app::FormPage.width, fd::assets::TaskPages[std::size_t(n - 1)].height));
            // Without this the loop would go on after a failed expectPicture(), which returns only
            // from itself.
            if (QTest::currentTestFailed())
                return;
            // Builds the button's name from the right answer: 3 gives "k3". A wrong answer would
            // leave the drill on the same task and fail the next turn's number check.
            const QByteArray answer = "k" + QByteArray::number(window.drillPanel().drill().task().answer);
            QTest::mouseClick(control<QPushButton>(window, answer.constData()), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(window, "Btn_zd"), Qt::LeftButton);
        }
        QTest::mouseClick(control<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        for (int tenths = 1; tenths <= 9; ++tenths) {
            // Time moves only here, so the reading is exact: after three turns the clock stands
            // 300 ms past the start and the tenths show 3. Stopping at 9 covers every digit but 0,
            // which the cell shows at first.
            clock.t += 100ms;
            stopwatchPanel(window)->tick();
            QCOMPARE(window.stopwatchPanel().stopwatch().time().tenths, tenths);
            expectPicture(window, "Img_s_01", sizeOf(fd::assets::DigitSize));
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(PicturesWindowTest)
#include "test_pictures_window.moc"
