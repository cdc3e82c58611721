// Every built-in picture loads from the program's Qt resource through QImage, as
// the program loads it, at its size and with the look it was drawn with. Qt reads
// JPEG and GIF through image plugins; an installation without them shows empty
// frames instead of tasks, and this is where that is caught. The @2x pictures
// load with device pixel ratio 2, and each is its 1x picture drawn larger: a
// stale or swapped @2x file shows a HiDPI pupil another task than a 1x one.

#include "form_layout.h"
#include "pictures.h"
#include "task.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Kind { Task, Digit, Owl };

struct Picture {
    std::string path; // in the resource
    Kind kind;
    int width;  // in pixels
    int height; // in pixels
    int scale;  // its device pixel ratio: 1, or fd::assets::HiDpiScale for the @2x one
};

std::vector<Picture> onePictures()
{
    std::vector<Picture> all;
    for (const fd::assets::TaskPage& t : fd::assets::TaskPages)
        all.push_back({std::string(t.path), Kind::Task, fd::form::place("Img_zad").width, t.height, 1});
    for (std::string_view digit : fd::assets::DigitPictures)
        all.push_back({std::string(digit), Kind::Digit, fd::assets::DigitSize.width, fd::assets::DigitSize.height, 1});
    all.push_back(
        {std::string(fd::assets::OwlPicture), Kind::Owl, fd::assets::OwlSize.width, fd::assets::OwlSize.height, 1});
    return all;
}

Picture hiDpiOf(const Picture& p)
{
    constexpr int s = fd::assets::HiDpiScale;
    return {fd::assets::hiDpiPath(p.path), p.kind, p.width * s, p.height * s, s};
}

std::vector<Picture> builtInPictures()
{
    std::vector<Picture> all = onePictures();
    for (const Picture& p : onePictures())
        all.push_back(hiDpiOf(p));
    return all;
}

QString qPath(const Picture& p) { return QString::fromStdString(p.path); }

// Why a picture did not load, in terms of what to fix.
std::string whyNotLoaded(const Picture& p)
{
    const QString path = qPath(p);
    if (!QFile::exists(path))
        return p.path + " is not in the program's resource (see assets/CMakeLists.txt)";
    const QByteArray format = p.kind == Kind::Task ? "jpeg" : "gif";
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    if (!formats.contains(format))
        return p.path + ": Qt has no image plugin for " + format.toStdString() + " (libq" + format.toStdString() +
               ".so in Qt's plugins/imageformats; Debian ships it in libqt6gui6)." +
               " Formats this Qt reads: " + (formats.isEmpty() ? "none" : formats.join(' ').toStdString());
    QImageReader reader(path);
    reader.read();
    return p.path + " is in the resource but does not decode: " + reader.errorString().toStdString();
}

QImage load(const Picture& p) { return QImage(qPath(p)); }

// Pixel access that does not depend on the format the reader chose.
QImage asArgb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

std::vector<QRgb> pixelsOf(const QImage& argb)
{
    std::vector<QRgb> all;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            all.push_back(argb.pixel(x, y));
    return all;
}

void PrintTo(const Picture& p, std::ostream* os) { *os << p.path; }

class ResourcePicture : public testing::TestWithParam<Picture> {};

TEST_P(ResourcePicture, LoadsAtItsSize)
{
    const Picture& p = GetParam();
    const QImage image = load(p);
    ASSERT_FALSE(image.isNull()) << whyNotLoaded(p);
    EXPECT_EQ(image.width(), p.width);
    EXPECT_EQ(image.height(), p.height);
    // What keeps a @2x picture at its 1x picture's logical size on screen.
    EXPECT_EQ(image.devicePixelRatio(), p.scale);
}

TEST_P(ResourcePicture, LooksAsDrawn)
{
    const Picture& p = GetParam();
    const QImage loaded = load(p);
    ASSERT_FALSE(loaded.isNull()) << whyNotLoaded(p);
    const QImage image = asArgb(loaded);
    const std::vector<QRgb> pixels = pixelsOf(image);
    const auto opaque = [](QRgb px) { return qAlpha(px) == 255; };

    switch (p.kind) {
    case Kind::Task: {
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), opaque));
        const QRgb corner = image.pixel(0, 0);
        EXPECT_GE(std::min({qRed(corner), qGreen(corner), qBlue(corner)}), 245)
            << "the page ground is white, not " << std::hex << corner;
        const QRgb darkest = *std::min_element(pixels.begin(), pixels.end(), [](QRgb a, QRgb b) {
            return qRed(a) + qGreen(a) + qBlue(a) < qRed(b) + qGreen(b) + qBlue(b);
        });
        EXPECT_LE(std::max({qRed(darkest), qGreen(darkest), qBlue(darkest)}), 40)
            << "the print is black; the darkest pixel is " << std::hex << darkest;
        break;
    }
    case Kind::Digit: {
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), opaque));
        const QRgb ground = image.pixel(0, 0);
        for (int channel : {qRed(ground), qGreen(ground), qBlue(ground)}) {
            EXPECT_GE(channel, 236) << "the ground is light grey, not " << std::hex << ground;
            EXPECT_LE(channel, 244) << "the ground is light grey, not " << std::hex << ground;
        }
        EXPECT_NE(std::find(pixels.begin(), pixels.end(), qRgb(4, 2, 4)), pixels.end())
            << "no pixel in the digit's ink (4, 2, 4)";
        break;
    }
    case Kind::Owl:
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner shows the panel through";
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << "the owl itself is opaque";
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](QRgb px) {
            return qAlpha(px) == 0 || qAlpha(px) == 255;
        })) << "a GIF has one transparent colour; nothing is half transparent";
        break;
    }
}

// Over white, as the window shows it; a GIF pixel is either opaque or transparent.
QImage overWhite(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(image.devicePixelRatio()); // pixel for pixel
    out.fill(Qt::white);
    QPainter(&out).drawImage(0, 0, image);
    return out;
}

// How far the @2x picture, averaged 2 × 2 back down, is from the 1x picture,
// over all channels: on the whole, and in the worst 8 × 8 tile.
struct Difference {
    double mean = 0;
    double worstTile = 0;
    int tileX = 0, tileY = 0;
};

Difference differenceOf(const QImage& one, const QImage& twice)
{
    constexpr int s = fd::assets::HiDpiScale, tile = 8;
    const int w = one.width(), h = one.height();
    std::vector<double> diff(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double shrunk[3] = {0, 0, 0};
            for (int dy = 0; dy < s; ++dy)
                for (int dx = 0; dx < s; ++dx) {
                    const QRgb px = twice.pixel(s * x + dx, s * y + dy);
                    shrunk[0] += qRed(px) / double(s * s);
                    shrunk[1] += qGreen(px) / double(s * s);
                    shrunk[2] += qBlue(px) / double(s * s);
                }
            const QRgb px = one.pixel(x, y);
            const double channels[3] = {double(qRed(px)), double(qGreen(px)), double(qBlue(px))};
            double& d = diff[static_cast<std::size_t>(y * w + x)];
            for (int c = 0; c < 3; ++c)
                d += std::abs(shrunk[c] - channels[c]) / 3;
        }
    }
    Difference d;
    for (double v : diff)
        d.mean += v / static_cast<double>(diff.size());
    for (int ty = 0; ty < h; ty += tile) {
        for (int tx = 0; tx < w; tx += tile) {
            double sum = 0;
            int n = 0;
            for (int y = ty; y < std::min(h, ty + tile); ++y)
                for (int x = tx; x < std::min(w, tx + tile); ++x, ++n)
                    sum += diff[static_cast<std::size_t>(y * w + x)];
            if (sum / n > d.worstTile)
                d = {d.mean, sum / n, tx, ty};
        }
    }
    return d;
}

std::string caseName(const testing::TestParamInfo<Picture>& info)
{
    std::string name(info.param.path.substr(info.param.path.find_last_of('/') + 1));
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Resource, ResourcePicture, testing::ValuesIn(builtInPictures()), caseName);

// Parameter: the 1x picture.
class HiDpiDrawing : public testing::TestWithParam<Picture> {};

TEST_P(HiDpiDrawing, IsTheOnePictureDrawnTwiceAsLarge)
{
    const Picture& p = GetParam();
    const Picture hi = hiDpiOf(p);
    const QImage one = load(p), twice = load(hi);
    ASSERT_FALSE(one.isNull()) << whyNotLoaded(p);
    ASSERT_FALSE(twice.isNull()) << whyNotLoaded(hi);
    ASSERT_EQ(twice.size(), one.size() * fd::assets::HiDpiScale);
    const Difference d = differenceOf(overWhite(one), overWhite(twice));
    // Hinting, antialiasing and JPEG differ a little between the sizes: up to
    // about 1.4 on the whole and 33 in a tile of type. Another digit or task
    // gives 9 to 20 on the whole; one word of other ink gives over 120 in a tile.
    EXPECT_LT(d.mean, 3.0) << hi.path << " is not " << p.path << " drawn larger";
    EXPECT_LT(d.worstTile, 60.0) << hi.path << " differs from " << p.path << " in the 8 x 8 pixels at (" << d.tileX
                                 << ", " << d.tileY << ") of the 1x picture: drawn from other words or shapes?";
}

INSTANTIATE_TEST_SUITE_P(Resource, HiDpiDrawing, testing::ValuesIn(onePictures()), caseName);

} // namespace
