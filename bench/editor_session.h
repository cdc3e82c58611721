#pragma once
// The start the editor's benchmarks share: the twenty tasks written to a file,
// and the editor's window opened on it and drawn.

#include "editor_window.h"
#include "twenty_tasks.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace fd::bench {

// The twenty tasks as «урок.toml» in a folder of their own, gone with it.
struct TwentyTaskFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("урок.toml"));

    // False once told on standard error as `program`'s.
    bool write(const char* program) const
    {
        QFile f(path);
        const std::string text = twentyTasks();
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), qint64(text.size())) != qint64(text.size())) {
            std::fprintf(stderr, "%s: cannot write %s\n", program, qPrintable(path));
            return false;
        }
        return true;
    }
};

// `window` opened on the file at `path`, shown at a school laptop's 1366 × 768
// and drawn; false, told as `program`'s, where the twenty tasks did not open.
inline bool openShown(editor::EditorWindow& window, const QString& path, const char* program)
{
    window.resize(1366, 768);
    window.openFile(path);
    window.show();
    window.repaint();
    QApplication::processEvents();
    if (window.model().draft().tasks.size() == 20)
        return true;
    std::fprintf(stderr, "%s: the lesson did not open\n", program);
    return false;
}

} // namespace fd::bench
