#pragma once
// TOML's strings as text, once for the reader and the writer: a string
// written (quoted and escaped), and a string found in a file's text and
// stepped over, as the parser would, by whoever looks at the text around the
// parser (where a parse error stands, where a comment is). Standard library only.

#include <cstddef>
#include <string>
#include <string_view>

namespace fd::lesson {

// A TOML basic string, in double quotes: " and \ escaped; a control character,
// a no-break space and the other characters a text editor shows as nothing or
// as an ordinary space written as escapes (\t, \n, \u00A0), so that what the
// teacher put there stays visible in the file. Bytes that are not UTF-8 become
// \uFFFD: the file stays readable. Read back, it is the text itself.
std::string tomlString(std::string_view text);

// A string found in a TOML text by its opening quote.
struct StringSpan {
    std::size_t end = 0; // past its closing quote; not closed: its line's end (one-line) or the text's
    bool closed = false;
    bool multiline = false; // """…""" or '''…'''
};

// The string whose opening quote (" or ') stands at text[quote]. A one-line
// string stops at the end of its line, as the parser stops there; an escape
// (\" in a basic string) never closes it.
StringSpan skipString(std::string_view text, std::size_t quote);

// How many bytes the character of a string's value at text[i] is written in:
// a whole escape in a basic string (\" 2, \u00A0 6, \U0001F600 10), else a
// UTF-8 sequence (1 for a byte that is not one). An escape never takes the
// line end that follows a backslash. i < text.size().
std::size_t writtenWidth(std::string_view text, std::size_t i, bool basic);

} // namespace fd::lesson
