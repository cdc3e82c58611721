#pragma once
// The command line read once, before the application object exists, by the
// table of options.h: checking a file or drawing its pictures needs fonts but
// no screen, and --help needs neither.

#include "options.h"

#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <string_view>

namespace fd::program {

struct CommandLine {
    Job job = Job::Window;
    QString file;    // the teacher's lesson; empty: the built-in one (for Edit: a new lesson)
    QString mistake; // a usage mistake, in words; then nothing else counts

    // Whether the option of that name was given; the name must be the table's.
    bool has(std::string_view option) const;
    // The value given to the option of that name; empty where it was not given.
    QString value(std::string_view option) const;

    bool needsScreen() const
    {
        return job == Job::Window || job == Job::Edit || (job == Job::Results && !given.contains("export"));
    }
    // Whether the lesson file is read as the drill reads it, and so worth reading ahead.
    bool readsLesson() const
    {
        return job == Job::Window || job == Job::Check || job == Job::Pictures || job == Job::Expand;
    }

    std::map<std::string, QString, std::less<>> given; // each option given, by name, with its value
};

// `arguments` as the platform reads the command line, the program's name
// first. Qt's own options (-platform, -style, …) are let through for the
// application object, which takes them from argv.
CommandLine parseCommandLine(const QStringList& arguments);

// What --help prints: the description, the table's options, the file.
QString helpText();

} // namespace fd::program
