// fd-assetgen OUTDIR: draws every built-in picture and writes it to OUTDIR,
// each also drawn at twice the size as its @2x file for HiDPI screens.
// The output is byte-for-byte repeatable: no clocks, fixed seeds.
#include "drawing.h"
#include "encoders.h"
#include "markup.h"

#include "pictures.h"
#include "task_bank.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The file a resource path ":/img/<file>" is built from.
QString fileName(std::string_view resource)
{
    const std::string_view name = resource.substr(resource.rfind('/') + 1);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs fonts but never a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: fd-assetgen OUTDIR\n");
        return 2;
    }

    // All of the words are checked before any page is drawn, so a slip in the
    // task bank leaves the committed pictures as they were.
    int faults = 0;
    for (const fd::drill::Task& task : fd::drill::Tasks) {
        for (const std::string& e : fdgen::taskErrors(task)) {
            std::fprintf(stderr, "fd-assetgen: drill/task_bank.h: %s\n", e.c_str());
            ++faults;
        }
    }
    if (faults > 0) {
        std::fprintf(stderr, "fd-assetgen: nothing written\n");
        return 1;
    }

    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "fd-assetgen: cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    auto report = [&](bool written, const QString& name) {
        if (!written) {
            std::fprintf(stderr, "fd-assetgen: cannot write %s\n", qPrintable(name));
            ok = false;
        }
    };
    // Scale 1 under the picture's own name, then HiDpiScale under its @2x name.
    const int scales[] = {1, fd::assets::HiDpiScale};
    auto named = [&](std::string_view resource, int scale) {
        return out.filePath(fileName(scale == 1 ? std::string(resource) : fd::assets::hiDpiPath(resource)));
    };
    for (const int scale : scales) {
        for (const fd::drill::Task& task : fd::drill::Tasks) {
            const QString name = named(task.picture, scale);
            report(fdgen::writeJpeg(fdgen::drawTaskPage(task, scale), name, 95), name);
        }
        const QString owl = named(fd::assets::OwlPicture, scale);
        const QSize owlPage(fd::assets::OwlSize.width, fd::assets::OwlSize.height);
        report(fdgen::writeGif(fdgen::drawMascot(owlPage, scale), owl, true), owl);
        for (int d = 0; d < fd::assets::DigitCount; ++d) {
            const QString name = named(fd::assets::DigitPictures[static_cast<std::size_t>(d)], scale);
            report(fdgen::writeGif(fdgen::drawDigit(d, scale), name, false), name);
        }
    }
    return ok ? 0 : 1;
}
