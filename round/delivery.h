#pragma once
// Delivering rounds to the class's results folder, and keeping them on this
// computer until it takes them.
//
// The folder may be a share that pupils may only create files in (a drop
// box): nothing here lists, reads or changes what is in it. A round is written
// under a temporary name created anew, then renamed to its own name, which is
// never taken over another file's; where that fails (the network is down, no
// rights, the disk is full, the stick is gone) the round waits in the outbox
// under `home`, this user's own folder, and is sent, oldest first, at the next
// start and before the next round is delivered. A round keeps its name from
// its start, so a delivery tried again after a crash finds its own file
// already there, whole, and only removes the outbox's copy.
//
// `home` holds:
//   outbox/NAME.json, outbox/NAME.json.to   a round to send and its folder's path
//   rounds/SESSION/…                        the rounds of a running program so far
//   rounds/SESSION.lock                     held while that program runs
// A program that died leaves its rounds so far behind; the next start puts
// them in the outbox as they are: unfinished rounds.

#include "recorder.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QLockFile;

namespace fd::round {

// Whether a round reached the folder, and if not, why, in Russian.
struct Put {
    bool ok = false;
    QString why;
};

// Puts a round's bytes in folder under fileName, whole and on the disk before
// this returns (fd::platform::writeWholeFile, CreateOnly: a temporary name of
// its own, every write checked, so a full disk is a failure, never a short
// file; then renamed), never over an existing file. A file of that name already
// there is taken for this very round, delivered before. Reads and lists
// nothing in the folder.
Put putRound(const QString& folder, const QString& fileName, const QByteArray& bytes);

// This user's folder for the outbox: QStandardPaths::AppLocalDataLocation
// (%LOCALAPPDATA%\fraction-drill on Windows, ~/.local/share/fraction-drill on Linux).
QString localHome();

class Delivery : public QObject, public RoundSink {
    Q_OBJECT
public:
    // folder: the class's results folder, as it is to be used (absolute).
    Delivery(QString folder, QString home, QObject* parent = nullptr);
    // Waits for the deliveries under way, at most a few seconds: a share that
    // hangs must not hold the program up; what is not delivered by then is in
    // this session's rounds and goes to the outbox at the next start.
    ~Delivery() override;

    // In the background: the rounds of programs that died put in the outbox,
    // then the outbox sent.
    void sendOutbox();

    // On this computer at once, replacing what was kept under that name.
    void keep(const QString& fileName, const QByteArray& json) override;
    // Kept here at once, then, in the background, the outbox sent and this
    // round delivered, or moved to the outbox (keptHere()).
    void deliver(const QString& fileName, const QByteArray& json) override;

    // Until every delivery asked for so far is done, or at most `limit`:
    // whether they are done.
    bool waitUntilDone(std::chrono::milliseconds limit = std::chrono::hours(24));

    const QString& folder() const { return folder_; }

signals:
    // A round could not reach the folder and waits in the outbox. From the
    // thread that delivers: connect with a queued connection (the default
    // across threads).
    void keptHere(const QString& fileName);
    void delivered(const QString& fileName);

private:
    struct Worker;
    QString folder_;
    QString home_;
    QString session_;
    std::unique_ptr<QLockFile> lock_;
    std::shared_ptr<Worker> worker_;
};

} // namespace fd::round
