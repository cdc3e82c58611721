#pragma once
// A lesson file's text read as the program reads it: the words, then the
// pages, set in the window's topic font and measured against its frame.
#include "lesson.h"

#include <string>
#include <string_view>
#include <vector>

namespace fd::test {

lesson::Read readText(std::string_view text);
// Each problem as "line:column: message".
std::vector<std::string> placesAndMessages(const lesson::Read& read);

} // namespace fd::test
