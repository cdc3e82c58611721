#pragma once
// A lesson written out as a person writes it (lessons/comparing.toml is the
// model), and the comments of the file it came from. Standard library only;
// the reader (lesson::parse) stays the one judge of what it wrote.

#include "draft.h"
#include "lesson.h"

#include <string>
#include <string_view>

namespace fd::editor {

// The comment block (if any) first, then the topic and the lesson's settings,
// then one [[task]] block per task with its keys always in the same order
// (and each [[generate]] block where it stood, with only the keys it set):
// question, options, answer, spoken_question, spoken_options, shuffle_options.
// UTF-8 without BOM, LF line ends; a no-break space and other invisible
// characters are written as escapes (\u00A0), so a teacher sees them in a text
// editor. The settings are written only where they are set: shuffle_tasks and
// the lesson's shuffle_options when true, a task's shuffle_options when it has
// one. A spoken field is written where the draft's is not blank, as the
// teacher wrote it; spoken_options whole, a blank one empty (""), which the
// reader reads as the program reads its option. What it writes reads back as
// the same lesson, and as the same draft.
std::string writeLesson(const LessonDraft& draft, std::string_view headerComments = {});
// A lesson from elsewhere (no editor's draft, nothing known of what the file
// wrote by hand): draftOf(lesson), so its spoken fields are written only where
// they say something else than the program would say by itself.
std::string writeLesson(const lesson::Lesson& lesson, std::string_view headerComments = {});

// The comment block at the top of a file (its lines from the first to the last
// comment before anything else, each ending in LF), which a save keeps; and
// whether the file has comments anywhere else, which a save does not keep.
struct Comments {
    std::string header;
    bool others = false;
};
Comments commentsOf(std::string_view bytes);

} // namespace fd::editor
