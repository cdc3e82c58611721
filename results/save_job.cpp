#include "save_job.h"

#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace fd::results {

// What the job's thread and the window share: the stop, whom to tell, and
// what the work said. The window lets go of `receiver` under the lock, so the
// thread either tells a job that is still there or nobody; the lock also
// orders the hand-over for ThreadSanitizer, which cannot see Qt's own.
struct SaveJob::Shared {
    std::atomic<bool> stop = false;
    std::mutex mutex;
    SaveJob* receiver = nullptr;
    QString error;
};

SaveJob::SaveJob(const QString& path, Work work, QObject* parent)
    : QObject(parent), path_(path), shared_(std::make_shared<Shared>())
{
    shared_->receiver = this;
    // Queued: emitted on the job's thread, taken on this one. Made before the thread starts.
    connect(this, &SaveJob::ended, this, &SaveJob::end, Qt::QueuedConnection);
    // A QThread, for the event dispatcher that laying out a PDF's pages wants,
    // yet never waited for: the window's close and the program's exit leave it
    // running, and once done it deletes itself (from the window's thread's loop,
    // where that still runs).
    QThread* thread = QThread::create([shared = shared_, work = std::move(work)] {
        QString error;
        const bool ok = work(shared->stop, &error);
        if (ok)
            error.clear();
        else if (error.isEmpty())
            error = QStringLiteral("не записано");
        std::lock_guard lock(shared->mutex);
        shared->error = error;
        if (shared->receiver)
            emit shared->receiver->ended(QPrivateSignal());
    });
    thread->setObjectName(QStringLiteral("saving ") + path);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

SaveJob::~SaveJob() { cancel(); }

void SaveJob::end()
{
    if (!running_)
        return; // cancelled after the thread had told it
    running_ = false;
    QString error;
    {
        std::lock_guard lock(shared_->mutex);
        error = shared_->error;
    }
    emit finished(error);
}

void SaveJob::cancel()
{
    shared_->stop = true;
    std::lock_guard lock(shared_->mutex);
    shared_->receiver = nullptr;
    running_ = false;
}

} // namespace fd::results
