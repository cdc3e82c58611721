// fd-owlicon DIR: draws the desktop icon, the mascot owl, from the very code that
// draws mascot.gif, at the hicolor sizes, as DIR/hicolor/NxN/apps/fraction-drill.png.
// fd-owlicon --check DIR: exits 1 if the PNGs in DIR differ from what it would draw
// by more than rounding.
#include "drawing.h"
#include "pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSizes[] = {48, 64, 128, 256};

// Qt's raster engine picks its blending code by the CPU's vector extensions, and
// those round an antialiased edge's channels a level apart from one machine to the
// next. A changed drawing moves far more than that.
constexpr int kRoundingLevels = 2;

struct Difference {
    int levels = 0; // the largest channel difference
    QPoint at;
};

Difference largestDifference(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int levels =
                std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                          std::abs(qBlue(ra[x]) - qBlue(rb[x])), std::abs(qAlpha(ra[x]) - qAlpha(rb[x]))});
            if (levels > d.levels)
                d = {levels, QPoint(x, y)};
        }
    }
    return d;
}

// Where the owl's ink lies on its page, found by drawing it large.
QRectF owlBounds()
{
    constexpr int kZoom = 8;
    QImage big(fd::assets::OwlSize.width * kZoom, fd::assets::OwlSize.height * kZoom,
               QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter p(&big);
        p.scale(kZoom, kZoom);
        fdgen::paintOwl(p);
    }
    int x0 = big.width(), y0 = big.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < big.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(big.constScanLine(y));
        for (int x = 0; x < big.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    const QRectF ink(x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3);
    return QRectF(ink.topLeft() / kZoom, ink.size() / kZoom);
}

// The owl centred on a transparent square, a little clear of the edges.
QImage drawIcon(int side, const QRectF& owl)
{
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    const double margin = side / 32.0;
    const double scale = (side - 2 * margin) / std::max(owl.width(), owl.height());
    QPainter p(&icon);
    p.translate(side / 2.0, side / 2.0);
    p.scale(scale, scale);
    p.translate(-owl.center());
    fdgen::paintOwl(p);
    p.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

QString iconPath(const QDir& dir, int side)
{
    return dir.filePath(QStringLiteral("hicolor/%1x%1/apps/fraction-drill.png").arg(side));
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs no screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: fd-owlicon [--check] DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[argc - 1]));
    const QRectF owl = owlBounds();
    bool ok = true;
    for (int side : kSizes) {
        const QImage icon = drawIcon(side, owl);
        const QString path = iconPath(dir, side);
        if (check) {
            const QImage stored = QImage(path).convertToFormat(QImage::Format_ARGB32);
            if (stored.size() != icon.size()) {
                std::fprintf(stderr, "fd-owlicon: %s is missing or not %dx%d; regenerate it\n", qPrintable(path), side,
                             side);
                ok = false;
                continue;
            }
            const Difference d = largestDifference(stored, icon);
            if (d.levels > kRoundingLevels) {
                std::fprintf(stderr,
                             "fd-owlicon: %s is not what the owl's drawing code gives (%d levels off at %d,%d); "
                             "regenerate it\n",
                             qPrintable(path), d.levels, d.at.x(), d.at.y());
                ok = false;
            }
        } else if (!QDir().mkpath(QFileInfo(path).path()) || !icon.save(path, "PNG")) {
            std::fprintf(stderr, "fd-owlicon: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
