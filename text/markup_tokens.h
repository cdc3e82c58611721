#pragma once
// The task markup split into its pieces, once, for everything that reads it:
// the check that reports a teacher's slip, the typesetter that draws the page,
// the words a screen reader says and the plain text shown instead of a picture.
// Standard library only; the text is UTF-8.
//
//   {12/7}   a stacked fraction
//   _x_      italic (letters standing for numbers)
//   ' '      a place where a line may break; U+00A0 keeps words together
//
// The tokens cover the markup without a gap, in order, whatever it holds: broken
// markup is still split, and each reader decides what to make of it.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fd::text {

enum class TokenKind {
    Text,          // characters that stand for themselves
    Space,         // ' '
    NoBreakSpace,  // U+00A0
    FractionOpen,  // '{'
    FractionBar,   // '/' after a '{' not yet closed; elsewhere a slash is text
    FractionClose, // '}', closing a fraction or not
    Italic,        // '_', opening or closing
    Asterisk,      // '*', one character, which the check refuses
    Control,       // one control character
    InvalidUtf8,   // one byte that begins no valid sequence
};

struct Token {
    TokenKind kind;
    std::string_view text; // its bytes of the markup
    int column;            // 1-based, in characters (code points) of the markup
    bool operator==(const Token&) const = default;
};

// Linear in the length of the markup; never throws but for want of memory.
std::vector<Token> tokenize(std::string_view markup);

// The fraction whose '{' is tokens[open]: its parts either side of the first
// bar, and where its '}' is (tokens.size() if it has none). Without a bar,
// both parts are the whole of it.
struct Fraction {
    std::span<const Token> numerator, denominator;
    bool hasBar;
    std::size_t close;
};
Fraction fractionAt(std::span<const Token> tokens, std::size_t open);

// The markup as one line of plain text, wherever no page is drawn (the
// pupil's stand-in for a picture, the editor's list of tasks, the teacher's
// table and exports), the one rule for all of them: «{12/7}» as «12/7», a
// whole part kept apart from its fraction («3{2/5}» as «3 2/5», not «32/5»),
// a part holding a sign in brackets («{2+3/7}» as «(2+3)/7»), italic marks
// dropped; no-break spaces, control characters and line breaks a space, runs
// of spaces one, none at the ends; a byte that is not UTF-8 as U+FFFD. Broken
// markup still gives a line: a fraction never closed is written as it stands.
std::string plainText(std::string_view markup);

} // namespace fd::text
