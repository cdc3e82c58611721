#pragma once
// One task of a lesson, as the drill and its view need it: the question and the
// options in the lesson's markup, the right option, and how each is read aloud.
// Where the tasks come from (the built-in lesson or a teacher's file) is none of
// the drill's business. Standard library only.
//
// Markup of the words: {12/7} a stacked fraction, _x_ an italic letter standing
// for a number; U+00A0 (no-break space) keeps words together on a line.

#include <optional>
#include <string>
#include <vector>

namespace fd::drill {

inline constexpr int AnswerCount = 4;    // answer buttons offered for every task
inline constexpr int MinOptionCount = 2; // a task offers 2..AnswerCount options
inline constexpr int MaxTaskCount = 20;  // tasks in one lesson, at most

struct Task {
    int number = 1;                   // its place in the lesson, from 1
    int answer = 1;                   // the right option, 1..optionCount()
    std::string question;             // markup
    std::vector<std::string> options; // markup, MinOptionCount..AnswerCount of them
    // In words, not digits or signs: a synthesiser reads 12/7 as «двенадцать слэш семь», 72 мин as «семьдесят два мин».
    std::string spokenQuestion;             // the question as a teacher reads it aloud
    std::vector<std::string> spokenOptions; // each option, the same way
    // The task's own shuffle_options, where it says one: false keeps options
    // such as «1), 2), 3) in this order» in place whatever the lesson says.
    std::optional<bool> shuffleOptions;
    // A generated task's kind (for example "to_mixed"); empty for a task written in the file.
    std::string kind{};
    // Per option, the key of the pupil's mistake that gives it (for example
    // "added_denominators", which the teacher reads as «сложили знаменатели»); an
    // empty string for the right option. No entries at all for a written task.
    std::vector<std::string> mistakes{};
    // Where a task on show stands in the lesson as written, once the drill has
    // put the lesson in the order it shows (number is then its place on show):
    // its place there, and for each option as shown, that option's number
    // there. 0 and empty: as shown.
    int lessonNumber = 0;
    std::vector<int> lessonOptions{};
    // Per option, the hint a pupil is shown after picking it (markup, as the
    // options are) and the same in words, as it is read aloud; an empty one
    // for an option without a hint, and never one for the right option. No
    // entries at all where no option has one.
    std::vector<std::string> hints{};
    std::vector<std::string> spokenHints{};

    int optionCount() const { return static_cast<int>(options.size()); }
};

} // namespace fd::drill
