#pragma once
// What is wrong with the lesson being edited: exactly what --check would say
// of the file the editor writes, each problem placed at its task and field.

#include "draft.h"

#include <QFont>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd::editor {

struct FieldProblem {
    Spot spot;
    int position = -1; // the character of the field's text it points at, from 0; -1 for none
    lesson::Problem problem;
};

// The draft as the editor would write it, and what the reader and the page
// check make of those bytes: the one lesson the editor shows, tries and
// describes.
struct Checked {
    std::string bytes;
    lesson::Read read;                  // read.lesson only where there is no problem
    std::vector<FieldProblem> problems; // in the order of the file
};

// Written with the header comments; fileName names the file in the problems.
Checked check(const LessonDraft& draft, std::string_view headerComments, std::string_view fileName,
              const QFont& topicFont);

// The reader's and the page check's problems of the written lesson.
std::vector<FieldProblem> problemsOf(const LessonDraft& draft, std::string_view headerComments,
                                     std::string_view fileName, const QFont& topicFont);

// The task as the reader returns it: from the lesson where it reads, else
// from a lesson of the topic and that task alone, so that a task is seen while
// another is wrong. Nothing where the task itself does not read.
std::optional<drill::Task> readTask(const Checked& checked, const LessonDraft& draft, int task);

// A problem of the reader or the page check, at its task and field.
FieldProblem fieldProblem(const lesson::Problem& problem);

} // namespace fd::editor
