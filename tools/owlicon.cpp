// fd-owlicon DIR: draws the desktop icon, the mascot owl, from the very code that
// draws mascot.gif, at the hicolor sizes, as DIR/hicolor/NxN/apps/fraction-drill.png.
// fd-owlicon --check DIR: exits 1 if the PNGs in DIR differ from what it would draw
// by more than rounding.
#include "owl_icon.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSizes[] = {48, 64, 128, 256};

QString iconPath(const QDir& dir, int side)
{
    return dir.filePath(QStringLiteral("hicolor/%1x%1/apps/fraction-drill.png").arg(side));
}

// The icons in `folder` written, or checked against what they would be.
int drawIcons(const QString& folder, bool check)
{
    const QDir dir(folder);
    const QRectF owl = fdgen::owlBounds();
    bool ok = true;
    for (int side : kSizes) {
        const QImage icon = fdgen::drawOwlIcon(side, owl);
        const QString path = iconPath(dir, side);
        if (check) {
            const QImage stored = QImage(path).convertToFormat(QImage::Format_ARGB32);
            if (stored.size() != icon.size()) {
                std::fprintf(stderr, "fd-owlicon: %s is missing or not %dx%d; regenerate it\n", qPrintable(path), side,
                             side);
                ok = false;
                continue;
            }
            const fdgen::Difference d = fdgen::largestDifference(stored, icon);
            if (d.levels > fdgen::kRoundingLevels) {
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

} // namespace

int main(int argc, char** argv)
{
    return fdgen::runIconTool(argc, argv, "usage: fd-owlicon [--check] DIR\n", drawIcons);
}
