#include "folder_watch.h"

#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>

namespace fd::results {

// The folder's side: the scanner and the system's watch, on the folder's own
// thread, which runs its event loop for the watch's notices.
class FolderReader : public QObject {
    Q_OBJECT
public:
    FolderReader(const QString& folder, FolderWatch::Scan scan) : folder_(folder), scan_(std::move(scan))
    {
        if (!scan_)
            scan_ = [scanner = std::make_shared<FolderScanner>(folder)] { return scanner->scan(); };
    }

    // The watch put on the folder again where it is not on (a folder that was
    // missing, or came back), then the folder scanned.
    void scan()
    {
        if (!watcher_) {
            watcher_ = new QFileSystemWatcher(this);
            connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderReader::folderChanged);
        }
        if (watcher_->directories().isEmpty())
            watcher_->addPath(folder_);
        emit scanned(std::make_shared<FolderChanges>(scan_()));
    }

signals:
    void scanned(std::shared_ptr<fd::results::FolderChanges> changes);
    void folderChanged();

private:
    QString folder_;
    FolderWatch::Scan scan_;
    QFileSystemWatcher* watcher_ = nullptr;
};

FolderWatch::FolderWatch(const QString& folder, QObject* parent, Scan scan)
    : QObject(parent), folder_(folder), thread_(new QThread), reader_(new FolderReader(folder, std::move(scan))),
      poll_(new QTimer(this)), settle_(new QTimer(this)), silence_(new QTimer(this))
{
    thread_->setObjectName(QStringLiteral("results folder"));
    reader_->moveToThread(thread_);
    // Whenever the thread ends, now or long after this watch has gone, it takes its reader and itself along.
    connect(thread_, &QThread::finished, reader_, &QObject::deleteLater);
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    // Across threads, so queued; a notice on its way when this watch goes is dropped with it.
    connect(reader_, &FolderReader::scanned, this, &FolderWatch::scanned);
    // A round arrives as a temporary file renamed a moment later: one scan for both.
    connect(reader_, &FolderReader::folderChanged, settle_, qOverload<>(&QTimer::start));
    settle_->setSingleShot(true);
    settle_->setInterval(SettleMilliseconds);
    connect(settle_, &QTimer::timeout, this, &FolderWatch::rescan);
    connect(poll_, &QTimer::timeout, this, &FolderWatch::rescan);
    silence_->setSingleShot(true);
    silence_->setInterval(SilentMilliseconds);
    connect(silence_, &QTimer::timeout, this, [this] {
        silent_ = true;
        emit silenceChanged();
    });
    thread_->start();
    poll_->start(PollMilliseconds);
    rescan();
}

FolderWatch::~FolderWatch()
{
    // Its loop ends once the call it is in returns: at once, or when the share answers.
    thread_->quit();
}

void FolderWatch::rescan()
{
    if (scanning_) {
        again_ = true;
        return;
    }
    scanning_ = true;
    asked_ = QDateTime::currentDateTime();
    silence_->start();
    QMetaObject::invokeMethod(reader_, &FolderReader::scan, Qt::QueuedConnection);
}

void FolderWatch::scanned(const std::shared_ptr<FolderChanges>& changes)
{
    scanning_ = false;
    silence_->stop();
    const bool wasSilent = silent_;
    silent_ = false;
    if (again_) {
        again_ = false;
        rescan();
    }
    emit changed(changes);
    if (wasSilent)
        emit silenceChanged();
}

} // namespace fd::results

#include "folder_watch.moc"
