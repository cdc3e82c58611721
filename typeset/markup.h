#pragma once
// The markup of the task words, checked before anything is drawn, so a slip in
// a lesson is reported with its column instead of hanging the typesetter or
// printing a wrong page. Standard library only.
//
// The markup:
//   {12/7}   a stacked fraction; both parts non-empty, no space, no nested '{'
//   _x_      italic, closed within the same word or fraction part
//   ' '      a place where a line may break; U+00A0 keeps words together
// and nothing else: the text is UTF-8 without control characters, and '*' is
// refused because bold is the option numbers' alone.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd::typeset {

enum class MarkupProblem {
    Empty, // nothing to print
    InvalidUtf8,
    ControlCharacter,
    Asterisk,
    UnclosedBrace,   // '{' with no '}'
    StrayCloseBrace, // '}' with no '{'
    NestedBrace,     // '{' inside a fraction
    SpaceInFraction,
    EmptyFraction,    // {}
    NoSlash,          // {12}
    ExtraSlash,       // {1/2/3}
    EmptyNumerator,   // {/7}
    EmptyDenominator, // {12/}
    UnclosedItalic,   // '_' not closed in its word or fraction part
    EmptyItalic,      // __
};

struct MarkupError {
    MarkupProblem problem;
    // 1-based, in characters (code points) of the markup. It is the character
    // where the markup went wrong; for something never closed, its opener.
    int column;
    bool operator==(const MarkupError&) const = default;
};

// Never throws; linear in the length of the markup.
std::optional<MarkupError> checkMarkup(std::string_view markup);

// What went wrong, in a Russian phrase for a teacher.
std::string_view describe(MarkupProblem problem);

} // namespace fd::typeset
