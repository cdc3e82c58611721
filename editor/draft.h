#pragma once
// The lesson as the editor holds it: the lesson's draft (lesson/writer.h),
// what the teacher wrote, field by field, before the reader has judged it; and
// the places in it an edit goes to and a problem points at.

#include "lesson.h"
#include "writer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd::editor {

using lesson::LessonDraft;
using lesson::TaskDraft;

// A new lesson: one task with two options, all still to be written.
LessonDraft newLesson();
TaskDraft newTask();

// A lesson, or a file read, as a draft (taskDraftOf's one rule for the
// spoken fields), and --expand's draft with the blocks written out.
using lesson::draftOf;
using lesson::expandedDraftOf;
using lesson::taskDraftOf;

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
    Hint,  // a task's hint after a wrong pick of an option
    Hints, // the lesson's switch: hints = false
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
    return f == Field::Topic || f == Field::ShuffleTasks || f == Field::ShuffleOptions || f == Field::ResultsFolder ||
           f == Field::Hints;
}

struct Spot {
    int task = -1; // from 0; -1 for the lesson's own fields and a block's
    Field field = Field::None;
    int option = -1; // from 0, for Option, SpokenOption and Hint
    int block = -1;  // from 0, for a block's fields (Field::None: the block as a whole)
    bool operator==(const Spot&) const = default;
};

// A row of the list of tasks: a written task or a block, in the lesson's order
// (lesson::orderOf: a block stands before the task its `after` names).
struct Entry {
    int task = -1;
    int block = -1;
    bool operator==(const Entry&) const = default;
};
std::vector<Entry> entriesOf(const LessonDraft& draft);
int rowOf(const LessonDraft& draft, Entry entry); // -1 where there is none
// How many tasks a start of the lesson shows: the written ones and every block's count.
int taskCountOf(const LessonDraft& draft);
// Where a row stands in the lesson's order, with the lesson's numbers of its
// tasks; a default Slot where there is no such row.
lesson::Slot slotOf(const LessonDraft& draft, Entry entry);
// The lesson's number of a row's tasks: «8» for a written task, «3–7» for a
// block of five, «3» for a block of one.
std::string numbersOf(const LessonDraft& draft, Entry entry);

// «Пять заданий: выделить целую часть»: what a block gives.
std::string blockWords(const generate::Block& block);
// «3–7. Пять заданий: выделить целую часть»: a block's line in the list of tasks.
std::string blockTitle(const LessonDraft& draft, int block);

// The text at a spot (Topic, ResultsFolder, Question, Option, SpokenQuestion, SpokenOption,
// Hint), or null where there is none: a task without hints has none for a Hint.
const std::string* textAt(const LessonDraft& draft, Spot spot);
std::string* textAt(LessonDraft& draft, Spot spot);
// Room for a hint of every option of a task that has none yet; and none left,
// where every hint is blank again, so that a hint typed and taken back leaves
// the task as it was.
void makeRoomForHints(LessonDraft& draft, int task);
void dropBlankHints(LessonDraft& draft, int task);

// «8. Какой является дробь 12/7?»: the task's line in the list of tasks, by
// its number in the lesson, the markup shown plainly.
std::string taskTitle(const LessonDraft& draft, int task);
// The same without its number: «Какой является дробь 12/7?».
std::string taskWords(const LessonDraft& draft, int task);

} // namespace fd::editor
