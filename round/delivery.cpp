#include "delivery.h"

#include "file_name.h"
#include "whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace fd::round {
namespace {

constexpr auto WaitAtEnd = std::chrono::seconds(8);
const QString Destination = QStringLiteral(".to"); // beside a kept round: the folder it is for

// One line on standard error for whoever started the program from a terminal.
void warn(const QString& line) { qWarning("fraction-drill: %s", qUtf8Printable(line)); }

QString outboxOf(const QString& home) { return QDir(home).filePath(QStringLiteral("outbox")); }
QString roundsOf(const QString& home) { return QDir(home).filePath(QStringLiteral("rounds")); }

// A file of this user's own folder replaced whole, or left as it was.
bool saveLocal(const QString& path, const QByteArray& bytes) { return fd::platform::writeWholeFile(path, bytes).ok(); }

QByteArray readLocal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return {};
    return file.readAll();
}

QString whyNot(const QString& folder, const fd::platform::WriteResult& written)
{
    using fd::platform::WriteProblem;
    const QString shown = QDir::toNativeSeparators(folder);
    switch (written.problem) {
    case WriteProblem::NoFolder: return QStringLiteral("папки «%1» нет или она недоступна").arg(shown);
    case WriteProblem::ReadOnly: return QStringLiteral("папка «%1» открыта только для чтения").arg(shown);
    case WriteProblem::NoRoom: return QStringLiteral("на диске папки «%1» нет места").arg(shown);
    default: return QStringLiteral("в папку «%1» записать не удалось: %2").arg(shown, written.why);
    }
}

// A kept round into the outbox, with the folder it is for. Moved where it is
// kept; written anew where it is not (this computer's disk failed it before).
bool toOutbox(const QString& home, const QString& keptPath, const QString& fileName, const QByteArray& bytes,
              const QString& folder)
{
    const QDir outbox(outboxOf(home));
    if (!QDir().mkpath(outbox.path()))
        return false;
    const QString target = outbox.filePath(fileName);
    if (!saveLocal(target + Destination, folder.toUtf8()))
        return false;
    if (QFileInfo::exists(target))
        QFile::remove(keptPath);
    else if (keptPath.isEmpty() || !QFile::rename(keptPath, target))
        if (!saveLocal(target, bytes))
            return false;
    QFile::remove(keptPath + Destination);
    return true;
}

// The outbox's rounds, oldest first (their names begin with their start),
// each sent once; a folder that fails one is not tried again in this pass.
void sendOutboxNow(const QString& home)
{
    const QDir outbox(outboxOf(home));
    QSet<QString> failed;
    for (const QString& name : outbox.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QString path = outbox.filePath(name);
        const QString folder = QString::fromUtf8(readLocal(path + Destination)).trimmed();
        if (folder.isEmpty() || failed.contains(folder))
            continue;
        const QByteArray bytes = readLocal(path);
        if (bytes.isEmpty())
            continue;
        if (const Put put = putRound(folder, name, bytes); put.ok) {
            QFile::remove(path);
            QFile::remove(path + Destination);
        } else {
            failed.insert(folder);
        }
    }
}

// The rounds so far of programs that have died, into the outbox: unfinished rounds.
void adoptOrphans(const QString& home, const QString& session)
{
    const QDir rounds(roundsOf(home));
    for (const QString& other : rounds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (other == session)
            continue;
        QLockFile lock(rounds.filePath(other + QStringLiteral(".lock")));
        lock.setStaleLockTime(0); // stale only once its program is gone
        if (!lock.tryLock(0))
            continue; // that program still runs
        QDir dir(rounds.filePath(other));
        bool all = true;
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            const QString path = dir.filePath(name);
            const QString folder = QString::fromUtf8(readLocal(path + Destination)).trimmed();
            all = (!folder.isEmpty() && toOutbox(home, path, name, readLocal(path), folder)) && all;
        }
        if (all)
            dir.removeRecursively();
    }
}

} // namespace

Put putRound(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    // Never over another file: one of this name already there is this round, delivered before.
    const fd::platform::WriteResult written =
        fd::platform::writeWholeFile(QDir(folder).filePath(fileName), bytes, fd::platform::WholeFile::CreateOnly);
    if (written.ok() || written.problem == fd::platform::WriteProblem::Taken)
        return {true, {}};
    return {false, whyNot(folder, written)};
}

QString localHome() { return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation); }

// One thread that does the deliveries in the order asked. Its report goes
// through `report`, which the Delivery clears before it goes, since a thread
// stuck on a share may outlive it.
struct Delivery::Worker {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    bool busy = false;
    bool stopping = false;
    std::function<void(bool delivered, const QString& fileName)> report;
    std::thread thread;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (jobs.empty())
                return;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            lock.unlock();
            job();
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }
    void add(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        changed.notify_all();
    }
    void tell(bool delivered, const QString& fileName)
    {
        std::lock_guard lock(mutex);
        if (report)
            report(delivered, fileName);
    }
};

Delivery::Delivery(QString folder, QString home, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), home_(std::move(home)), worker_(std::make_shared<Worker>())
{
    QDir().mkpath(roundsOf(home_));
    session_ = QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    lock_ = std::make_unique<QLockFile>(QDir(roundsOf(home_)).filePath(session_ + QStringLiteral(".lock")));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0))
        warn(QStringLiteral("не удалось занять папку раундов этого запуска в %1")
                 .arg(QDir::toNativeSeparators(roundsOf(home_))));
    QDir(roundsOf(home_)).mkpath(session_);
    worker_->report = [this](bool delivered, const QString& fileName) {
        if (delivered)
            emit this->delivered(fileName);
        else
            emit keptHere(fileName);
    };
    worker_->thread = std::thread([w = worker_] { w->run(); });
}

Delivery::~Delivery()
{
    std::unique_lock lock(worker_->mutex);
    worker_->stopping = true;
    worker_->changed.notify_all();
    const bool done =
        worker_->changed.wait_for(lock, WaitAtEnd, [&] { return worker_->jobs.empty() && !worker_->busy; });
    worker_->report = nullptr;
    lock.unlock();
    worker_->changed.notify_all();
    if (done) {
        worker_->thread.join();
        lock_.reset();                         // the lock file goes with it
        QDir(roundsOf(home_)).rmdir(session_); // where every round was delivered or moved on
    } else {
        warn(QStringLiteral("папка результатов не отвечает; раунд остался на этом компьютере и будет отправлен "
                            "при следующем запуске"));
        worker_->thread.detach(); // it holds its own share of the worker
        (void)lock_.release();    // held until the program's end: the stuck thread still uses the session
    }
}

void Delivery::sendOutbox()
{
    worker_->add([home = home_, session = session_] {
        adoptOrphans(home, session);
        sendOutboxNow(home);
    });
}

void Delivery::keep(const QString& fileName, const QByteArray& json)
{
    const QDir dir(QDir(roundsOf(home_)).filePath(session_));
    const QString path = dir.filePath(fileName);
    if ((!QFileInfo::exists(path + Destination) && !saveLocal(path + Destination, folder_.toUtf8())) ||
        !saveLocal(path, json))
        warn(QStringLiteral("не удалось сохранить раунд на этом компьютере, в %1")
                 .arg(QDir::toNativeSeparators(dir.path())));
}

void Delivery::deliver(const QString& fileName, const QByteArray& json)
{
    keep(fileName, json);
    const QString kept = QDir(QDir(roundsOf(home_)).filePath(session_)).filePath(fileName);
    worker_->add([w = worker_.get(), home = home_, folder = folder_, kept, fileName, json] {
        sendOutboxNow(home);
        const Put put = putRound(folder, fileName, json);
        if (put.ok) {
            QFile::remove(kept);
            QFile::remove(kept + Destination);
        } else {
            warn(QStringLiteral("раунд остался на этом компьютере и будет отправлен позже: %1").arg(put.why));
            if (!toOutbox(home, QFileInfo::exists(kept) ? kept : QString(), fileName, json, folder))
                warn(QStringLiteral("не удалось поставить раунд в очередь на отправку в %1")
                         .arg(QDir::toNativeSeparators(home)));
        }
        w->tell(put.ok, fileName);
    });
}

bool Delivery::waitUntilDone(std::chrono::milliseconds limit)
{
    std::unique_lock lock(worker_->mutex);
    return worker_->changed.wait_for(lock, limit, [&] { return worker_->jobs.empty() && !worker_->busy; });
}

} // namespace fd::round
