// Every built-in picture loads from the program's Qt resource through QImage, as
// the program loads it, at its size and with the look it was drawn with. Qt reads
// JPEG and GIF through image plugins; an installation without them shows empty
// frames instead of tasks, and this is where that is caught.

#include "pictures.h"
#include "task_bank.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Kind { Task, Digit, Owl };

struct Picture {
    std::string_view path; // in the resource
    Kind kind;
    int width;
    int height;
};

std::vector<Picture> builtInPictures()
{
    std::vector<Picture> all;
    for (const fd::drill::Task& t : fd::drill::Tasks)
        all.push_back({t.picture, Kind::Task, fd::drill::PictureWidth, t.pictureHeight});
    for (std::string_view digit : fd::assets::DigitPictures)
        all.push_back({digit, Kind::Digit, fd::assets::DigitSize.width, fd::assets::DigitSize.height});
    all.push_back({fd::assets::OwlPicture, Kind::Owl, fd::assets::OwlSize.width, fd::assets::OwlSize.height});
    return all;
}

QString qPath(const Picture& p) { return QString::fromUtf8(p.path.data(), static_cast<qsizetype>(p.path.size())); }

// Why a picture did not load, in terms of what to fix.
std::string whyNotLoaded(const Picture& p)
{
    const QString path = qPath(p);
    if (!QFile::exists(path))
        return std::string(p.path) + " is not in the program's resource (see assets/CMakeLists.txt)";
    const QByteArray format = p.kind == Kind::Task ? "jpeg" : "gif";
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    if (!formats.contains(format))
        return std::string(p.path) + ": Qt has no image plugin for " + format.toStdString() + " (libq" +
               format.toStdString() + ".so in Qt's plugins/imageformats; Debian ships it in libqt6gui6)." +
               " Formats this Qt reads: " + (formats.isEmpty() ? "none" : formats.join(' ').toStdString());
    QImageReader reader(path);
    reader.read();
    return std::string(p.path) + " is in the resource but does not decode: " + reader.errorString().toStdString();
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

INSTANTIATE_TEST_SUITE_P(Resource, ResourcePicture, testing::ValuesIn(builtInPictures()),
                         [](const testing::TestParamInfo<Picture>& info) {
                             std::string name(info.param.path.substr(info.param.path.find_last_of('/') + 1));
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

} // namespace

int main(int argc, char** argv)
{
    // The program reads its pictures with an application object in place, which is
    // also where Qt looks for image plugins beside the executable. No screen is
    // needed, and offscreen lets the test list its cases at build time too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
