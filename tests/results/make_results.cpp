// Writes a class's made-up result files into a folder, for the end-to-end
// tests, the exports' readers and the benchmarks:
//   fd_make_results FOLDER COUNT [FIRST]
// or prints the exports' columns (columns.h) as JSON, for the readers to check
// the files against:
//   fd_make_results --columns
#include "columns.h"
#include "result_fixture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QJsonObject column(std::string_view header, fd::results::CellKind kind)
{
    return {{"header", q(header)}, {"kind", q(fd::results::keyOf(kind))}};
}

// {"rounds": the rounds sheet's columns, "per_task": the column each task of
// the lesson has after them, "tasks": the tasks sheet's columns}.
QByteArray columns()
{
    using namespace fd::results;
    QJsonArray rounds, tasks;
    for (RoundField field : SheetFields)
        rounds.append(column(columnOf(field).sheet, columnOf(field).kind));
    for (RoundField field : TaskOwnerFields)
        tasks.append(column(columnOf(field).sheet, columnOf(field).kind));
    for (const TaskColumn& c : TaskColumns)
        tasks.append(column(c.sheet, c.kind));
    return QJsonDocument(
               QJsonObject{{"rounds", rounds}, {"per_task", column(PerTaskHeader, PerTaskKind)}, {"tasks", tasks}})
        .toJson();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && args[1] == QLatin1String("--columns")) {
        const QByteArray json = columns();
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
        return 0;
    }
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: fd_make_results FOLDER COUNT [FIRST] | fd_make_results --columns\n");
        return 2;
    }
    QDir().mkpath(args[1]);
    return fd::results::fixture::writeClass(args[1], args[2].toInt(), args.size() > 3 ? args[3].toInt() : 0) ? 0 : 1;
}
