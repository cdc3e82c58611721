/*
 * Finds a shared library beside the program or in its installed folder, loads it at run time and
 * forwards each request for a results window or an export to the functions it exports. A request
 * asks module() for the entry points, which stay in a static once a load has succeeded, and then
 * calls through one of the pointers. When loading fails, the reason written by load() goes to
 * tell(), and the two callers that return an exit status give 1. The application object must exist
 * first, since the search starts from the program's own folder.
 */
#include "results_module.h"

#include "console.h"
#include "look.h"
#include "module_entry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>

#include <optional>

namespace fd::program {

namespace {

namespace entry = fd::results::module;

struct Module {
    entry::RunFunction run = nullptr;
    entry::ExportFunction exportTo = nullptr;
    entry::OpenFunction open = nullptr;
};

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Loads the module; its entry points, or nullopt with the reason in `problem`.
std::optional<Module> load(QString* problem)
{
    QString path;
    const QStringList places = resultsModulePlaces();
    // The first place holding a regular file is final: if that file then fails to load or has
    // another version, the second place is not tried.
    for (const QString& place : places) {
        if (QFileInfo(place).isFile()) {
            path = place;
            break;
        }
    }
    const QString reinstall = QStringLiteral(" Установите программу заново.");
    if (path.isEmpty()) {
        *problem = places.size() == 1
                       ? QStringLiteral("не найден модуль окна результатов: нет файла %1.").arg(native(places[0]))
                       : QStringLiteral("не найден модуль окна результатов: нет ни %1, ни %2.")
                             .arg(native(places[0]), native(places[1]));
        *problem += reinstall;
        return std::nullopt;
    }
    // Never unloaded (QLibrary's destructor leaves it in memory): its windows live until the program ends.
    static QLibrary library;
    // The name is set again on each attempt, so a retry after a failure can pick up a file found
    // in another place.
    library.setFileName(path);
    if (!library.load()) {
        *problem =
            QStringLiteral("модуль окна результатов %1 не загружается (%2).").arg(native(path), library.errorString()) +
            reinstall;
        return std::nullopt;
    }
    // resolve() gives null for a symbol the library lacks, so the version function is called only
    // after the check below has covered all four pointers.
    const auto version = reinterpret_cast<entry::VersionFunction>(library.resolve(entry::VersionEntry));
    Module module{
        reinterpret_cast<entry::RunFunction>(library.resolve(entry::RunEntry)),
        reinterpret_cast<entry::ExportFunction>(library.resolve(entry::ExportEntry)),
        reinterpret_cast<entry::OpenFunction>(library.resolve(entry::OpenEntry)),
    };
    if (!version || !module.run || !module.exportTo || !module.open) {
        *problem = QStringLiteral("файл %1 — не модуль окна результатов этой программы.").arg(native(path)) + reinstall;
        return std::nullopt;
    }
    // Built with another version, its entry points may take other arguments.
    const QString built = QString::fromUtf8(version());
    if (built != QStringLiteral(FD_VERSION)) {
        *problem = QStringLiteral("модуль окна результатов %1 — от версии %2, а программа версии %3.")
                       .arg(native(path), built, QStringLiteral(FD_VERSION)) +
                   reinstall;
        return std::nullopt;
    }
    return module;
}

// The module, loaded once it loads; tried again on each request until then.
const Module* module(QString* problem)
{
    // Only a success fills this, so `problem` is written on failure alone, and the returned
    // pointer stays valid until the program ends.
    static std::optional<Module> loaded;
    if (!loaded)
        loaded = load(problem);
    return loaded ? &*loaded : nullptr;
}

void tell(const QString& problem, bool window)
{
    // Standard error gets the message in either case. The box needs a QApplication: the cast gives
    // null for a plain QCoreApplication or for none, and then the printed line is all.
    platform::printErr(("fraction-drill: " + problem + '\n').toStdString());
    if (!window || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Результаты учеников"),
                    QStringLiteral("Окно результатов учеников не открывается."), QMessageBox::Ok,
                    QApplication::activeWindow());
    // The reason starts in lower case because it follows a prefix on standard error; here it
    // stands as a sentence of its own.
    box.setInformativeText(problem.left(1).toUpper() + problem.mid(1));
    box.exec();
}

} // namespace

QStringList resultsModulePlaces()
{
    const QDir here(QCoreApplication::applicationDirPath());
    QStringList places{here.filePath(QLatin1String(entry::FileName))};
    const QString installed = QStringLiteral(FD_RESULTS_MODULE_FROM_PROGRAM);
    // A dot means the module's folder is the program's own, which is already listed; adding it
    // would name the same file twice in the "not found" message.
    if (installed != QLatin1String("."))
        places << QDir::cleanPath(here.filePath(installed + QLatin1Char('/') + QLatin1String(entry::FileName)));
    return places;
}

int runResults(const QString& folder)
{
    QString problem;
    app::translateQtWords(); // the folder, save and print dialogs
    if (const Module* m = module(&problem))
        return m->run(folder);
    tell(problem, true);
    return 1;
}

int exportResults(const QString& folder, const QString& file)
{
    QString problem;
    if (const Module* m = module(&problem))
        return m->exportTo(folder, file);
    // No box here, even under a QApplication: an export has to end by itself, with the reason on
    // standard error.
    tell(problem, false);
    return 1;
}

void openResultsWindow(const QString& folder)
{
    QString problem;
    app::translateQtWords();
    if (const Module* m = module(&problem))
        m->open(folder);
    else
        tell(problem, true);
}

} // namespace fd::program
