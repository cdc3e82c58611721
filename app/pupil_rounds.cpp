/*
 * Ties a pupil's lesson to the folder its results are delivered to. Two free functions find that
 * folder and the lesson's id; PupilRounds starts sending the outbox as soon as it is made, and
 * attach puts a recorder, which works with that delivery, on the window's drill. A session end and
 * the destructor both finish through endRound.
 */
#include "pupil_rounds.h"

#include "lesson_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <chrono>

namespace fd::app {

QString resultsFolderOf(const QString& option, const QString& lessonFile, const std::string& lessonsFolder)
{
    // A relative option is taken from the working directory, not from the lesson file's folder.
    if (!option.isEmpty())
        return QDir::cleanPath(QFileInfo(option).absoluteFilePath());
    if (lessonsFolder.empty() || lessonFile.isEmpty())
        return {};
    const QString folder = QString::fromStdString(lessonsFolder);
    // A lesson on a share writes beside itself: \\server\уроки\дроби.toml into \\server\уроки\результаты.
    if (QDir::isAbsolutePath(folder))
        return QDir::cleanPath(folder);
    return QDir::cleanPath(QFileInfo(lessonFile).absoluteDir().filePath(folder));
}

std::string lessonIdOfFile(const QString& lessonFile)
{
    if (lessonFile.isEmpty())
        return round::BuiltinLessonId;
    QFile file(lessonFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte past the limit is asked for, so a larger file is not mistaken for one of exactly
    // MaxFileBytes.
    return round::lessonIdOf(file.read(round::MaxFileBytes + 1));
}

PupilRounds::PupilRounds(const QString& folder, const QString& home) : delivery_(folder, home)
{
    delivery_.sendOutbox();
}

PupilRounds::~PupilRounds()
{
    // The QPointer is null if the window is gone already; otherwise the window must let go of the
    // recorder, which dies with this object.
    if (window_)
        window_->listenToDrill(nullptr);
    endRound();
}

void PupilRounds::attach(LessonWindow& window, round::Who who)
{
    recorder_.emplace(std::move(who), delivery_);
    window_ = &window;
    window.listenToDrill(&*recorder_);
    QObject::connect(&delivery_, &round::Delivery::keptHere, &window, &LessonWindow::showKeptHere);
    // A session that ends may not close the window before it ends the program.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::commitDataRequest, &window, [this] {
            endRound();
            delivery_.waitUntilDone(std::chrono::seconds(5));
        });
}

void PupilRounds::endRound()
{
    // Before attach there is no recorder, hence no round to end.
    if (recorder_)
        recorder_->endUnfinished();
}

} // namespace fd::app
