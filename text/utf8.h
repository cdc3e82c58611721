#pragma once
// UTF-8 as the lesson's text is read: one decoder for the markup's tokens,
// the reader's columns and the writer. Standard library only.

#include <cstddef>
#include <string_view>

namespace fd::text {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
// Returns the length of the sequence at s[i] (i < s.size()) with its code
// point in cp, 0 if it is not valid.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp);

} // namespace fd::text
