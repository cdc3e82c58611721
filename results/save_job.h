#pragma once
// A file the teacher saves (the table, the PDF), written on a thread of its
// own from data handed to it, so the window never waits for a disk or a share:
// the job tells its end back on the window's thread. Cancelled, or dropped with
// its window, it is never waited for: a write the share still holds goes on by
// itself, puts nothing in place (it looks at `stop` last before it would), and
// its end is told to nobody.

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace fd::results {

class SaveJob : public QObject {
    Q_OBJECT
public:
    // The work: true where written, else false with the reason in `error`; it
    // owns all it uses (a copy of the rows, the page's HTML), since it may
    // outlive the window.
    using Work = std::function<bool(const std::atomic<bool>& stop, QString* error)>;

    // Starts `work` at once on a thread of its own.
    SaveJob(const QString& path, Work work, QObject* parent = nullptr);
    // Cancels where it still runs, and waits for nothing.
    ~SaveJob() override;

    const QString& path() const { return path_; }
    bool running() const { return running_; }
    // Stops waiting for it: `finished` is never told, and the work is asked to stop.
    void cancel();

signals:
    // On the thread the job was made on, once; `error` is empty where the file is written.
    void finished(const QString& error);
    // From the job's thread: the work has ended (what it says waits in `shared_`).
    void ended(QPrivateSignal);

private:
    void end();

    struct Shared;
    QString path_;
    std::shared_ptr<Shared> shared_;
    bool running_ = true;
};

} // namespace fd::results
