#include "folder_watch.h"

#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>

#include <deque>
#include <mutex>

namespace fd::results {

// The scans' results on their way from the folder's thread to the window's: a
// signal only wakes the window, the changes pass under this lock (which also
// orders them for ThreadSanitizer, blind to Qt's own locks).
struct ScanHandover {
    std::mutex mutex;
    std::deque<std::shared_ptr<FolderChanges>> scans;
};

// The folder's side: the scanner and the system's watch, on the folder's own
// thread, which runs its event loop for the watch's notices.
class FolderReader : public QObject {
    Q_OBJECT
public:
    FolderReader(const QString& folder, FolderWatch::Scan scan, std::shared_ptr<ScanHandover> handover)
        : folder_(folder), scan_(std::move(scan)), handover_(std::move(handover))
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
        auto changes = std::make_shared<FolderChanges>(scan_());
        {
            std::lock_guard lock(handover_->mutex);
            handover_->scans.push_back(std::move(changes));
        }
        emit scanned();
    }

    ~FolderReader() override { std::lock_guard lock(handover_->mutex); }

signals:
    void scanned();
    void folderChanged();

private:
    QString folder_;
    FolderWatch::Scan scan_;
    std::shared_ptr<ScanHandover> handover_;
    QFileSystemWatcher* watcher_ = nullptr;
};

FolderWatch::FolderWatch(const QString& folder, QObject* parent, Scan scan)
    : QObject(parent), folder_(folder), thread_(new QThread), handover_(std::make_shared<ScanHandover>()),
      poll_(new QTimer(this)), settle_(new QTimer(this)), silence_(new QTimer(this))
{
    reader_ = new FolderReader(folder, std::move(scan), handover_);
    thread_->setObjectName(QStringLiteral("results folder"));
    reader_->moveToThread(thread_);
    // Whenever the thread ends, now or long after this watch has gone, it takes its reader and itself along.
    connect(thread_, &QThread::finished, reader_, &QObject::deleteLater);
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    // Across threads, so queued, each way; a notice on its way when this watch
    // goes is dropped with it. Made before the thread starts.
    connect(this, &FolderWatch::scanAsked, reader_, &FolderReader::scan, Qt::QueuedConnection);
    connect(reader_, &FolderReader::scanned, this, &FolderWatch::scanned, Qt::QueuedConnection);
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
    // Cut off first, while the reader is sure to be there; the lock orders this
    // before the reader's end (ThreadSanitizer sees no order Qt's locks make).
    disconnect(reader_, nullptr, this, nullptr);
    disconnect(reader_, nullptr, settle_, nullptr);
    disconnect(this, nullptr, reader_, nullptr);
    { std::lock_guard lock(handover_->mutex); }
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
    emit scanAsked(QPrivateSignal());
}

void FolderWatch::scanned()
{
    std::shared_ptr<FolderChanges> changes;
    {
        std::lock_guard lock(handover_->mutex);
        if (handover_->scans.empty())
            return;
        changes = std::move(handover_->scans.front());
        handover_->scans.pop_front();
    }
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
