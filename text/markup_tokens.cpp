#include "markup_tokens.h"

#include "utf8.h"

namespace fd::text {

Fraction fractionAt(std::span<const Token> tokens, std::size_t open)
{
    std::size_t close = open + 1;
    while (close < tokens.size() && tokens[close].kind != TokenKind::FractionClose)
        ++close;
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
            endText(i);
            out.push_back({kind, markup.substr(i, len), column});
        }
        i += len;
    }
    endText(markup.size());
    return out;
}

std::string plainText(std::string_view markup)
{
    std::string out;
    const std::vector<Token> tokens = tokenize(markup);
    for (const Token& t : tokens) {
        switch (t.kind) {
        case TokenKind::FractionOpen:
            // A digit just before a fraction is its whole part.
            if (!out.empty() && out.back() >= '0' && out.back() <= '9')
                out += ' ';
            break;
        case TokenKind::FractionClose:
        case TokenKind::Italic: break;
        case TokenKind::NoBreakSpace: out += ' '; break;
        case TokenKind::Control: out += ' '; break;
        default: out += t.text; break;
        }
    }
    return out;
}

} // namespace fd::text
