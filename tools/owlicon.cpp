// fd-owlicon DIR: draws the desktop icon, the mascot owl, from the very code that
// draws mascot.gif, at the hicolor sizes, as DIR/hicolor/NxN/apps/fraction-drill.png.
// fd-owlicon --check DIR: exits 1 if the PNGs in DIR differ from what it would draw
// by more than rounding.
#include "owl_icon.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSizes[] = {48, 64, 128, 256};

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
