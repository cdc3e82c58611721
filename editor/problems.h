#pragma once
// What is wrong with the lesson being edited: exactly what --check would say
// of the file the editor writes, each problem placed at its task and field.

#include "draft.h"

#include <QFont>

#include <string>
#include <string_view>
#include <vector>

namespace fd::editor {

struct FieldProblem {
    Spot spot;
    int position = -1; // the character of the field's text it points at, from 0; -1 for none
    lesson::Problem problem;
};

// The reader's and the page check's problems of the written lesson, in the
// order of the file, written with its header comments. fileName names the file
// in their texts.
std::vector<FieldProblem> problemsOf(const LessonDraft& draft, std::string_view headerComments,
                                     std::string_view fileName, const QFont& topicFont);

// Where a place in the written bytes of a lesson stands: which task, which key,
// which option, which character of the value.
FieldProblem locate(std::string_view bytes, lesson::Place place);

} // namespace fd::editor
