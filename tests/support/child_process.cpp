/*
 * Forks and execs one command, gathers what it prints through a pipe, then reaps it, with a single
 * deadline shared by the reading and the waiting. A second pipe tells a program that started from
 * one that could not be executed. Output is drained before the wait, since a child blocked on a
 * full pipe would never exit.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

namespace fd::test {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative: poll() takes a negative timeout as "wait for ever". Part milliseconds are cut,
// so 0.9 ms left gives 0.
int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

void closeBoth(int (&fds)[2])
{
    for (int& fd : fds)
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
}

} // namespace

ChildRun runChild(const QStringList& command, std::chrono::milliseconds limit)
{
    ChildRun run;
    if (command.isEmpty())
        return run;
    // All the child needs is made before the fork: after it, only dup2, exec and _exit.
    std::vector<QByteArray> words;
    for (const QString& w : command)
        words.push_back(w.toLocal8Bit());
    // Pointers into `words`, taken once it has stopped growing; execvp needs the null at the end.
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    int output[2] = {-1, -1};
    int execFailed[2] = {-1, -1}; // closed by a successful exec; else the child writes its errno
    const int empty = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (empty < 0 || pipe2(output, O_CLOEXEC) != 0 || pipe2(execFailed, O_CLOEXEC) != 0) {
        if (empty >= 0)
            close(empty);
        closeBoth(output);
        closeBoth(execFailed);
        return run;
    }
    const Clock::time_point deadline = Clock::now() + limit;
    const pid_t pid = fork();
    if (pid == 0) {
        // dup2's copies do not inherit O_CLOEXEC, so they outlive the exec while the original
        // descriptors close.
        dup2(empty, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        execvp(argv[0], argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t told = write(execFailed[1], &error, sizeof error);
        // _exit, not exit: the parent's buffered stdio and exit handlers must not run twice. The
        // parent then reports exitCode 127 with started false.
        _exit(127);
    }
    close(empty);
    // While the parent held a write end itself, its reads would never meet the end of the file.
    close(output[1]);
    output[1] = -1;
    close(execFailed[1]);
    execFailed[1] = -1;
    if (pid < 0) {
        closeBoth(output);
        closeBoth(execFailed);
        return run;
    }
    int error = 0;
    ssize_t got;
    // Blocks until the exec closes the pipe (0 bytes, started) or the child's errno arrives.
    while ((got = read(execFailed[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    closeBoth(execFailed);
    run.started = got == 0;

    // Its output until it closes it or the time is up.
    for (;;) {
        pollfd p{output[0], POLLIN, 0};
        const int ready = poll(&p, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[4096];
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        run.output.append(buffer, n);
    }
    closeBoth(output);

    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return run;
        // Also reached by a child that closed its output early but runs on.
        if (done == 0 && millisecondsLeft(deadline) == 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child may exit just before the kill; timedOut then keeps exitCode at -1.
    if (WIFEXITED(status) && !run.timedOut)
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

} // namespace fd::test
