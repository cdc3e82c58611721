#pragma once
// The lesson as a person writes it (lessons/comparing.toml is the model).

#include "lesson.h"

#include <string>
#include <string_view>

namespace fd::editor {

// The lesson as a person writes it: header comments kept, one [[task]] block per task, keys in a
// fixed order, UTF-8 without BOM, LF, \u00A0 for a no-break space.
std::string writeLesson(const lesson::Lesson& lesson, std::string_view headerComments = {});

// The comment block at the top of a file's bytes (kept on save), and whether there are any other
// comments (which a save drops: the editor asks first).
struct Comments {
    std::string header;
    bool others = false;
};
Comments commentsOf(std::string_view bytes);

} // namespace fd::editor
