#pragma once
// The pupil's rounds written for the teacher, where a results folder is named:
// a recorder on the lesson window's drill and the delivery to the folder, the
// calm line when a round waits on this computer, and the round under way
// written as unfinished when the window closes, the session ends or the
// program is told to stop.

#include "delivery.h"
#include "recorder.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace fd::app {

class LessonWindow;

// The folder the rounds go to, absolute: `option` (--results-folder) if
// given, else the lesson's results_folder, a relative one taken from the
// lesson file's folder. Empty: neither names one, and nothing is written.
QString resultsFolderOf(const QString& option, const QString& lessonFile, const std::string& lessonsFolder);

// "sha256:…" of the lesson file's bytes as they are now; the built-in lesson's
// id for an empty path.
std::string lessonIdOfFile(const QString& lessonFile);

class PupilRounds {
public:
    // The outbox is sent in the background from now on, while the pupil is still at the name dialog.
    explicit PupilRounds(const QString& folder, const QString& home = round::localHome());
    // The round under way delivered as unfinished, and waited for (a few seconds at most).
    ~PupilRounds();
    PupilRounds(const PupilRounds&) = delete;
    PupilRounds& operator=(const PupilRounds&) = delete;

    // Records window's drill as the rounds of `who`, and shows there when a round waits here.
    void attach(LessonWindow& window, round::Who who);
    // The round under way, if anything was answered in it, delivered as unfinished.
    void endRound();

    round::Delivery& delivery() { return delivery_; }

private:
    round::Delivery delivery_;
    std::optional<round::Recorder> recorder_;
    QPointer<LessonWindow> window_;
};

} // namespace fd::app
