// The few system calls behind writeWholeFile (whole_file.h) that differ
// between Linux and Windows; for whole_file.cpp alone.
#pragma once

#include "whole_file.h"

#include <QString>

namespace fd::platform::native {

// The calling thread's last system error: errno, or GetLastError() on Windows.
int lastError();
void clearError();
// What a system error tells of a failed write.
WriteProblem problemOf(int error);
// The file behind a QFileDevice's handle() flushed to the disk: 0, or the
// system's error. A file system that cannot sync a file counts as synced.
int syncFile(int handle);
// The folder's entries flushed to the disk, where the system does that for a
// folder; nothing to report: the file is in place by then.
void syncFolder(const QString& folder);
// `from` renamed to `to`, never over a file already at `to`: 0, or the
// system's error.
int renameNoReplace(const QString& from, const QString& to);

} // namespace fd::platform::native
