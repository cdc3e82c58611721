#pragma once
// A file's bytes and a folder's entries, as a test compares them.
#include <QByteArray>
#include <QStringList>

namespace fd::test {

// The file's bytes, or "<unreadable>", which no test writes.
QByteArray bytesOf(const QString& path);
// Every entry of the folder, hidden and system ones too, by name.
QStringList entries(const QString& folder);

} // namespace fd::test
