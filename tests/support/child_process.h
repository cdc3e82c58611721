#pragma once
// A child process run to its end or to a time limit, with what it printed and
// how it ended. A plain fork and exec, not QProcess: Qt 6.4 starts a child
// with vfork semantics, and under ThreadSanitizer the vforked child's mark
// "forked from many threads" lands in the test's own memory, so every later
// hand-over between the test's threads would be taken for a race.
#include <QByteArray>
#include <QStringList>

#include <chrono>

namespace fd::test {

struct ChildRun {
    bool started = false;  // forked, and the program found and executed
    bool timedOut = false; // killed at the time limit
    int exitCode = -1;     // as it exited; -1 where it did not exit by itself
    int signal = 0;        // the signal that ended it, if one did
    QByteArray output;     // its standard output and standard error, as they came
    bool succeeded() const { return started && !timedOut && exitCode == 0; }
};

// Runs command[0], looked up on PATH, with the rest as its arguments and an
// empty standard input; past `limit` it is killed.
ChildRun runChild(const QStringList& command, std::chrono::milliseconds limit = std::chrono::seconds(60));

// True where the command exited 0 within the limit.
inline bool succeeds(const QStringList& command, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    return runChild(command, limit).succeeded();
}

} // namespace fd::test
