#include "folder_watch.h"

#include <QFileSystemWatcher>
#include <QTimer>

namespace fd::results {

namespace {

constexpr int CollectMilliseconds = 4;

} // namespace

FolderWatch::FolderWatch(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder), scanner_(std::make_shared<FolderScanner>(folder)),
      watcher_(new QFileSystemWatcher(this)), poll_(new QTimer(this)), settle_(new QTimer(this)),
      collect_(new QTimer(this))
{
    // A round arrives as a temporary file renamed a moment later: one scan for both.
    settle_->setSingleShot(true);
    settle_->setInterval(SettleMilliseconds);
    connect(settle_, &QTimer::timeout, this, &FolderWatch::rescan);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    connect(poll_, &QTimer::timeout, this, [this] {
        watchFolder(); // a folder that was missing, or came back
        rescan();
    });
    collect_->setInterval(CollectMilliseconds);
    connect(collect_, &QTimer::timeout, this, &FolderWatch::collect);
    poll_->start(PollMilliseconds);
    watchFolder();
    rescan();
}

FolderWatch::~FolderWatch()
{
    if (scan_.valid())
        scan_.wait();
}

void FolderWatch::watchFolder()
{
    if (watcher_->directories().isEmpty())
        watcher_->addPath(folder_);
}

void FolderWatch::rescan()
{
    if (scan_.valid()) {
        again_ = true;
        return;
    }
    scan_ = std::async(std::launch::async, [scanner = scanner_] { return scanner->scan(); });
    collect_->start();
}

void FolderWatch::collect()
{
    if (!scan_.valid() || scan_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    collect_->stop();
    auto changes = std::make_shared<FolderChanges>(scan_.get());
    if (again_) {
        again_ = false;
        rescan();
    }
    emit changed(changes);
}

} // namespace fd::results
