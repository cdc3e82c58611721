#include "save_job.h"

#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace fd::results {

// What the job's thread and the window share: the stop, and whom to tell. The
// window lets go of `receiver` under the lock, so the thread either tells a
// job that is still there or nobody.
struct SaveJob::Shared {
    std::atomic<bool> stop = false;
    std::mutex mutex;
    SaveJob* receiver = nullptr;
};

SaveJob::SaveJob(const QString& path, Work work, QObject* parent)
    : QObject(parent), path_(path), shared_(std::make_shared<Shared>())
{
    shared_->receiver = this;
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
        if (shared->receiver)
            QMetaObject::invokeMethod(
                shared->receiver,
                [job = shared->receiver, error] {
                    if (!job->running_)
                        return; // cancelled after the thread had told it
                    job->running_ = false;
                    emit job->finished(error);
                },
                Qt::QueuedConnection);
    });
    thread->setObjectName(QStringLiteral("saving ") + path);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

SaveJob::~SaveJob() { cancel(); }

void SaveJob::cancel()
{
    shared_->stop = true;
    std::lock_guard lock(shared_->mutex);
    shared_->receiver = nullptr;
    running_ = false;
}

} // namespace fd::results
