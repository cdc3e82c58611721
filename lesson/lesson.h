#pragma once
// A lesson: its topic line and its tasks, read from a teacher's TOML file or
// from the built-in lesson (lessons/fractions.toml, compiled in). Every mistake
// in a file comes back as a problem with its line and column and a plain
// Russian message; a file with problems gives no lesson. This is the one place
// that knows TOML. Standard library and toml++ only.
//
//   topic = "Сравнение дробей"
//   shuffle_tasks = true             # optional: tasks in a new order each start
//   shuffle_options = true           # optional: options too
//   results_folder = "результаты"    # optional: where each pupil's round is written
//   hints = false                    # optional: no hint at all, for a lesson used as a test
//   [[task]]
//   question = "Какая дробь больше?"
//   options = ["{1/2}", "{1/3}"]
//   answer = 1
//   spoken_question = "…"            # optional: how it is read aloud
//   spoken_options = ["…", "…"]      # optional, one per option
//   shuffle_options = false          # optional: this task's options stay put
//   hints = ["", "Сравните …"]       # optional, one per option: shown after a wrong pick of it
//   [[generate]]                     # tasks drawn afresh at each start (blocks.h)
//   kind = "to_mixed"
//   count = 5

#include "generate.h"
#include "task.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fd::lesson {

// A [[generate]] table of the file: its block, standing after that many of
// the written tasks.
struct GeneratedBlock {
    generate::Block block;
    std::size_t after = 0;
    bool operator==(const GeneratedBlock&) const = default;
};

struct Lesson {
    std::string topic;
    // The written tasks, numbered from 1; with the blocks, 1..drill::MaxTaskCount in all.
    std::vector<drill::Task> tasks;
    std::vector<GeneratedBlock> blocks; // in the order written
    // shuffle_tasks, shuffle_options: a new order at each start and repeat.
    // Both off unless the file says so, so a lesson shows as it is written.
    bool shuffleTasks = false;
    bool shuffleOptions = false; // a task's own shuffle_options overrides this
    // results_folder as written: a relative one is the lesson file's folder's.
    // Empty: the rounds are written nowhere.
    std::string resultsFolder;
    // hints = false: no hint is shown, neither a written task's nor a generated
    // one's. The written tasks keep theirs all the same, so that a lesson
    // written back (the editor, --expand) keeps them; drawTasks leaves them out.
    bool hints = true;

    // The tasks a start shows: the written ones and every block's count.
    int taskCount() const;
};

// One place in the lesson's order: a written task, or a block of generated
// tasks where the file has it (before the written task its `after` names; one
// placed past the last task comes after them all). A start draws its tasks in
// this order, the writer writes the tables in it, and the editor lists them so,
// each with the numbers its tasks have in the lesson: the numbers the pupil's
// window, --spoken and the results give them.
struct Slot {
    int task = -1;  // from 0: the written task; -1 for a block
    int block = -1; // from 0: the block; -1 for a written task
    int first = 1;  // the lesson's number of its (first) task, from 1
    int count = 1;  // how many tasks it gives: 1, or the block's count
    int last() const { return first + count - 1; }
    bool operator==(const Slot&) const = default;
};
std::vector<Slot> orderOf(std::size_t writtenTasks, const std::vector<GeneratedBlock>& blocks);
// How many tasks a start shows: the last number orderOf gives.
int taskCountOf(std::size_t writtenTasks, const std::vector<GeneratedBlock>& blocks);

// Longer, a hint would not fit the two lines the window keeps for it under a tall page.
inline constexpr std::size_t MaxHintLength = 160;

// Longer, a results folder's path would leave a Windows path no room for the file's name.
inline constexpr std::size_t MaxResultsFolderLength = 200;

// The tasks of one start, in the order written (the drill mixes them where
// shuffle_tasks says so), numbered from 1: the written tasks as they are and
// each block's drawn from seed (a block's own seed goes first). A lesson
// without blocks gives its tasks unchanged; one whose hints are off, without
// a hint.
std::vector<drill::Task> drawTasks(const Lesson& lesson, std::uint64_t seed);

// Where a task's words stand in the file, for the problems found later, when
// the pages are set (see pages.h).
struct Place {
    int line = 1;
    int column = 1;
    bool operator==(const Place&) const = default;
};

// Where in the lesson a problem stands, as the editor needs it.
struct Location {
    int task = -1;      // from 0; -1: the lesson's own keys, or the file as a whole
    std::string key;    // the key as the file names it ("question", "options", "answer",
                        // "spoken_question", "spoken_options", "shuffle_options", "hints", "topic",
                        // "shuffle_tasks", ...); empty: the task or the lesson as a whole
    int option = -1;    // from 0 for options / spoken_options / hints; -1: none
    int character = -1; // the character (not byte) of the value's decoded text, from 0; -1: none
    int block = -1;     // from 0: a [[generate]] block's key ("kind", "count", "denominators", ...,
                        // "generate" for the block as a whole); task is then -1
    bool operator==(const Location&) const = default;
};

struct Problem {
    // Written as {file, place, message[, at[, local]]}; the fields left out are empty.
    Problem(std::string file = {}, Place place = {}, std::string message = {}, Location at = {}, std::string local = {})
        : file(std::move(file)), place(place), message(std::move(message)), at(std::move(at)), local(std::move(local))
    {
    }
    std::string file; // as the teacher named it
    Place place;
    std::string message;
    Location at;
    // The message as said under its task's heading, without naming the task
    // again («нет вопроса: …» for «в задании 2 нет вопроса: …»); empty where
    // it is the message itself.
    std::string local;
    // «FILE:LINE:COLUMN: message», as compilers and editors write it.
    std::string text() const;
    // «Строка LINE, столбец COLUMN: message»: its place in words, for a
    // message box that names the file once above its lines.
    std::string placedMessage() const;
    // What is said at its task: local, else the message.
    const std::string& atTask() const { return local.empty() ? message : local; }
    bool operator==(const Problem&) const = default;
};

struct Read {
    std::string file;              // as the problems name it
    std::optional<Lesson> lesson;  // only when there are no problems
    std::vector<Problem> problems; // in the order of the file
    std::vector<Place> questions;  // where each task's question stands, task by task
    std::vector<Place> blocks;     // where each [[generate]] stands, block by block
    Place topic;                   // where the topic stands
    Place resultsFolder;           // where results_folder stands, where the file names one
    // Task by task, which spoken fields the file gives words of its own (a
    // blank one, like one not written, means the automatic reading): an editor
    // keeps them on save even where they say what the program would say by
    // itself, and leaves the others to follow the markup.
    struct OwnReading {
        bool question = false;     // spoken_question
        std::vector<bool> options; // spoken_options, one by one as written
    };
    std::vector<OwnReading> ownReadings;
};

// How many tasks a lesson holds, and how many options a task offers.
inline constexpr int MinTaskCount = 1;
inline constexpr int MaxTaskCount = drill::MaxTaskCount;
inline constexpr int MinOptionCount = drill::MinOptionCount;
inline constexpr int MaxOptionCount = drill::AnswerCount;

// A spoken field (spoken_question, one of spoken_options) that is blank,
// empty or only spaces, means the automatic reading of the written markup:
// the reader reads it so, and so does everything that shows a lesson.
bool isBlankSpoken(std::string_view field);
// What is heard of a field: the spoken field as written, or, where it is
// blank, the automatic reading of the markup (nothing where the markup is
// not sound: such a lesson has a problem already).
std::string spokenReading(std::string_view spoken, std::string_view markup);

inline constexpr std::size_t MaxFileBytes = 1024 * 1024;
// Problems told at most; then one line says how many more there are.
inline constexpr std::size_t MaxProblems = 30;

// A teacher reads Russian only. For the one who looks into why a file does
// not read, the parser's own English words can follow each syntax message;
// off unless set (the program's --verbose), for every read from then on.
void setVerboseMessages(bool on);

// The bytes of a lesson file. file names it in the problems. Reads nothing else.
Read parse(std::string_view bytes, std::string_view file);

// Reads the file once, never writes it: refuses a directory, a device or pipe,
// an unreadable file and one over MaxFileBytes before parsing. file is how the
// problems name it.
Read readFile(const std::filesystem::path& path, std::string_view file);

// The built-in lesson: the ten tasks the program shows when started without a
// file. Read from the text compiled into the program; no file is opened.
const Lesson& builtin();
std::string_view builtinText();
inline constexpr std::string_view BuiltinName = "lessons/fractions.toml";

} // namespace fd::lesson
