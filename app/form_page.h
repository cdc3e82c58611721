#pragma once
// The room the pupil's window gives a task's picture and the topic line, from
// the form (app/form.json): handed to the page check and the page drawing,
// which know no window themselves.

#include "form_layout.h"
#include "pages.h"

namespace fd::app {

inline constexpr lesson::PageSize FormPage{
    .width = form::place("Img_zad").width,
    .maxHeight = form::place("Img_zad").height,
    .minHeight = form::MinPageHeight,
    // From the topic line's left edge to a gap before the task heading.
    .topicRoom = form::place("Lbl_zad").x - form::place("L_tema").x - form::TopicHeadingGap,
};

} // namespace fd::app
