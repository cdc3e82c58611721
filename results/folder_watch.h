#pragma once
// Keeps a results folder's rounds coming: the folder is scanned off the
// window's thread when it changes (QFileSystemWatcher) and every few seconds
// anyway, since a network share sends no change notifications.

#include "result_files.h"

#include <QObject>

#include <future>
#include <memory>

class QFileSystemWatcher;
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
    // Asks for a scan; scans asked for while one runs are one more scan after it.
    void rescan();

signals:
    // On the thread the watch lives on, in the order scanned; a receiver may
    // move the rounds out.
    void changed(std::shared_ptr<fd::results::FolderChanges> changes);

private:
    void watchFolder();
    void collect();

    QString folder_;
    // One scan at a time, each on a thread of its own; the scanner passes from
    // one to the next through the future, which orders them.
    std::shared_ptr<FolderScanner> scanner_;
    std::future<FolderChanges> scan_;
    bool again_ = false;
    QFileSystemWatcher* watcher_;
    QTimer* poll_;
    QTimer* settle_;
    QTimer* collect_; // looks for the running scan's end
};

} // namespace fd::results
