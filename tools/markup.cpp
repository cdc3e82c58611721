/*
 * Checks the words of a task, written in a small markup with {a/b} for fractions and _x_ for
 * italics, and reports what is wrong in plain English. checkMarkup walks one string a code point
 * at a time through decode and stops at its first problem, giving the kind and the column.
 * taskErrors runs it over the question and the options, words each result with describe, and
 * collects them all, so one pass shows a problem from every faulty string.
 */
#include "markup.h"

#include "task_bank.h"

#include <cstddef>
#include <cstdint>

namespace fdgen {
namespace {

// Allowed inside fractions and italics, where a plain space is an error, but it doesn't count as
// content: a numerator holding only this is still empty.
constexpr char32_t kNoBreakSpace = 0xa0;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
// Returns the length of the sequence at s[i], 0 if it is not valid.
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp)
{
    // char may be signed, so bytes are compared as unsigned values.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    // Only the second byte needs a narrower range. After E0 it starts at A0 and after F0 at 90,
    // which shuts out overlong forms; after ED it ends at 9F, before the surrogates; after F4 it
    // ends at 8F, so U+10FFFF is the last.
    std::uint8_t lo = 0x80, hi = 0xbf; // allowed range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        len = 2;
        cp = b0 & 0x1f;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        len = 3;
        cp = b0 & 0x0f;
        if (b0 == 0xe0)
            lo = 0xa0;
        if (b0 == 0xed)
            hi = 0x9f;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xf0)
            lo = 0x90;
        if (b0 == 0xf4)
            hi = 0x8f;
    } else {
        return 0;
    }
    if (s.size() - i < len)
        return 0;
    // Each further byte adds six bits: C2 BD starts with 2 and gives (2 << 6) | 0x3d = U+00BD.
    // After a failure cp may be half built, so callers must test the length first.
    for (std::size_t k = 1; k < len; ++k) {
        const std::uint8_t b = byte(i + k);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xbf))
            return 0;
        cp = (cp << 6) | (b & 0x3f);
    }
    return len;
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f); }

} // namespace

// Columns start at 1 and count code points, not bytes, so a Cyrillic letter is one column. That
// leaves 0 free to mean "not open" in braceColumn and italicColumn. In the switch, continue
// consumes a markup character, while break lets it be counted as printed text below.
std::optional<MarkupError> checkMarkup(std::string_view markup)
{
    auto fail = [](MarkupProblem p, int column) { return std::optional<MarkupError>(MarkupError{p, column}); };

    bool printable = false; // anything but spaces seen
    int braceColumn = 0;    // of the open '{', 0 outside a fraction
    bool closes = false;    // the next '{' or '}' after the open '{' is a '}'
    bool slash = false;     // of the open fraction
    int partChars = 0;      // printable characters in the fraction part so far
    int italicColumn = 0;   // of the open '_', 0 outside italic
    int italicChars = 0;

    int column = 0;
    for (std::size_t i = 0; i < markup.size();) {
        ++column;
        char32_t c;
        const std::size_t len = decode(markup, i, c);
        if (len == 0)
            return fail(MarkupProblem::InvalidUtf8, column);
        // Moves past the character now, so the search for a brace in the '{' case starts after
        // that brace.
        i += len;

        if (isControl(c))
            return fail(MarkupProblem::ControlCharacter, column);
        switch (c) {
        case U' ':
            // An italic can't span words, so a space ends the check at the '_' that opened it.
            if (italicColumn)
                return fail(MarkupProblem::UnclosedItalic, italicColumn);
            // "{1/2 правильная?" lacks its '}' rather than holding a space.
            if (braceColumn)
                return closes ? fail(MarkupProblem::SpaceInFraction, column)
                              : fail(MarkupProblem::UnclosedBrace, braceColumn);
            continue;
        case U'*': return fail(MarkupProblem::Asterisk, column);
        case U'{':
            if (braceColumn)
                return fail(MarkupProblem::NestedBrace, column);
            if (italicColumn)
                return fail(MarkupProblem::UnclosedItalic, italicColumn);
            braceColumn = column;
            // Looks ahead only to place a later error well: "{1 /2}" is blamed on the space in
            // column 3, but "{1 x" on the brace in column 1. A byte search is enough, as ASCII
            // bytes never occur inside longer UTF-8 sequences.
            if (const std::size_t next = markup.find_first_of("{}", i); next != std::string_view::npos)
                closes = markup[next] == '}';
            else
                closes = false;
            slash = false;
            partChars = 0;
            continue;
        case U'}':
            if (!braceColumn)
                return fail(MarkupProblem::StrayCloseBrace, column);
            if (italicColumn)
                return fail(MarkupProblem::UnclosedItalic, italicColumn);
            // "{}" is reported as empty and "{12}" as lacking its slash.
            if (!slash)
                return fail(partChars == 0 ? MarkupProblem::EmptyFraction : MarkupProblem::NoSlash, column);
            if (partChars == 0)
                return fail(MarkupProblem::EmptyDenominator, column);
            braceColumn = 0;
            continue;
        case U'/':
            if (!braceColumn)
                break; // outside a fraction a slash is just a slash
            if (italicColumn)
                return fail(MarkupProblem::UnclosedItalic, italicColumn);
            // Tested before the empty part, so "{1//2}" is reported as a second slash rather than
            // an empty numerator.
            if (slash)
                return fail(MarkupProblem::ExtraSlash, column);
            if (partChars == 0)
                return fail(MarkupProblem::EmptyNumerator, column);
            slash = true;
            // Counting starts again for the denominator, so the '}' case can tell that "{1/}" has
            // none.
            partChars = 0;
            continue;
        case U'_':
            // The same character opens and closes, so italicColumn decides which it is. "__" fails
            // at the second underscore.
            if (!italicColumn) {
                italicColumn = column;
                italicChars = 0;
            } else if (italicChars == 0) {
                return fail(MarkupProblem::EmptyItalic, column);
            } else {
                italicColumn = 0;
            }
            continue;
        default: break;
        }
        // Both counters also run outside fractions and italics; that is harmless because the
        // opening '{' or '_' resets its own.
        if (c != kNoBreakSpace) {
            printable = true;
            ++partChars;
            ++italicChars;
        }
    }
    // The italic comes first because it is the inner one: a '{' is refused while an italic is
    // open, so in "{1/_x" the '_' was opened last.
    if (italicColumn)
        return fail(MarkupProblem::UnclosedItalic, italicColumn);
    if (braceColumn)
        return fail(MarkupProblem::UnclosedBrace, braceColumn);
    // Reached by an empty string and by one made only of plain or no-break spaces.
    if (!printable)
        return fail(MarkupProblem::Empty, 1);
    return std::nullopt;
}

std::string_view describe(MarkupProblem problem)
{
    // There is no default case, so a compiler that warns about switches can point out a new
    // problem without a text.
    switch (problem) {
    case MarkupProblem::Empty: return "nothing to print";
    case MarkupProblem::InvalidUtf8: return "not valid UTF-8";
    case MarkupProblem::ControlCharacter: return "a control character (tab, newline, ...)";
    case MarkupProblem::Asterisk: return "'*' is not markup of the task words (bold is for the option numbers)";
    case MarkupProblem::UnclosedBrace: return "'{' is never closed by '}'";
    case MarkupProblem::StrayCloseBrace: return "'}' without a '{' before it";
    case MarkupProblem::NestedBrace: return "'{' inside a fraction";
    case MarkupProblem::SpaceInFraction: return "a space inside a fraction";
    case MarkupProblem::EmptyFraction: return "an empty fraction {}";
    case MarkupProblem::NoSlash: return "a fraction without '/'";
    case MarkupProblem::ExtraSlash: return "a second '/' in a fraction";
    case MarkupProblem::EmptyNumerator: return "the fraction's numerator is empty";
    case MarkupProblem::EmptyDenominator: return "the fraction's denominator is empty";
    case MarkupProblem::UnclosedItalic: return "'_' opens an italic that is not closed in its word or fraction part";
    case MarkupProblem::EmptyItalic: return "an empty italic __";
    }
    return "unknown problem";
}

// Returns one line per problem and an empty list for a good task. Each string adds at most one
// line, as in "task 3, option 2, column 5: ...", because checkMarkup stops at the first.
std::vector<std::string> taskErrors(const fd::drill::Task& task)
{
    std::vector<std::string> out;
    const std::string name = "task " + std::to_string(task.number);
    auto check = [&](const std::string& where, std::string_view markup) {
        if (const auto e = checkMarkup(markup))
            out.push_back(name + ", " + where + ", column " + std::to_string(e->column) + ": " +
                          std::string(describe(e->problem)));
    };

    if (task.pictureHeight <= 0)
        out.push_back(name + ": picture height " + std::to_string(task.pictureHeight) + " is not positive");
    check("question", task.question);
    if (task.optionCount < 1 || task.optionCount > fd::drill::AnswerCount)
        out.push_back(name + ": " + std::to_string(task.optionCount) + " options, not 1.." +
                      std::to_string(fd::drill::AnswerCount));
    // Runs over the array's slots rather than up to optionCount, so a count that is too large
    // can't index past the end. With optionCount 2, options 1 and 2 must hold valid markup, and an
    // empty one is an error; later slots must be empty.
    for (int i = 0; i < fd::drill::AnswerCount; ++i) {
        const std::string_view option = task.options[static_cast<std::size_t>(i)];
        const std::string where = "option " + std::to_string(i + 1);
        if (i < task.optionCount)
            check(where, option);
        else if (!option.empty())
            out.push_back(name + ", " + where + ": written, but optionCount is " + std::to_string(task.optionCount));
    }
    return out;
}

} // namespace fdgen
