/*
 * Splits UTF-8 markup into typed tokens and finds the two halves of a stacked fraction among them.
 * The tokenizer decodes one character at a time, gathers plain characters into runs and gives
 * other kinds a token each. A reader that meets an opening brace can then pass the same tokens to
 * the fraction lookup. Nothing is copied: tokens view the markup and fractions view the tokens, so
 * both buffers must outlive the results.
 */
#include "markup_tokens.h"

#include <cstdint>

namespace fd::words {

// Check the returned length before using cp, which may hold a partial value when the result is 0.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp)
{
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    // Only the second byte's range varies: after 0xe0 or 0xf0 a low one would be an overlong form,
    // after 0xed a high one a surrogate, after 0xf4 a high one would pass U+10FFFF.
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
    // Must come before the loop, which reads len bytes without further bounds checks.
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

Fraction fractionAt(std::span<const Token> tokens, std::size_t open)
{
    std::size_t close = open + 1;
    while (close < tokens.size() && tokens[close].kind != TokenKind::FractionClose)
        ++close;
    // With no closing brace, close equals tokens.size() and the body runs to the end.
    const std::span<const Token> body = tokens.subspan(open + 1, close - open - 1);
    std::size_t bar = 0;
    while (bar < body.size() && body[bar].kind != TokenKind::FractionBar)
        ++bar;
    if (bar == body.size())
        return {body, body, false, close};
    return {body.first(bar), body.subspan(bar + 1), true, close};
}

std::vector<Token> tokenize(std::string_view markup)
{
    std::vector<Token> out;
    std::size_t textStart = 0;
    int textColumn = 0; // of the text run being gathered, 0 if none
    auto endText = [&](std::size_t at) {
        // Columns start at 1, so 0 can mean that no run is open.
        if (textColumn)
            out.push_back({TokenKind::Text, markup.substr(textStart, at - textStart), textColumn});
        textColumn = 0;
    };
    bool inFraction = false;
    int column = 0;
    for (std::size_t i = 0; i < markup.size();) {
        ++column;
        char32_t c;
        std::size_t len = decodeUtf8(markup, i, c);
        TokenKind kind = TokenKind::Text;
        if (len == 0) {
            // Stepping over one byte keeps the loop moving and lets decoding resume at the next
            // byte.
            len = 1;
            kind = TokenKind::InvalidUtf8;
        } else if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
            kind = TokenKind::Control;
        } else {
            switch (c) {
            case U' ': kind = TokenKind::Space; break;
            case 0xa0: kind = TokenKind::NoBreakSpace; break;
            case U'*': kind = TokenKind::Asterisk; break;
            case U'_': kind = TokenKind::Italic; break;
            case U'{':
                kind = TokenKind::FractionOpen;
                inFraction = true;
                break;
            case U'}':
                kind = TokenKind::FractionClose;
                // Braces do not nest: the first closing one ends the fraction, and later slashes
                // are text again.
                inFraction = false;
                break;
            case U'/':
                if (inFraction)
                    kind = TokenKind::FractionBar;
                break;
            default: break;
            }
        }
        if (kind == TokenKind::Text) {
            if (!textColumn) {
                textStart = i;
                textColumn = column;
            }
        } else {
            // The pending run goes out first to keep the order: "a{" gives Text at column 1, then
            // FractionOpen at column 2.
            endText(i);
            out.push_back({kind, markup.substr(i, len), column});
        }
        i += len;
    }
    endText(markup.size());
    return out;
}

} // namespace fd::words
