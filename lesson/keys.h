#pragma once
// The names of a lesson file's keys, once: the reader looks for these, the
// blocks reader too, the writer writes them, and a problem's Location names
// its key by them. A key added here is known to all of them at once.

#include "block.h"

#include <array>
#include <string_view>

namespace fd::lesson::keys {

// The lesson's own.
inline constexpr std::string_view Topic = "topic";
inline constexpr std::string_view Task = "task";         // the [[task]] tables
inline constexpr std::string_view Generate = "generate"; // the [[generate]] tables
inline constexpr std::string_view ShuffleTasks = "shuffle_tasks";
inline constexpr std::string_view ShuffleOptions = "shuffle_options"; // the lesson's, and a task's own
inline constexpr std::string_view ResultsFolder = "results_folder";
inline constexpr std::string_view Hints = "hints"; // the lesson's switch, and a task's list

// A [[task]]'s.
inline constexpr std::string_view Question = "question"; // a [[generate]] block's too
inline constexpr std::string_view Options = "options";
inline constexpr std::string_view Answer = "answer";
inline constexpr std::string_view SpokenQuestion = "spoken_question";
inline constexpr std::string_view SpokenOptions = "spoken_options";

// A [[generate]] block's.
inline constexpr std::string_view Kind = "kind";
inline constexpr std::string_view Count = "count";
inline constexpr std::string_view Denominators = "denominators";
inline constexpr std::string_view Wholes = "wholes";
inline constexpr std::string_view Numbers = "numbers";
inline constexpr std::string_view Pairs = "pairs";
inline constexpr std::string_view Seed = "seed";

// A block's range as the file names it.
constexpr std::string_view ofRange(generate::RangeField range)
{
    switch (range) {
    case generate::RangeField::Denominators: return Denominators;
    case generate::RangeField::Wholes: return Wholes;
    case generate::RangeField::Numbers: return Numbers;
    }
    return {};
}

// Every key of each kind of table, in the order a message lists them.
inline constexpr std::array OfLesson{Topic, Task, Generate, ShuffleTasks, ShuffleOptions, ResultsFolder, Hints};
inline constexpr std::array OfTask{Question, Options, Answer, SpokenQuestion, SpokenOptions, ShuffleOptions, Hints};
inline constexpr std::array OfBlock{Kind, Count, Denominators, Wholes, Numbers, Pairs, Question, Seed};

} // namespace fd::lesson::keys
