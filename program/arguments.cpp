#include "arguments.h"

#include <QCommandLineParser>

#include <stdexcept>

namespace fd::program {
namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

const Option& row(std::string_view name)
{
    const Option* o = optionNamed(name);
    if (!o) // a slip in the code, not in what the user typed
        throw std::logic_error("no option --" + std::string(name) + " in the table");
    return *o;
}

void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Обыкновенные дроби: задания к уроку в одном окне, с кнопками ответа, счётчиками и "
                       "секундомером.\nБез файла открывается встроенный урок о правильных и неправильных дробях; "
                       "с файлом — урок учителя (формат: docs/lessons.md)."));
    // Qt's own options (-platform, -style, …) are single-dash words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option& o : Options) {
        QStringList names;
        if (!o.letter.empty())
            names << qs(o.letter);
        names << qs(o.name);
        QCommandLineOption option(names, qs(o.description), qs(o.valueName));
        if (o.hidden)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ"), QStringLiteral("урок учителя, файл .toml"),
                                 QStringLiteral("[ФАЙЛ]"));
    // Qt's own, which the application object takes from argv; hidden from --help.
    for (const char* qt : {"platform", "style", "display", "qwindowgeometry", "qwindowtitle", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(qt), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString dashed(const Option& o) { return QStringLiteral("--") + qs(o.name); }

} // namespace

bool CommandLine::has(std::string_view option) const { return given.contains(row(option).name); }

QString CommandLine::value(std::string_view option) const
{
    const auto it = given.find(row(option).name);
    return it == given.end() ? QString() : it->second;
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine request;
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments)) {
        request.mistake = parser.errorText();
        return request;
    }
    for (const Option& o : Options)
        if (parser.isSet(qs(o.name)))
            request.given.emplace(std::string(o.name), o.valueName.empty() ? QString() : parser.value(qs(o.name)));

    // Help and the version are answered whatever else is asked.
    for (const Job first : {Job::Help, Job::Version})
        for (const Option& o : Options)
            if (o.job == first && request.has(o.name)) {
                request.job = first;
                return request;
            }

    const Option* job = nullptr;
    QStringList jobs;
    for (const Option& o : Options) {
        if (o.job == Job::Window || !request.has(o.name))
            continue;
        if (job && job->job == o.job)
            continue; // --results with --export: one job
        job = &o;
        jobs << dashed(o);
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        request.mistake = QStringLiteral("урок открывается из одного файла, а названо %1").arg(files.size());
    else if (jobs.size() > 1)
        request.mistake = QStringLiteral("%1 и %2 вместе не бывают: выберите что-то одно")
                              .arg(jobs.mid(0, jobs.size() - 1).join(QStringLiteral(", ")), jobs.back());
    else if (job && job->job == Job::Results && request.has("export") && files.isEmpty())
        request.mistake = QStringLiteral("не названа папка результатов: --results ПАПКА --export ТАБЛИЦА");
    else if (job && job->needsFile && files.isEmpty())
        request.mistake = QStringLiteral("не назван файл урока: %1%2 ФАЙЛ")
                              .arg(dashed(*job), job->valueName.empty() ? QString() : ' ' + qs(job->valueName));
    if (!request.mistake.isEmpty())
        return request;
    request.job = job ? job->job : Job::Window;
    request.file = files.value(0);
    return request;
}

QString helpText()
{
    QCommandLineParser parser;
    addOptions(parser);
    return parser.helpText().trimmed();
}

} // namespace fd::program
