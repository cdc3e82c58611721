/*
 * Turns the words of a command line into a CommandLine and builds the --help text, both from the
 * table Options. parseCommandLine() feeds the table to a QCommandLineParser, copies what was given
 * into the request, then settles on one job and at most one file. A wrong line comes back with a
 * Russian phrase in mistake and without job and file assigned, so mistake is to be looked at
 * first. helpText() needs no parsed line.
 */
#include "arguments.h"

#include <QCommandLineParser>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace fd::program {
namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A misspelt name in has() or value() throws here instead of reading as an option not given.
const Option& row(std::string_view name)
{
    const Option* o = optionNamed(name);
    if (!o) // a slip in the code, not in what the user typed
        throw std::logic_error("no option --" + std::string(name) + " in the table");
    return *o;
}

// What --help says of the program and of the file, before and after the options.
constexpr std::string_view Description =
    "Обыкновенные дроби: задания к уроку в одном окне, с кнопками ответа, счётчиками и секундомером.\n"
    "Без файла открывается встроенный урок о правильных и неправильных дробях; с файлом — урок учителя "
    "(формат: docs/lessons.md).";
constexpr std::string_view FileName = "ФАЙЛ";
constexpr std::string_view FileDescription = "урок учителя, файл .toml";

void addOptions(QCommandLineParser& parser)
{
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
    // Qt's own, which the application object takes from argv.
    for (const char* qt : {"platform", "style", "display", "qwindowgeometry", "qwindowtitle", "stylesheet"}) {
        // With a value name the parser takes the next word too: of "-style fusion a.toml" only
        // a.toml stays positional, where fusion would otherwise count as a second file.
        QCommandLineOption option(QString::fromLatin1(qt), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// A name as it is written: a letter after one dash, a word after two.
QString dashed(std::string_view name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + qs(name);
}

// The parser's mistake in Russian. Its own words are English (no translation is
// loaded before the application exists); only the option it names is kept.
QString mistakeOf(const QCommandLineParser& parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.size() == 1)
        return QStringLiteral("неизвестный параметр %1").arg(dashed(unknown.front().toStdString()));
    if (unknown.size() > 1) {
        QStringList names;
        for (const QString& n : unknown)
            names << dashed(n.toStdString());
        return QStringLiteral("неизвестные параметры: %1").arg(names.join(QStringLiteral(", ")));
    }
    const QString english = parser.errorText();
    // From "Missing value after '--export'." the quotes at positions 20 and 29 give the 8
    // characters between, --export, and bare becomes export. Without two quotes named stays empty
    // and the last return shows the English text.
    const qsizetype open = english.indexOf(QLatin1Char('\'')), close = english.lastIndexOf(QLatin1Char('\''));
    const QString named = open >= 0 && close > open ? english.mid(open + 1, close - open - 1) : QString();
    QString bare = named;
    while (bare.startsWith(QLatin1Char('-')))
        bare.remove(0, 1);
    const Option* o = optionNamed(bare.toStdString());
    for (const Option& row : Options)
        if (!o && !row.letter.empty() && qs(row.letter) == bare)
            o = &row;
    if (!named.isEmpty() && english.startsWith(QStringLiteral("Missing value")))
        return o ? QStringLiteral("после %1 нужно значение: %1 %2").arg(named, qs(o->valueName))
                 : QStringLiteral("после %1 нужно значение").arg(named); // one of Qt's own
    if (!named.isEmpty() && english.startsWith(QStringLiteral("Unexpected value")))
        return QStringLiteral("%1 пишется без значения").arg(named);
    return QStringLiteral("командная строка не разобрана (%1)").arg(english);
}

// Words filling lines of at most `width` characters, each after `indent` spaces but the first.
QString wrapped(const QString& text, int indent, int width)
{
    QString out;
    // The caller has filled the first line up to indent, so column > indent means the line holds a
    // word. At width 79 and column 70 a word of 8 still fits (79), one of 9 starts a new line; a
    // word longer than a line stays whole.
    int column = indent;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (column > indent && column + 1 + word.size() > width) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
        } else if (column > indent) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += int(word.size());
    }
    return out;
}

QString dashed(const Option& o) { return QStringLiteral("--") + qs(o.name); }

} // namespace

bool CommandLine::has(std::string_view option) const { return given.contains(row(option).name); }

QString CommandLine::value(std::string_view option) const
{
    // Empty both for an option not given and for one that takes no value; has() tells them apart.
    const auto it = given.find(row(option).name);
    return it == given.end() ? QString() : it->second;
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine request;
    QCommandLineParser parser;
    addOptions(parser);
    // parse() returns false on a mistake, where process() would print it and exit. Such a line
    // ends here, ahead of the help and version check.
    if (!parser.parse(arguments)) {
        request.mistake = mistakeOf(parser);
        return request;
    }
    // Kept under the long name even where the letter was typed. A repeated option gives its last
    // value.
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

    // The first table row met for the job: its needsFile and valueName serve the checks below.
    // With several jobs it is a later one's row, but then jobs.size() > 1 is told first.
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
    // The first mistake that applies is told, so later branches count on at most one job and one
    // file. Three jobs read as "--a, --b и --c".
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
    // With Job::Results this word is the results folder. Empty where none was named.
    request.file = files.value(0);
    return request;
}

QString helpText()
{
    // Written here, in Russian, from the table: Qt's parser would say «Usage:», «Options:» and «Arguments:».
    constexpr int Width = 79; // a terminal's line
    std::vector<std::pair<QString, QString>> rows;
    for (const Option& o : Options) {
        if (o.hidden)
            continue;
        QString names = (o.letter.empty() ? QString() : dashed(o.letter) + QStringLiteral(", ")) + dashed(o.name);
        if (!o.valueName.empty())
            names += QStringLiteral(" <") + qs(o.valueName) + QLatin1Char('>');
        rows.emplace_back(names, qs(o.description));
    }
    qsizetype nameWidth = qs(FileName).size();
    for (const auto& row : rows)
        nameWidth = std::max(nameWidth, row.first.size());
    // Two spaces before the names, two after the longest: 24 characters put descriptions at column
    // 28, with 51 left on each line. The padding in line must match, or wrapped lines would not
    // stand under the first.
    const int indent = 2 + int(nameWidth) + 2;
    const auto line = [&](const QString& names, const QString& description) {
        return QStringLiteral("  ") + names.leftJustified(nameWidth + 2) + wrapped(description, indent, Width) +
               QLatin1Char('\n');
    };
    QString out = QStringLiteral("Использование: fraction-drill [параметры] [%1]\n").arg(qs(FileName));
    // Split first: wrapped() breaks at spaces only, and would count a newline as part of a word.
    for (const QString& paragraph : qs(Description).split(QLatin1Char('\n')))
        out += wrapped(paragraph, 0, Width) + QLatin1Char('\n');
    out += QStringLiteral("\nПараметры:\n");
    for (const auto& [names, description] : rows)
        out += line(names, description);
    out += QStringLiteral("\nАргументы:\n") + line(qs(FileName), qs(FileDescription));
    // Drops the final newline.
    return out.trimmed();
}

} // namespace fd::program
