// The mascot: a cartoon owl giving a thumbs-up.
// Drawn with antialiasing onto a transparent page; the coverage decides
// which pixels belong to the owl, and the colours are matted over white
// because the window behind it is white.
#include "drawing.h"

#include <QPainter>
#include <QPainterPath>

namespace fdgen {
namespace {

const QColor kOutline(0x3b, 0x22, 0x10);
const QColor kBody(0x9c, 0x5f, 0x2c);
const QColor kWing(0x7a, 0x46, 0x1e);
const QColor kBelly(0xf6, 0xe3, 0xbb);
const QColor kFeather(0xc9, 0x96, 0x5a);
const QColor kDisc(0xe2, 0xb0, 0x6c);
const QColor kIris(0xf7, 0xb5, 0x1f);
const QColor kBeak(0xf0, 0x8a, 0x1c);
const QColor kHand(0xe8, 0xa6, 0x58);

QPainterPath ellipse(double cx, double cy, double rx, double ry)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), rx, ry);
    return p;
}

} // namespace

void paintOwl(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(kOutline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Feet first, so the body overlaps their heels.
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(kBeak);
    for (double fx : {22.0, 36.0}) {
        for (double dx : {-2.6, 0.0, 2.6})
            p.drawEllipse(QPointF(fx + dx, 74.6), 1.7, 2.2);
    }

    // Left wing hangs behind the body's edge.
    QPainterPath leftWing;
    leftWing.moveTo(12, 44);
    leftWing.cubicTo(3, 50, 2, 62, 7, 70);
    leftWing.cubicTo(10, 68, 14, 62, 15, 54);
    leftWing.closeSubpath();
    p.setPen(outline);
    p.setBrush(kWing);
    p.drawPath(leftWing);

    // Silhouette: head and body ellipses with two ear tufts.
    QPainterPath body = ellipse(30, 31, 21, 18).united(ellipse(30, 53, 21.5, 21.5));
    QPainterPath tufts;
    tufts.moveTo(11, 20);
    tufts.lineTo(12, 4.5);
    tufts.lineTo(24, 14);
    tufts.closeSubpath();
    tufts.moveTo(49, 20);
    tufts.lineTo(48, 4.5);
    tufts.lineTo(36, 14);
    tufts.closeSubpath();
    body = body.united(tufts).simplified();
    p.setPen(outline);
    p.setBrush(kBody);
    p.drawPath(body);

    // Light belly with a few scalloped feather marks.
    p.setPen(Qt::NoPen);
    p.setBrush(kBelly);
    p.drawEllipse(QPointF(30, 58), 13.5, 14.5);
    p.setPen(QPen(kFeather, 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const QPointF& c :
         {QPointF(25, 52), QPointF(35, 52), QPointF(30, 58), QPointF(24, 64), QPointF(36, 64), QPointF(30, 69)}) {
        QPainterPath v;
        v.moveTo(c + QPointF(-2.5, -1));
        v.quadTo(c + QPointF(0, 2), c + QPointF(2.5, -1));
        p.drawPath(v);
    }

    // Facial disc, eyes, beak.
    p.setPen(Qt::NoPen);
    p.setBrush(kDisc);
    p.drawPath(ellipse(22, 31, 10.5, 10).united(ellipse(38, 31, 10.5, 10)));
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(22, 31), 8, 8);
    p.drawEllipse(QPointF(38, 31), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kIris);
    p.drawEllipse(QPointF(23, 31.5), 5.2, 5.2);
    p.drawEllipse(QPointF(37, 31.5), 5.2, 5.2);
    p.setBrush(QColor(0x14, 0x0c, 0x06));
    p.drawEllipse(QPointF(23.3, 31.8), 3.3, 3.3);
    p.drawEllipse(QPointF(36.7, 31.8), 3.3, 3.3);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(22, 30.3), 1.3, 1.3);
    p.drawEllipse(QPointF(35.4, 30.3), 1.3, 1.3);

    QPainterPath beak;
    beak.moveTo(27, 38.5);
    beak.lineTo(33, 38.5);
    beak.lineTo(30, 46);
    beak.closeSubpath();
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kBeak);
    p.drawPath(beak);

    // Right wing raised, ending in a fist with the thumb up.
    QPainterPath arm;
    arm.moveTo(45, 62);
    arm.cubicTo(52, 58, 55, 50, 54, 41);
    arm.lineTo(61, 40);
    arm.cubicTo(63, 52, 57, 64, 48, 68);
    arm.closeSubpath();
    p.setPen(outline);
    p.setBrush(kWing);
    p.drawPath(arm);

    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(51.5, 18.5, 5.5, 14), 2.75, 2.75);
    p.setBrush(kHand);
    p.drawPath(thumb);
    QPainterPath fist;
    fist.addRoundedRect(QRectF(50.5, 29, 13, 13), 3.5, 3.5);
    p.drawPath(fist);
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap));
    for (double y : {33.2, 37.0})
        p.drawLine(QPointF(56, y), QPointF(63, y));
}

Indexed drawMascot(QSize page, int scale)
{
    const int w = page.width() * scale, h = page.height() * scale;
    QImage art(w, h, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.scale(scale, scale);
        paintOwl(p);
    }

    // Premultiplied colour over white: c + (1 - a) * 255.
    std::vector<Rgb> matted(std::size_t(w * h));
    std::vector<bool> inside(std::size_t(w * h));
    std::vector<Rgb> opaque;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb px = row[x];
            const int a = qAlpha(px);
            const std::size_t i = std::size_t(y * w + x);
            inside[i] = a > 0;
            matted[i] = Rgb{std::uint8_t(qRed(px) + 255 - a), std::uint8_t(qGreen(px) + 255 - a),
                            std::uint8_t(qBlue(px) + 255 - a)};
            if (inside[i])
                opaque.push_back(matted[i]);
        }
    }

    Indexed out;
    out.width = w;
    out.height = h;
    out.transparent = 0;
    // Entry 0 is the transparent one; white, so a viewer that ignores
    // transparency still shows the window colour.
    out.palette.push_back(Rgb{255, 255, 255});
    const std::vector<Rgb> colours = medianCut(opaque, 255);
    out.palette.insert(out.palette.end(), colours.begin(), colours.end());
    out.palette.resize(256, Rgb{0, 0, 0}); // unused padding
    out.index.resize(matted.size());
    for (std::size_t i = 0; i < matted.size(); ++i)
        out.index[i] = inside[i] ? std::uint8_t(1 + nearest(colours, matted[i])) : 0;
    return out;
}

} // namespace fdgen
