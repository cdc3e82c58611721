/*
 * Walks the tokens of a markup string from left to right and stops at the first mistake, returning
 * its kind and column, or nothing if there is none. A few variables remember which fraction or
 * italic run is open and whether it has text yet; a token either updates them or ends the walk.
 * Whatever is still open after the last token is judged at the end. A separate lookup turns the
 * kind of mistake into a Russian phrase, without the column.
 */
#include "markup.h"

#include "markup_tokens.h"

#include <vector>

namespace fd::typeset {

std::optional<MarkupError> checkMarkup(std::string_view markup)
{
    using text::TokenKind;
    auto fail = [](MarkupProblem p, int column) { return std::optional<MarkupError>(MarkupError{p, column}); };

    bool printable = false; // anything but spaces seen
    // Columns count from 1, which leaves 0 free to mean that nothing is open.
    int braceColumn = 0;    // of the open '{', 0 outside a fraction
    bool closes = false;    // the next '{' or '}' after the open '{' is a '}'
    bool slash = false;     // of the open fraction
    // Concerns the current part only: cleared at '{' and again at '/', so the denominator needs
    // text of its own.
    bool partHasText = false;
    int italicColumn = 0; // of the open '_', 0 outside italic
    bool italicHasText = false;

    const std::vector<text::Token> tokens = text::tokenize(markup);
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const text::Token& token = tokens[t];
        const int column = token.column;
        switch (token.kind) {
        case TokenKind::InvalidUtf8: return fail(MarkupProblem::InvalidUtf8, column);
        case TokenKind::Control: return fail(MarkupProblem::ControlCharacter, column);
        case TokenKind::Asterisk: return fail(MarkupProblem::Asterisk, column);
        case TokenKind::Space:
            // Italic goes first: with both open, the '_' came after the '{', because a '{' inside
            // italic is refused.
            if (italicColumn)
                return fail(MarkupProblem::UnclosedItalic, italicColumn);
            // "{1/2 правильная?" lacks its '}' rather than holding a space.
            if (braceColumn)
                return closes ? fail(MarkupProblem::SpaceInFraction, column)
                              : fail(MarkupProblem::UnclosedBrace, braceColumn);
            break;
        // Allowed inside fractions and italic, but it does not count as text: a numerator holding
        // nothing else is still empty.
        case TokenKind::NoBreakSpace: break;
        case TokenKind::FractionOpen:
            if (braceColumn)
                return fail(MarkupProblem::NestedBrace, column);
            if (italicColumn)
                return fail(MarkupProblem::UnclosedItalic, italicColumn);
            braceColumn = column;
            closes = false;
            // The scan stops at the next brace of either kind, so scans from different fractions
            // never overlap and the whole check stays linear.
            for (std::size_t k = t + 1; k < tokens.size(); ++k) {
                if (tokens[k].kind == TokenKind::FractionOpen || tokens[k].kind == TokenKind::FractionClose) {
                    closes = tokens[k].kind == TokenKind::FractionClose;
                    break;
                }
            }
            slash = false;
            partHasText = false;
            break;
        case TokenKind::FractionClose:
            if (!braceColumn)
                return fail(MarkupProblem::StrayCloseBrace, column);
            if (italicColumn)
                return fail(MarkupProblem::UnclosedItalic, italicColumn);
            // Without a slash, "{12}" gives NoSlash at column 4 and "{}" gives EmptyFraction at
            // column 2.
            if (!slash)
                return fail(partHasText ? MarkupProblem::NoSlash : MarkupProblem::EmptyFraction, column);
            if (!partHasText)
                return fail(MarkupProblem::EmptyDenominator, column);
            braceColumn = 0;
            break;
        case TokenKind::FractionBar:
            if (italicColumn)
                return fail(MarkupProblem::UnclosedItalic, italicColumn);
            // Tested before the empty part, so "{1//2}" is reported as a second slash at column 4,
            // not as a missing numerator.
            if (slash)
                return fail(MarkupProblem::ExtraSlash, column);
            if (!partHasText)
                return fail(MarkupProblem::EmptyNumerator, column);
            slash = true;
            partHasText = false;
            break;
        case TokenKind::Italic:
            // The same sign opens and closes, so the state decides which this one is.
            if (!italicColumn) {
                italicColumn = column;
                italicHasText = false;
            } else if (!italicHasText) {
                return fail(MarkupProblem::EmptyItalic, column);
            } else {
                italicColumn = 0;
            }
            break;
        case TokenKind::Text:
            printable = true;
            partHasText = true;
            italicHasText = true;
            break;
        }
    }
    // The innermost opener is reported: "{1/_x" gives the '_' at column 4, not the '{' at column
    // 1.
    if (italicColumn)
        return fail(MarkupProblem::UnclosedItalic, italicColumn);
    if (braceColumn)
        return fail(MarkupProblem::UnclosedBrace, braceColumn);
    // Reached by an empty string or one of spaces alone, no-break ones included; there is no
    // faulty character to point at, hence column 1.
    if (!printable)
        return fail(MarkupProblem::Empty, 1);
    return std::nullopt;
}

std::string_view describe(MarkupProblem problem)
{
    switch (problem) {
    case MarkupProblem::Empty: return "пусто: нечего напечатать";
    case MarkupProblem::InvalidUtf8: return "текст не в кодировке UTF-8";
    case MarkupProblem::ControlCharacter: return "управляющий символ (табуляция, перевод строки)";
    case MarkupProblem::Asterisk: return "звёздочка «*» не нужна: жирным печатаются только номера вариантов";
    case MarkupProblem::UnclosedBrace: return "скобка «{» не закрыта скобкой «}»";
    case MarkupProblem::StrayCloseBrace: return "скобка «}» без открывающей «{»";
    case MarkupProblem::NestedBrace: return "скобка «{» внутри дроби";
    case MarkupProblem::SpaceInFraction: return "пробел внутри дроби";
    case MarkupProblem::EmptyFraction: return "пустая дробь «{}»";
    case MarkupProblem::NoSlash: return "в дроби нет черты «/»: пишите, например, {12/7}";
    case MarkupProblem::ExtraSlash: return "в дроби вторая черта «/»";
    case MarkupProblem::EmptyNumerator: return "у дроби нет числителя";
    case MarkupProblem::EmptyDenominator: return "у дроби нет знаменателя";
    case MarkupProblem::UnclosedItalic: return "знак «_» открывает курсив, но в том же слове он не закрыт: пишите _x_";
    case MarkupProblem::EmptyItalic: return "пустой курсив «__»";
    }
    // Reached only by a value that matches none of the cases above.
    return "ошибка разметки";
}

} // namespace fd::typeset
