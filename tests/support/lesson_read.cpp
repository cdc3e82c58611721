/*
 * Parses lesson text from memory, then runs the page check on the same result, so problems can be
 * compared as plain strings.
 */
#include "lesson_read.h"

#include "form_page.h"
#include "pages.h"
#include "topic_font.h"

namespace fd::test {

lesson::Read readText(std::string_view text)
{
    lesson::Read read = lesson::parse(text, "урок.toml");
    lesson::checkPages(read, topicFont(), app::FormPage);
    return read;
}

std::vector<std::string> placesAndMessages(const lesson::Read& read)
{
    std::vector<std::string> out;
    for (const lesson::Problem& p : read.problems)
        out.push_back(std::to_string(p.place.line) + ':' + std::to_string(p.place.column) + ": " + p.message);
    return out;
}

} // namespace fd::test
