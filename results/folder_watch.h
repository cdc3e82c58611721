#pragma once
// Keeps a results folder's rounds coming: the folder is scanned when it
// changes (QFileSystemWatcher) and every few seconds anyway, since a network
// share sends no change notifications. Everything that touches the folder —
// the scans, and the system's watch put on it again while it is not watched —
// runs on the folder's own thread, so a share that stalls holds up that thread
// alone: the window shows what it has read, and says the folder does not answer.

#include "result_files.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class QThread;
class QTimer;

namespace fd::results {

class FolderReader;
struct ScanHandover;

class FolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMilliseconds = 3000;
    static constexpr int SettleMilliseconds = 20;
    // A scan that has not answered in this long: the folder does not answer.
    static constexpr int SilentMilliseconds = 4000;

    // The scan that the folder's thread runs: the folder's FolderScanner, unless given.
    using Scan = std::function<FolderChanges()>;

    explicit FolderWatch(const QString& folder, QObject* parent = nullptr, Scan scan = {});
    // Never waits: a scan still held by the folder ends on its own thread, or
    // never, and its result goes nowhere; that thread and all it uses are its own.
    ~FolderWatch() override;

    const QString& folder() const { return folder_; }
    // Asks for a scan; scans asked for while one runs are one more scan after it.
    void rescan();
    // The folder has kept a scan waiting for SilentMilliseconds and not answered since.
    bool silent() const { return silent_; }
    // When the scan that has not answered began (valid while silent()).
    const QDateTime& silentSince() const { return asked_; }

signals:
    // On the thread the watch lives on, in the order scanned; a receiver may
    // move the rounds out.
    void changed(std::shared_ptr<fd::results::FolderChanges> changes);
    // The folder stopped answering (silent() became true), or answered again.
    void silenceChanged();
    // To the folder's thread: scan.
    void scanAsked(QPrivateSignal);

private:
    void scanned();

    QString folder_;
    QThread* thread_;
    FolderReader* reader_; // lives on thread_, deleted there when it ends
    std::shared_ptr<ScanHandover> handover_;
    bool scanning_ = false;
    bool again_ = false;
    bool silent_ = false;
    QDateTime asked_;
    QTimer* poll_;
    QTimer* settle_;
    QTimer* silence_;
};

} // namespace fd::results
