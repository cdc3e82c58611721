// The window at a device pixel ratio above 1 (ctest runs it with QT_SCALE_FACTOR=2 and 1.5):
// the pictures are the @2x drawings, at their 1x logical size, and as crisp as the text
// beside them; a 1x picture enlarged would be visibly softer, and that is shown too.
#include "form_page.h"
#include "window_fixture.h"

#include "pictures.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include <unistd.h>

using fd::app::LessonWindow;
using fd::app::PictureBox;
using namespace fd::test;

namespace {

QImage loadPicture(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    return fd::app::loadPicture(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QImage overWhite(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(image.devicePixelRatio());
    out.fill(Qt::white);
    QPainter(&out).drawImage(0, 0, image);
    return out;
}

// How crisp the edges within the rectangles are, over their grayscale. Along every row and
// column, a step between neighbours that is the largest of itself and the steps either side,
// and whose four pixels span at least an eighth of the regions' contrast (max - min), is an
// edge; its steepness is the step over that span. The figure is the 90th percentile of the
// steepness: a hard edge gives 1, the 2-pixel ramp of a bilinear 2x enlargement 0.5. Taken
// over edges, not over all pixels, white paper does not dilute it; over each edge's own
// span, not the regions' contrast, the owl's brown on white counts like black on white.
double sharpness(const QImage& image, const QList<QRect>& regions)
{
    int lo = 255, hi = 0;
    for (const QRect& r : regions)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                lo = std::min(lo, qGray(image.pixel(x, y)));
                hi = std::max(hi, qGray(image.pixel(x, y)));
            }
    std::vector<double> steepness;
    auto gray = [&](QPoint p) { return qGray(image.pixel(p)); };
    for (const QRect& r : regions)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                for (const QPoint along : {QPoint(1, 0), QPoint(0, 1)}) {
                    const QPoint p(x, y);
                    if (!r.contains(p - along) || !r.contains(p + 2 * along))
                        continue;
                    const int a = gray(p - along), b = gray(p), c = gray(p + along), d = gray(p + 2 * along);
                    const int step = std::abs(c - b);
                    const int span = std::max({a, b, c, d}) - std::min({a, b, c, d});
                    if (step < std::abs(b - a) || step < std::abs(d - c) || 8 * span < hi - lo || span == 0)
                        continue;
                    steepness.push_back(double(step) / span);
                }
    if (steepness.empty())
        return 0;
    const auto at = steepness.begin() + std::ptrdiff_t(steepness.size() * 9 / 10);
    std::nth_element(steepness.begin(), at, steepness.end());
    return *at;
}

// The whole device pixels a widget covers in a grab of `window` at ratio `dpr`.
QRect devicePixelsOf(const QWidget& w, const QWidget& window, qreal dpr)
{
    const QRectF logical(w.mapTo(&window, QPoint(0, 0)), w.size());
    const QRectF device(logical.topLeft() * dpr, logical.size() * dpr);
    return QRect(QPoint(int(std::ceil(device.left())), int(std::ceil(device.top()))),
                 QPoint(int(std::floor(device.right())) - 1, int(std::floor(device.bottom())) - 1));
}

const char* const kDigitCells[] = {"Img_he", "Img_md", "Img_me", "Img_sd", "Img_se", "Img_s_01"};

} // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

    qreal dpr = 1;

private slots:
    void initTestCase()
    {
        fd::app::prepareApplication(*qApp);
        dpr = qApp->devicePixelRatio();
        QVERIFY2(dpr > 1, "these tests need a device pixel ratio above 1 (QT_SCALE_FACTOR=2)");
    }

    // Every picture of the window is its @2x drawing, and the window keeps its 1x layout.
    void picturesAreTheirHiDpiDrawings_data()
    {
        QTest::addColumn<QSize>("size"); // logical
        QTest::newRow("Img_zad") << QSize(fd::app::FormPage.width, fd::assets::TaskPages[0].height);
        QTest::newRow("Image1") << QSize(fd::assets::OwlSize.width, fd::assets::OwlSize.height);
        for (const char* cell : kDigitCells)
            QTest::newRow(cell) << QSize(fd::assets::DigitSize.width, fd::assets::DigitSize.height);
    }
    void picturesAreTheirHiDpiDrawings()
    {
        QFETCH(QSize, size);
        ManualClock clock;
        const LessonWindow window(clock.clock());
        const auto* box = control<PictureBox>(window, QTest::currentDataTag());
        QVERIFY(box);
        QCOMPARE(box->picture().devicePixelRatio(), qreal(fd::assets::HiDpiScale));
        QCOMPARE(box->picture().size(), size * fd::assets::HiDpiScale);
        QCOMPARE(box->size(), size);
        QCOMPARE(window.size(), formWindowSize());
        if (QByteArray(QTest::currentDataTag()) == "Img_zad") // the task frame follows its logical height
            QCOMPARE(control(window, "Shp_z")->height(), size.height() + 10);
    }

    // On screen at ratio 2: each picture region is about as sharp as the topic line above
    // them, and the same picture at 1x, enlarged smoothly, would not be. At a ratio between
    // 1 and 2 no bitmap is crisp at every edge (whole logical pixels fall on half device
    // pixels); the @2x picture made smaller must still beat the 1x picture made larger.
    void picturesAreAsCrispAsTheText_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("onePicture"); // resource path of the 1x picture shown there
        QTest::newRow("task picture") << QStringList{"Img_zad"}
                                      << QString::fromUtf8(fd::assets::TaskPages[0].path.data(),
                                                           qsizetype(fd::assets::TaskPages[0].path.size()));
        QTest::newRow("owl") << QStringList{"Image1"}
                             << QString::fromUtf8(fd::assets::OwlPicture.data(),
                                                  qsizetype(fd::assets::OwlPicture.size()));
        QStringList cells;
        for (const char* cell : kDigitCells)
            cells << QString::fromLatin1(cell);
        QTest::newRow("digits") << cells
                                << QString::fromUtf8(fd::assets::DigitPictures[0].data(),
                                                     qsizetype(fd::assets::DigitPictures[0].size()));
    }
    void picturesAreAsCrispAsTheText()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, onePicture);
        ManualClock clock;
        LessonWindow window(clock.clock());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), (QSizeF(window.size()) * dpr).toSize());

        QList<QRect> regions;
        for (const QString& name : boxes) {
            const QWidget* box = control(window, qPrintable(name));
            QVERIFY(box);
            regions << devicePixelsOf(*box, window, dpr);
        }
        const QWidget* topic = control(window, "L_tema");
        QVERIFY(topic);
        const double text = sharpness(shot, {devicePixelsOf(*topic, window, dpr)});
        const double picture = sharpness(shot, regions);

        // The control: the 1x picture enlarged smoothly to the same device pixels.
        const QImage one = overWhite(QImage(onePicture));
        QVERIFY2(!one.isNull(), qPrintable(onePicture));
        const QImage enlarged =
            one.scaled((QSizeF(one.size()) * dpr).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double control = sharpness(enlarged, {enlarged.rect()});

        std::printf("sharpness at ratio %.2f, %s: %.3f; text (L_tema) %.3f; the 1x picture enlarged %.3f\n", dpr,
                    QTest::currentDataTag(), picture, text, control);
        std::fflush(stdout);
        QVERIFY2(text > 0.7, "the topic line is not where it is looked for, or is blurred itself");
        if (!qFuzzyCompare(dpr, qreal(fd::assets::HiDpiScale))) {
            QVERIFY2(picture > control, "the @2x picture made smaller is softer than the 1x one made larger");
            return;
        }
        constexpr double Bar = 0.8;
        QVERIFY2(picture >= Bar * text, "the picture is softer than the text beside it");
        QVERIFY2(control < Bar * text, "the check cannot tell a 1x picture enlarged from a sharp one");
    }

    // At this ratio loadPicture reads the @2x file beside a picture; without it, the 1x
    // picture, and says so once; without either, it names the picture.
    void loadPictureFallsBackToThe1xPicture_data()
    {
        QTest::addColumn<bool>("with1x");
        QTest::addColumn<bool>("with2x");
        QTest::addColumn<int>("scale");     // of the picture it returns, 0 for none
        QTest::addColumn<QString>("named"); // in the one line on standard error, empty for no line
        QTest::newRow("both: the @2x, without a word") << true << true << 2 << QString();
        QTest::newRow("no @2x: the 1x, said once") << true << false << 1 << QStringLiteral("pic@2x.png");
        QTest::newRow("neither: null, the 1x named") << false << false << 0 << QStringLiteral("pic.png");
    }
    void loadPictureFallsBackToThe1xPicture()
    {
        QFETCH(bool, with1x);
        QFETCH(bool, with2x);
        QFETCH(int, scale);
        QFETCH(QString, named);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage drawn(10, 10, QImage::Format_RGB32);
        drawn.fill(Qt::blue);
        if (with1x)
            QVERIFY(drawn.save(dir.filePath("pic.png")));
        if (with2x)
            QVERIFY(drawn.scaled(20, 20).save(dir.filePath("pic@2x.png")));

        for (int time = 1; time <= 2; ++time) {
            QImage picture;
            const std::optional<QByteArray> said =
                standardErrorOf([&] { picture = loadPicture(dir.filePath("pic.png")); });
            QVERIFY2(said, "standard error could not be caught");
            QCOMPARE(picture.isNull(), scale == 0);
            if (scale != 0) {
                QCOMPARE(picture.devicePixelRatio(), qreal(scale));
                QCOMPARE(picture.deviceIndependentSize(), QSizeF(10, 10));
            }
            // A picture that is not there is named every time; the fallback only the first.
            const bool line = !named.isEmpty() && (time == 1 || scale == 0);
            QCOMPARE(said->count('\n'), line ? 1 : 0);
            if (line)
                QVERIFY2(said->contains((QLatin1Char('/') + named).toUtf8()), said->constData());
        }
    }
};

int main(int argc, char** argv)
{
    // Before the application: the scale is read when it starts.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hidpi.moc"
