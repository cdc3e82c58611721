#pragma once
// The lesson as the editor holds it: what the teacher wrote, field by field,
// before the reader has judged it. It may be wrong in every way a file can be
// (an empty question, one option, an answer past the options); the reader and
// the page check say what is wrong (problems.h).

#include "lesson.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd::editor {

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
    bool operator==(const TaskDraft&) const = default;
};

struct LessonDraft {
    std::string topic;
    std::vector<TaskDraft> tasks;
    // The file's blocks of generated tasks, kept as they were read and written
    // back where they stood, so a save never loses one.
    std::vector<lesson::GeneratedBlock> blocks;
    bool shuffleTasks = false;
    bool shuffleOptions = false;
    std::string resultsFolder; // kept as read, so a save never drops where the rounds go
    bool operator==(const LessonDraft&) const = default;
};

// A new lesson: one task with two options, all still to be written.
LessonDraft newLesson();
TaskDraft newTask();

// The lesson as a draft. A spoken field is kept where the file wrote it
// (ownReadings, task by task, as the reader found them) or where it says
// something else than the program would; otherwise it is left empty, so that
// it follows the markup.
LessonDraft draftOf(const lesson::Lesson& lesson, const std::vector<lesson::Read::OwnReading>& ownReadings = {});
// The lesson a file read gave, as a draft.
LessonDraft draftOf(const lesson::Read& read);

// A field of the lesson: where an edit goes and where a problem points.
enum class Field {
    None, // the lesson or the task as a whole
    Topic,
    ShuffleTasks,
    ShuffleOptions,
    Question,
    Option,
    Answer,
    SpokenQuestion,
    SpokenOption,
    TaskShuffle,
    // A block of generated tasks: spot.block says which.
    BlockKind,
    BlockCount,
    BlockDenominators,
    BlockWholes,
    BlockNumbers,
    BlockPairs,
    BlockQuestion,
    BlockSeed,
    ResultsFolder,
};

// A field of the lesson itself, not of one task.
constexpr bool isLessonField(Field f)
{
    return f == Field::Topic || f == Field::ShuffleTasks || f == Field::ShuffleOptions || f == Field::ResultsFolder;
}

struct Spot {
    int task = -1; // from 0; -1 for the lesson's own fields and a block's
    Field field = Field::None;
    int option = -1; // from 0, for Option and SpokenOption
    int block = -1;  // from 0, for a block's fields (Field::None: the block as a whole)
    bool operator==(const Spot&) const = default;
};

// A row of the list of tasks: a written task or a block, in the order the file
// has them (a block stands before the task its `after` names).
struct Entry {
    int task = -1;
    int block = -1;
    bool operator==(const Entry&) const = default;
};
std::vector<Entry> entriesOf(const LessonDraft& draft);
int rowOf(const LessonDraft& draft, Entry entry); // -1 where there is none
// How many tasks a start of the lesson shows: the written ones and every block's count.
int taskCountOf(const LessonDraft& draft);

// «5 заданий: выделить целую часть»: a block's line in the list of tasks.
std::string blockTitle(const generate::Block& block);

// The text at a spot (Topic, ResultsFolder, Question, Option, SpokenQuestion, SpokenOption),
// or null where there is none.
const std::string* textAt(const LessonDraft& draft, Spot spot);
std::string* textAt(LessonDraft& draft, Spot spot);

// «1. Какой является дробь 12/7?»: the task's line in the list of tasks, the
// markup shown plainly.
std::string taskTitle(const LessonDraft& draft, int task);
// The same without its number: «Какой является дробь 12/7?».
std::string taskWords(const LessonDraft& draft, int task);

} // namespace fd::editor
