// fd-assetgen OUTDIR: draws every built-in picture and writes it to OUTDIR.
// The output is byte-for-byte repeatable: no clocks, fixed seeds.
#include "encoders.h"
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Drawing needs fonts but never a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: fd-assetgen OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "fd-assetgen: cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    auto report = [&](bool written, const QString &name) {
        if (!written) {
            std::fprintf(stderr, "fd-assetgen: cannot write %s\n", qPrintable(name));
            ok = false;
        }
    };
    for (int n = 1; n <= fdgen::kTaskCount; ++n) {
        const QString name = out.filePath(QStringLiteral("task%1.jpg").arg(n, 2, 10, QLatin1Char('0')));
        report(fdgen::writeJpeg(fdgen::drawTaskPage(n), name, 95), name);
    }
    const QString owl = out.filePath(QStringLiteral("mascot.gif"));
    report(fdgen::writeGif(fdgen::drawMascot(), owl, true), owl);
    for (int d = 0; d <= 9; ++d) {
        const QString name = out.filePath(QStringLiteral("digit%1.gif").arg(d));
        report(fdgen::writeGif(fdgen::drawDigit(d), name, false), name);
    }
    return ok ? 0 : 1;
}
