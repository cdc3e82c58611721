#pragma once
// A teacher's unsaved draft, kept as a recovery copy in the user's application
// data folder, so that a crash, a kill or a power cut does not take it: one
// copy for each lesson file (keyed by its absolute path) and one for a new
// lesson not saved yet. Never next to the lesson, and written whole or not at
// all (a new file renamed over the old one).

#include "draft.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

namespace fd::editor {

struct DraftCopy {
    QDateTime time;             // when it was kept
    QString file;               // the lesson's absolute path; empty for a new lesson
    std::string headerComments; // the file's comments at the top, as the editor keeps them
    bool otherComments = false; // whether the file had others
    QByteArray known;           // the file as the editor last read or wrote it
    LessonDraft draft;
    bool operator==(const DraftCopy&) const = default;
};

// The copy's own file for a lesson (its absolute path; empty for a new one).
QString draftCopyPath(const QString& lessonPath);

// A copy's bytes (JSON), and back. A file that is not one of them, or holds
// more than a lesson may, is no copy: nothing.
QByteArray encodeDraftCopy(const DraftCopy& copy);
std::optional<DraftCopy> decodeDraftCopy(const QByteArray& bytes);

// Kept: false where it could not be written (the old copy then stays).
bool keepDraftCopy(const DraftCopy& copy);
std::optional<DraftCopy> keptDraftCopy(const QString& lessonPath);
void dropDraftCopy(const QString& lessonPath);

} // namespace fd::editor
