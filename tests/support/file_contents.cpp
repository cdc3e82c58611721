/*
 * Reads through Qt for comparison: an unopenable file gives a marker, so it differs from an empty
 * one.
 */
#include "file_contents.h"

#include <QDir>
#include <QFile>

namespace fd::test {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace fd::test
