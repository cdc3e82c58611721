/*
 * Draws the owl as a square icon and compares two such images pixel by pixel. The owl is first
 * measured once on an enlarged page, and the resulting rectangle, in page units, then serves for
 * any icon size. A shared entry point reads the command line, sets up Qt and hands the target to
 * the tool's own job.
 */
#include "owl_icon.h"

#include "drawing.h"
#include "pictures.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fdgen {

QRectF owlBounds()
{
    constexpr int kZoom = 8;
    QImage big(fd::assets::OwlSize.width * kZoom, fd::assets::OwlSize.height * kZoom,
               QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        // The painter's scope ends before the pixels are read, so the drawing is finished by then.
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
    // One pixel of slack on each side: ink in columns 16 to 519 gives x 15 and width 506, or 1.875
    // and 63.25 in page units.
    const QRectF ink(x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3);
    return QRectF(ink.topLeft() / kZoom, ink.size() / kZoom);
}

QImage drawOwlIcon(int side, const QRectF& owl)
{
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    const double margin = side / 32.0;
    const double scale = (side - 2 * margin) / std::max(owl.width(), owl.height());
    QPainter p(&icon);
    // Points pass through these in reverse: the owl's centre goes to the origin, is scaled, then
    // lands mid-icon.
    p.translate(side / 2.0, side / 2.0);
    p.scale(scale, scale);
    p.translate(-owl.center());
    fdgen::paintOwl(p);
    p.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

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
            // Strictly greater, so the first of several equally bad pixels is the one reported.
            if (levels > d.levels)
                d = {levels, QPoint(x, y)};
        }
    }
    return d;
}

int runIconTool(int argc, char** argv, const char* usage, int (*job)(const QString& target, bool check))
{
    // Drawing needs no screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fputs(usage, stderr);
        return 2;
    }
    return job(QString::fromLocal8Bit(argv[argc - 1]), check);
}

} // namespace fdgen
