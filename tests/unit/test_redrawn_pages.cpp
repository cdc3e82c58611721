// The committed task pictures are the built-in lesson's words: each page is
// drawn again from lessons/fractions.toml, as the generator draws it, and
// compared with the committed picture within the JPEG encoder's rounding. A
// word changed without the pictures redrawn ({12/7} made {12/5}) fails here.
#include "form_layout.h"
#include "lesson.h"
#include "pictures.h"
#include "typeset.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QImage draw(const std::string& question, const std::vector<std::string>& options, QSize size, int scale)
{
    QStringList opts;
    for (const std::string& o : options)
        opts << fromUtf8(o);
    return fd::typeset::composePage(fromUtf8(question), opts, size, scale).convertToFormat(QImage::Format_RGB32);
}

struct Difference {
    int worst = 0;         // the largest difference of one channel of one pixel
    long long badPixels = 0; // pixels off by more than the encoder's rounding
};

// JPEG at quality 95 moves a channel by under ten levels on these pages (and
// antialiasing a level or two more on another CPU); a different glyph moves
// whole strokes from black to white.
constexpr int Rounding = 32;

Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int diff = std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                       std::abs(qBlue(ra[x]) - qBlue(rb[x]))});
            d.worst = std::max(d.worst, diff);
            if (diff > Rounding)
                ++d.badPixels;
        }
    }
    return d;
}

QImage committed(std::string_view path, int scale)
{
    const std::string p = scale == 1 ? std::string(path) : fd::assets::hiDpiPath(path);
    return QImage(fromUtf8(p)).convertToFormat(QImage::Format_RGB32);
}

class RedrawnPage : public ::testing::TestWithParam<int> {};

TEST_P(RedrawnPage, IsTheCommittedPictureAtBothScales)
{
    const std::size_t i = static_cast<std::size_t>(GetParam());
    const auto& tasks = fd::lesson::builtin().tasks;
    ASSERT_EQ(tasks.size(), fd::assets::TaskPages.size());
    const fd::drill::Task& t = tasks[i];
    const fd::assets::TaskPage& page = fd::assets::TaskPages[i];
    for (const int scale : {1, fd::assets::HiDpiScale}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const QImage drawn = draw(t.question, t.options, QSize(fd::form::place("Img_zad").width, page.height), scale);
        const QImage file = committed(page.path, scale);
        ASSERT_EQ(file.size(), drawn.size());
        const Difference d = compare(drawn, file);
        EXPECT_EQ(d.badPixels, 0) << "worst channel difference " << d.worst
                                  << ": redraw the pictures (tools/README.md)";
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltinLesson, RedrawnPage, ::testing::Range(0, fd::assets::TaskPageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "task" + std::to_string(info.param + 1);
                         });

// The comparison itself sees a changed word: one denominator, one option dropped.
TEST(RedrawnPage, SeesAChangedFractionAndADroppedOption)
{
    const fd::drill::Task& t = fd::lesson::builtin().tasks.front();
    const fd::assets::TaskPage& page = fd::assets::TaskPages.front();
    const QSize size(fd::form::place("Img_zad").width, page.height);
    const QImage file = committed(page.path, 1);
    EXPECT_GT(compare(draw("Какой является дробь {12/5}?", t.options, size, 1), file).badPixels, 20);
    EXPECT_GT(compare(draw(t.question, {t.options.front()}, size, 1), file).badPixels, 20);
}

} // namespace
