#pragma once
// The lesson file the editor works on, apart from its window: opening and
// saving it, watching it on disk, whether there are unsaved changes, the
// recovery copy of a draft, and what the editor remembers between sessions
// (the window's size, its dividers, the last folder). It asks nothing: where
// a person has to decide, it says so and the window asks.

#include "draft_copy.h"
#include "lesson_model.h"
#include "problems.h"
#include "save_file.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QFont>
#include <QObject>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

class QMainWindow;
class QSplitter;

namespace fd::editor {

class LessonDocument : public QObject {
    Q_OBJECT
public:
    // topicFont: the font the pupil's window shows the topic in, for the page check.
    explicit LessonDocument(QFont topicFont, QObject* parent = nullptr);
    // Keeps the recovery copy: the end of the document is not a save.
    ~LessonDocument() override;

    LessonModel& model() { return model_; }
    const LessonModel& model() const { return model_; }
    // The draft as written and read back: the lesson the editor shows, tries and describes.
    const Checked& checked() const { return checked_; }

    const QString& path() const { return path_; } // absolute; empty: never saved
    QString displayName() const;                  // «урок.toml», or «новый урок»
    bool isModified() const;
    // The file has comments inside the lesson, which a save drops.
    bool hasOtherComments() const { return otherComments_; }
    // The file on disk is not what was last read or written here.
    bool changedOnDisk() const;

    // A new lesson; saved under path, where given, on the first save.
    void startNew(const QString& path = {});
    // The file as a lesson. One that is not stays as it is and gives its
    // problems; the document then holds a new lesson with no name.
    std::vector<lesson::Problem> open(const QString& path);
    // Writes the draft there and marks it saved; the recovery copy goes.
    SaveResult saveTo(const QString& path);
    // The teacher leaves the changes unsaved: their recovery copy goes too.
    void discardChanges();
    // The editor and the file differ from now on (kept as in the editor).
    void keepOurs();

    // The recovery copy of an earlier session, where one is kept for this
    // lesson and says something else than what is open. While it is on offer
    // no copy is written over it.
    const std::optional<DraftCopy>& offeredCopy() const { return offered_; }
    void restoreOffered();
    void declineOffered();
    // Writes the recovery copy now, where there are unsaved changes (the
    // program is told to end, the session ends).
    void keepDraft();

    // Between sessions: the window's size and dividers (read: false where
    // nothing was remembered), and the folder last opened from or saved to.
    bool readSettings(QMainWindow& window, const std::vector<QSplitter*>& splitters) const;
    void writeSettings(const QMainWindow& window, const std::vector<QSplitter*>& splitters) const;
    QString lastFolder() const;
    void setLastFolder(const QString& folder) const;

    // How soon after a change the recovery copy is written.
    static constexpr int DraftDelayMs = 2000;
    // How long the file must stay quiet after a change on disk before it is looked at.
    static constexpr int DiskQuietMs = 300;

signals:
    void modifiedChanged(bool modified);
    void pathChanged(const QString& path);
    // The draft changed (an edit, an undo, a lesson opened): checked() is new.
    void lessonChanged(fd::editor::Spot touched);
    // Another program wrote the file (exists) or removed it; told once for each new content.
    void changedOnDiskBy(bool exists);

private:
    void setPath(const QString& path);
    void watch();
    void lookAtDisk();
    void recheck(Spot touched);
    void offerKeptCopy();
    DraftCopy copyNow() const;

    QFont topicFont_;
    LessonModel model_;
    Checked checked_;
    QString path_;
    std::string header_;
    bool otherComments_ = false;
    QByteArray known_;      // the file as last read or written here
    QByteArray seenOnDisk_; // another program's version, already told
    QFileSystemWatcher watcher_;
    QTimer diskQuiet_;
    QTimer draftTimer_;
    std::optional<DraftCopy> offered_;
    bool loading_ = false; // a lesson coming in: its saved mark says nothing of the copy
};

} // namespace fd::editor
