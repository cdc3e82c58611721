// fd-assetgen OUTDIR: draws every built-in picture and writes it to OUTDIR,
// each also drawn at twice the size as its @2x file for HiDPI screens.
// The output is byte-for-byte repeatable: no clocks, fixed seeds.
#include "drawing.h"
#include "encoders.h"
#include "form_layout.h"

#include "lesson.h"
#include "pictures.h"
#include "task.h"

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

    // The built-in lesson is read and checked as a teacher's file is, before
    // any page is drawn, so a slip in it leaves the committed pictures as they were.
    fd::lesson::Read read = fd::lesson::parse(fd::lesson::builtinText(), fd::lesson::BuiltinName);
    if (read.lesson && int(read.lesson->tasks.size()) != fd::assets::TaskPageCount)
        read.problems.push_back({std::string(fd::lesson::BuiltinName), {1, 1},
                                 std::to_string(read.lesson->tasks.size()) + " tasks, but assets/pictures.h has " +
                                     std::to_string(fd::assets::TaskPageCount) + " pages"});
    if (!read.problems.empty()) {
        for (const fd::lesson::Problem& p : read.problems)
            std::fprintf(stderr, "fd-assetgen: %s\n", p.text().c_str());
        std::fprintf(stderr, "fd-assetgen: nothing written\n");
        return 1;
    }
    const std::vector<fd::drill::Task>& tasks = read.lesson->tasks;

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
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const fd::assets::TaskPage& page = fd::assets::TaskPages[i];
            const QString name = named(page.path, scale);
            const QSize size(fd::form::place("Img_zad").width, page.height);
            report(fdgen::writeJpeg(fdgen::drawTaskPage(tasks[i], size, scale), name, 95), name);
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
