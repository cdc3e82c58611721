#pragma once
// A lesson written out as a person writes it (lessons/comparing.toml is the
// model), and the comments of the file it came from; the draft it is written
// from: the lesson field by field, as the editor holds it and --expand prints
// it. Standard library only; the reader (lesson::parse) stays the one judge of
// what it wrote, and both go by one table of keys (keys.h).

#include "lesson.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd::lesson {

// The lesson as the teacher wrote it, field by field, before the reader has
// judged it. It may be wrong in every way a file can be (an empty question,
// one option, an answer past the options); the reader says what is wrong.
struct TaskDraft {
    std::string question;             // markup
    std::vector<std::string> options; // markup
    int answer = 1;
    // How it is read aloud, as the teacher wrote it; empty (or blank): the
    // program's own reading of the markup, which follows every edit. Written
    // to the file whenever it is not blank, even where it says what the
    // program would say by itself.
    std::string spokenQuestion;
    std::vector<std::string> spokenOptions; // one for each option
    std::optional<bool> shuffleOptions;     // unset: as the lesson says
    // The hint after a wrong pick, one for each option where any is written
    // (markup; empty: none); no entries where the task has none.
    std::vector<std::string> hints{};
    bool operator==(const TaskDraft&) const = default;
};

struct LessonDraft {
    std::string topic;
    std::vector<TaskDraft> tasks;
    // The file's blocks of generated tasks, kept as they were read and written
    // back where they stood, so a save never loses one.
    std::vector<GeneratedBlock> blocks;
    bool shuffleTasks = false;
    bool shuffleOptions = false;
    std::string resultsFolder; // kept as read, so a save never drops where the rounds go
    bool hints = true;         // hints = false: none shown, for a lesson used as a test
    bool operator==(const LessonDraft&) const = default;
};

// A task as a draft: the one rule for what of its spoken fields the teacher
// wrote. A spoken field is kept where the file wrote it (own, as the reader
// found it), even where it says what the program would say by itself, or
// where it says something else than the program would; otherwise it is left
// empty, so that it follows the markup. Opening a file in the editor and
// --expand both go by it.
TaskDraft taskDraftOf(const drill::Task& task, Read::OwnReading own = {});
// The lesson as a draft, each task by taskDraftOf (ownReadings task by task).
LessonDraft draftOf(const Lesson& lesson, const std::vector<Read::OwnReading>& ownReadings = {});
// The lesson a file read gave, as a draft.
LessonDraft draftOf(const Read& read);
// The lesson with every block written out as the tasks a start drew (drawn,
// in the lesson's order, as drawTasks gives them) and no blocks: what
// --expand writes. The written tasks are drafted as draftOf drafts them.
LessonDraft expandedDraftOf(const Lesson& lesson, const std::vector<Read::OwnReading>& ownReadings,
                            const std::vector<drill::Task>& drawn);

// The comment block (if any) first, then the topic and the lesson's settings,
// then one [[task]] block per task with its keys always in the same order
// (and each [[generate]] block where it stood, with only the keys it set):
// question, options, answer, spoken_question, spoken_options, shuffle_options,
// hints.
// UTF-8 without BOM, LF line ends; every text a TOML basic string
// (tomlString, toml_text.h), so a no-break space and other invisible
// characters are written as escapes (\u00A0) a teacher sees in a text editor.
// The settings are written only where they are set: shuffle_tasks and the
// lesson's shuffle_options when true, a task's shuffle_options when it has
// one, hints = false when the lesson's hints are off; a task's hints where one
// of them is not blank, one for each option ("" for none), a line each. A
// spoken field is written where the draft's is not blank, as the teacher
// wrote it; spoken_options whole, a blank one empty (""), which the reader
// reads as the program reads its option. What it writes reads back as the
// same lesson, and as the same draft.
std::string writeLesson(const LessonDraft& draft, std::string_view headerComments = {});
// A lesson from elsewhere (no editor's draft, nothing known of what the file
// wrote by hand): draftOf(lesson), so its spoken fields are written only where
// they say something else than the program would say by itself.
std::string writeLesson(const Lesson& lesson, std::string_view headerComments = {});

// The comment block at the top of a file (its lines from the first to the last
// comment before anything else, each ending in LF), which a save keeps; and
// whether the file has comments anywhere else, which a save does not keep.
struct Comments {
    std::string header;
    bool others = false;
};
Comments commentsOf(std::string_view bytes);

} // namespace fd::lesson
