/*
 * Ties the edited draft to its file on disk and to a recovery copy kept beside the editing.
 * Opening or starting a lesson sets the path, the watch and the model, then looks for a kept copy
 * to offer. Each model change is rechecked and, while unsaved, starts a timer that writes the
 * recovery copy; reaching the clean state or saving drops it. Separately, the file watcher leads
 * through a quiet period to a comparison of the disk with the bytes last read or written. Two
 * states steer all this: an offer still unanswered, which protects the kept copy, and the loading
 * flag, which silences the model's own resets.
 */
#include "lesson_document.h"

#include "console.h"
#include "settings.h"
#include "writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>

#include <filesystem>

namespace fd::editor {
namespace {

std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

// Reads at most one byte past the size limit, so an oversized file costs bounded memory yet still
// differs from any content within the limit. A missing file and an empty one both give no bytes;
// only the flag tells them apart.
QByteArray bytesOnDisk(const QString& path, bool* exists = nullptr)
{
    QFile file(path);
    const bool there = QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
    if (exists)
        *exists = there;
    return there ? file.read(qint64(lesson::MaxFileBytes) + 1) : QByteArray();
}

QSettings editorSettings() { return platform::settings::open(platform::settings::Store::Editor); }

} // namespace

LessonDocument::LessonDocument(QFont topicFont, QObject* parent) : QObject(parent), topicFont_(std::move(topicFont))
{
    diskQuiet_.setSingleShot(true);
    diskQuiet_.setInterval(DiskQuietMs);
    draftTimer_.setSingleShot(true);
    draftTimer_.setInterval(DraftDelayMs);
    // A program that writes its file in pieces has finished when it is quiet.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &diskQuiet_, qOverload<>(&QTimer::start));
    connect(&diskQuiet_, &QTimer::timeout, this, &LessonDocument::lookAtDisk);
    connect(&draftTimer_, &QTimer::timeout, this, &LessonDocument::keepDraft);
    connect(&model_, &LessonModel::changed, this, [this](Spot s) {
        recheck(s);
        // Within a few seconds of the first unsaved change, not only once the typing stops.
        if (isModified() && !draftTimer_.isActive())
            draftTimer_.start();
    });
    connect(&model_.history(), &QUndoStack::cleanChanged, this, [this](bool clean) {
        // An unanswered offer still refers to the kept copy, and a load can pass through the clean
        // state before that copy has been looked for. Dropping it in either case would lose the
        // teacher's work.
        if (clean && !offered_ && !loading_) {
            // Back to the file: nothing to keep.
            draftTimer_.stop();
            dropDraftCopy(path_);
        }
        emit modifiedChanged(!clean);
    });
    recheck({0, Field::None});
}

LessonDocument::~LessonDocument()
{
    // The history, cleared as it goes, would say "back to the file".
    disconnect(&model_.history(), nullptr, this, nullptr);
}

QString LessonDocument::displayName() const
{
    return path_.isEmpty() ? QStringLiteral("новый урок") : QFileInfo(path_).fileName();
}

bool LessonDocument::isModified() const { return !model_.history().isClean(); }

bool LessonDocument::changedOnDisk() const
{
    // A missing file does not count as changed here: there is nothing on disk that a save would
    // overwrite.
    bool exists = false;
    const QByteArray disk = bytesOnDisk(path_, &exists);
    return exists && disk != known_;
}

void LessonDocument::setPath(const QString& path)
{
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (absolute == path_)
        return;
    path_ = absolute;
    emit pathChanged(path_);
}

void LessonDocument::recheck(Spot touched)
{
    // The result is stored before the signal goes out, so listeners that read the problems see
    // those of the current draft.
    checked_ = check(model_.draft(), header_, utf8(displayName()), topicFont_);
    emit lessonChanged(touched);
}

void LessonDocument::startNew(const QString& path)
{
    header_.clear();
    otherComments_ = false;
    known_.clear();
    seenOnDisk_.clear();
    setPath(path);
    watch();
    // The path is already the new one, so without the flag a clean signal from the reset would
    // delete the very copy that is looked up two steps later.
    loading_ = true;
    model_.reset(newLesson());
    loading_ = false;
    offerKeptCopy();
}

std::vector<lesson::Problem> LessonDocument::open(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        startNew(path);
        return {};
    }
    const lesson::Read read = lesson::readFile(std::filesystem::path(path.toStdU16String()), utf8(info.fileName()));
    if (!read.lesson) {
        // Nothing of it is taken, and nothing overwritten: the teacher saves
        // the new lesson under a name of their choosing.
        startNew();
        return read.problems;
    }
    // These raw bytes are the baseline for later disk comparisons, and the comments are taken from
    // them because the draft does not carry the header.
    known_ = bytesOnDisk(path);
    seenOnDisk_.clear();
    const lesson::Comments comments =
        lesson::commentsOf(std::string_view(known_.constData(), std::size_t(known_.size())));
    header_ = comments.header;
    otherComments_ = comments.others;
    offered_.reset();
    setPath(path);
    watch();
    loading_ = true;
    model_.reset(draftOf(read));
    loading_ = false;
    offerKeptCopy();
    return {};
}

SaveResult LessonDocument::saveTo(const QString& path)
{
    const QByteArray bytes = QByteArray::fromStdString(lesson::writeLesson(model_.draft(), header_));
    const SaveResult result = saveFile(path, bytes);
    if (!result.ok)
        return result;
    draftTimer_.stop();
    // Save as touches two names: this drops the copy under the old one, and the second call, after
    // the path has moved, the copy under the new one. A failed save has returned before this and
    // keeps both.
    dropDraftCopy(path_);
    offered_.reset();
    setPath(path);
    dropDraftCopy(path_);
    // Set before the watch resumes: the notice caused by this very save then finds the disk equal
    // to the baseline and is ignored.
    known_ = bytes;
    otherComments_ = false;
    watch();
    model_.history().setClean();
    // The problems name the file, which may have a new name.
    recheck({-1, Field::None});
    return result;
}

void LessonDocument::discardChanges()
{
    draftTimer_.stop();
    // A copy still on offer holds earlier work the teacher has not decided about, so it outlives
    // the discarded changes.
    if (!offered_)
        dropDraftCopy(path_);
}

// With the clean mark gone, no amount of undoing makes the lesson count as saved; only the next
// save sets the mark again.
void LessonDocument::keepOurs() { model_.history().resetClean(); }

void LessonDocument::offerKeptCopy()
{
    offered_ = keptDraftCopy(path_);
    if (!offered_)
        return;
    if (offered_->draft == model_.draft() && offered_->headerComments == header_) {
        // Nothing the file does not hold already.
        offered_.reset();
        dropDraftCopy(path_);
    }
}

void LessonDocument::restoreOffered()
{
    if (!offered_)
        return;
    // Taken by value, since the offer is cleared below. It must be cleared before the draft is
    // kept, because keeping does nothing while an offer stands.
    const DraftCopy copy = *offered_;
    header_ = copy.headerComments;
    otherComments_ = copy.otherComments;
    // A file that changed since is asked about on the save, as if the editor had stayed open.
    if (!path_.isEmpty())
        known_ = copy.known;
    loading_ = true;
    model_.restore(copy.draft);
    loading_ = false;
    offered_.reset();
    keepDraft();
}

void LessonDocument::declineOffered()
{
    offered_.reset();
    // Edits made while it was on offer are kept in its place.
    if (isModified())
        keepDraft();
    else
        dropDraftCopy(path_);
}

DraftCopy LessonDocument::copyNow() const
{
    DraftCopy c;
    c.time = QDateTime::currentDateTimeUtc();
    c.file = path_;
    c.headerComments = header_;
    c.otherComments = otherComments_;
    c.known = known_;
    c.draft = model_.draft();
    return c;
}

void LessonDocument::keepDraft()
{
    draftTimer_.stop();
    // Writing now would replace the offered copy under the same path before the teacher has
    // answered.
    if (offered_ || !isModified())
        return;
    if (!keepDraftCopy(copyNow()))
        platform::printErr(QStringLiteral("fraction-drill: копию черновика для восстановления не удалось записать в "
                                          "%1\n")
                               .arg(QDir::toNativeSeparators(draftCopyPath(path_)))
                               .toStdString());
}

void LessonDocument::watch()
{
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!path_.isEmpty() && QFileInfo(path_).isFile())
        watcher_.addPath(path_);
}

void LessonDocument::lookAtDisk()
{
    if (path_.isEmpty())
        return;
    bool exists = false;
    const QByteArray disk = bytesOnDisk(path_, &exists);
    // A program that saves by renaming a new file over the old one ends the watch: it begins again.
    watch();
    // The second test reports each outside state once. After a deletion the remembered value is
    // empty but not null, so a second look at the still missing file matches it and stays silent,
    // while null means nothing has been reported yet.
    if ((exists && disk == known_) || (!seenOnDisk_.isNull() && disk == seenOnDisk_))
        return;
    seenOnDisk_ = disk.isNull() ? QByteArray("") : disk;
    // The lesson now exists only in the editor, so it must count as unsaved even if nothing was
    // edited.
    if (!exists)
        keepOurs();
    emit changedOnDiskBy(exists);
}

bool LessonDocument::readSettings(QMainWindow& window, const std::vector<QSplitter*>& splitters) const
{
    const QSettings s = editorSettings();
    bool any = false;
    if (const QByteArray g = s.value(platform::settings::key::EditorGeometry).toByteArray(); !g.isEmpty())
        any = window.restoreGeometry(g);
    for (std::size_t i = 0; i < splitters.size(); ++i)
        if (const QByteArray state = s.value(platform::settings::key::editorSplitter(i)).toByteArray();
            !state.isEmpty())
            any = splitters[i]->restoreState(state) || any;
    return any;
}

void LessonDocument::writeSettings(const QMainWindow& window, const std::vector<QSplitter*>& splitters) const
{
    QSettings s = editorSettings();
    s.setValue(platform::settings::key::EditorGeometry, window.saveGeometry());
    // Splitters are stored by position, so the list must keep the same order between sessions.
    for (std::size_t i = 0; i < splitters.size(); ++i)
        s.setValue(platform::settings::key::editorSplitter(i), splitters[i]->saveState());
}

QString LessonDocument::lastFolder() const
{
    const QString folder = editorSettings().value(platform::settings::key::EditorLastFolder).toString();
    // A remembered folder that has since gone gives an empty string, the same as none remembered.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void LessonDocument::setLastFolder(const QString& folder) const
{
    editorSettings().setValue(platform::settings::key::EditorLastFolder, folder);
}

} // namespace fd::editor
