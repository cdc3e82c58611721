#include "folder_watch.h"

#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>

namespace fd::results {

FolderWatch::FolderWatch(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder), thread_(new QThread(this)), worker_(new QObject),
      scanner_(std::make_shared<FolderScanner>(folder)), pending_(std::make_shared<std::atomic<bool>>(false)),
      watcher_(new QFileSystemWatcher(this)), poll_(new QTimer(this)), settle_(new QTimer(this))
{
    thread_->setObjectName(QStringLiteral("results folder"));
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
    // A round arrives as a temporary file renamed a moment later: one scan for both.
    settle_->setSingleShot(true);
    settle_->setInterval(SettleMilliseconds);
    connect(settle_, &QTimer::timeout, this, &FolderWatch::rescan);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    connect(poll_, &QTimer::timeout, this, [this] {
        watchFolder(); // a folder that was missing, or came back
        rescan();
    });
    poll_->start(PollMilliseconds);
    watchFolder();
    rescan();
}

FolderWatch::~FolderWatch()
{
    thread_->quit();
    thread_->wait();
}

void FolderWatch::watchFolder()
{
    if (watcher_->directories().isEmpty())
        watcher_->addPath(folder_);
}

void FolderWatch::rescan()
{
    if (pending_->exchange(true))
        return;
    // The destructor waits for the thread, so `this` outlives every scan; a
    // result posted to it after that is dropped with it.
    QMetaObject::invokeMethod(worker_, [this, scanner = scanner_, pending = pending_] {
        pending->store(false); // a change from here on asks for another scan
        auto changes = std::make_shared<FolderChanges>(scanner->scan());
        QMetaObject::invokeMethod(this, [this, changes] { emit changed(changes); });
    });
}

} // namespace fd::results
