#pragma once
// Keeps a results folder's rounds coming: the folder is scanned on a thread
// of its own when it changes (QFileSystemWatcher) and every few seconds
// anyway, since a network share sends no change notifications.

#include "result_files.h"

#include <QObject>

#include <atomic>
#include <memory>

class QFileSystemWatcher;
class QThread;
class QTimer;

namespace fd::results {

class FolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMilliseconds = 3000;
    static constexpr int SettleMilliseconds = 20;

    explicit FolderWatch(const QString& folder, QObject* parent = nullptr);
    ~FolderWatch() override;

    const QString& folder() const { return folder_; }
    // Asks for a scan; scans asked for while one is waiting are one scan.
    void rescan();

signals:
    // On the thread the watch lives on, in the order scanned; a receiver may
    // move the rounds out.
    void changed(std::shared_ptr<fd::results::FolderChanges> changes);

private:
    void watchFolder();

    QString folder_;
    QThread* thread_;
    QObject* worker_; // lives on thread_; owns the scanner
    std::shared_ptr<FolderScanner> scanner_;
    std::shared_ptr<std::atomic<bool>> pending_;
    QFileSystemWatcher* watcher_;
    QTimer* poll_;
    QTimer* settle_;
};

} // namespace fd::results
