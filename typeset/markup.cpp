#include "markup.h"

#include <cstddef>
#include <cstdint>

namespace fd::typeset {
namespace {

constexpr char32_t kNoBreakSpace = 0xa0;

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f); }

} // namespace

std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp)
{
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    std::uint8_t lo = 0x80, hi = 0xbf; // allowed range of the second byte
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
    for (std::size_t k = 1; k < len; ++k) {
        const std::uint8_t b = byte(i + k);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xbf))
            return 0;
        cp = (cp << 6) | (b & 0x3f);
    }
    return len;
}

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
        const std::size_t len = decodeUtf8(markup, i, c);
        if (len == 0)
            return fail(MarkupProblem::InvalidUtf8, column);
        i += len;

        if (isControl(c))
            return fail(MarkupProblem::ControlCharacter, column);
        switch (c) {
        case U' ':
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
            if (slash)
                return fail(MarkupProblem::ExtraSlash, column);
            if (partChars == 0)
                return fail(MarkupProblem::EmptyNumerator, column);
            slash = true;
            partChars = 0;
            continue;
        case U'_':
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
        if (c != kNoBreakSpace) {
            printable = true;
            ++partChars;
            ++italicChars;
        }
    }
    if (italicColumn)
        return fail(MarkupProblem::UnclosedItalic, italicColumn);
    if (braceColumn)
        return fail(MarkupProblem::UnclosedBrace, braceColumn);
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
    return "ошибка разметки";
}

} // namespace fd::typeset
