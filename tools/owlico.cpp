// fd-owlico FILE: draws Windows' program icon, the mascot owl, at the sizes Windows
// asks for (16 to 256 pixels), into one multi-size .ico with PNG-compressed entries.
// fd-owlico --check FILE: exits 1 if FILE's images differ from what it would draw
// by more than rounding.
#include "owl_icon.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

void putLe16(QByteArray& out, int v)
{
    out.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}

void putLe32(QByteArray& out, quint32 v)
{
    putLe16(out, int(v & 0xffff));
    putLe16(out, int(v >> 16));
}

quint32 le32(const QByteArray& in, qsizetype at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(in.constData() + at);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// ICONDIR, one ICONDIRENTRY per image, then the PNG files themselves (Windows
// Vista and later read PNG entries at every size).
QByteArray icoFile(const std::vector<QImage>& images)
{
    std::vector<QByteArray> pngs;
    for (const QImage& image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pngs.push_back(png);
    }
    QByteArray out;
    putLe16(out, 0);
    putLe16(out, 1); // an icon, not a cursor
    putLe16(out, int(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        out.append(char(side >= 256 ? 0 : side)).append(char(side >= 256 ? 0 : side)); // 0 means 256
        out.append(char(0)).append(char(0)); // no palette, reserved
        putLe16(out, 1);                     // colour planes
        putLe16(out, 32);                    // bits per pixel
        putLe32(out, quint32(pngs[i].size()));
        putLe32(out, offset);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        out.append(png);
    return out;
}

// The images in an .ico written by icoFile, in its order; empty if it is not one.
std::vector<QImage> icoImages(const QByteArray& ico)
{
    std::vector<QImage> images;
    if (ico.size() < 6 || ico[2] != 1)
        return images;
    const int count = int(uchar(ico[4])) | int(uchar(ico[5])) << 8;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * qsizetype(i);
        if (entry + 16 > ico.size())
            return {};
        const quint32 size = le32(ico, entry + 8), offset = le32(ico, entry + 12);
        if (offset > quint32(ico.size()) || size > quint32(ico.size()) - offset)
            return {};
        images.push_back(QImage::fromData(ico.mid(offset, size), "PNG").convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

// The .ico at `path` written, or checked against what it would be.
int drawIco(const QString& path, bool check)
{
    const QRectF owl = fdgen::owlBounds();
    std::vector<QImage> drawn;
    for (int side : kSizes)
        drawn.push_back(fdgen::drawOwlIcon(side, owl));

    QFile file(path);
    if (!check) {
        if (!file.open(QIODevice::WriteOnly) || file.write(icoFile(drawn)) < 0 || !file.flush()) {
            std::fprintf(stderr, "fd-owlico: cannot write %s\n", qPrintable(path));
            return 1;
        }
        return 0;
    }
    const std::vector<QImage> stored = file.open(QIODevice::ReadOnly) ? icoImages(file.readAll()) : std::vector<QImage>{};
    if (stored.size() != drawn.size()) {
        std::fprintf(stderr, "fd-owlico: %s is missing or does not hold the %zu sizes; regenerate it\n",
                     qPrintable(path), drawn.size());
        return 1;
    }
    bool ok = true;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const int side = drawn[i].width();
        if (stored[i].size() != drawn[i].size()) {
            std::fprintf(stderr, "fd-owlico: %s: image %zu is not %dx%d; regenerate it\n", qPrintable(path), i + 1,
                         side, side);
            ok = false;
            continue;
        }
        const fdgen::Difference d = fdgen::largestDifference(stored[i], drawn[i]);
        if (d.levels > fdgen::kRoundingLevels) {
            std::fprintf(stderr,
                         "fd-owlico: %s: the %dx%d owl is not what the drawing code gives (%d levels off at %d,%d); "
                         "regenerate it\n",
                         qPrintable(path), side, side, d.levels, d.at.x(), d.at.y());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return fdgen::runIconTool(argc, argv, "usage: fd-owlico [--check] FILE.ico\n", drawIco);
}
