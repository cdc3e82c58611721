#include "markup_tokens.h"

#include "utf8.h"

#include <algorithm>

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

namespace {

// A part of a fraction that holds a sign between its numbers («{2+3/7}») is
// put in brackets on one line, so that «(2+3)/7» is not read as 2 + 3/7; a
// sign in front («{−1/2}») needs none.
bool needsBrackets(std::string_view part)
{
    static constexpr std::string_view Signs[] = {"+", "-", "−", "±", "·", "×", "*", ":",
                                                 "÷", "/", "=", "<", ">", "≤", "≥", " "};
    for (const std::string_view sign : Signs) {
        const std::size_t at = part.find(sign, 1);
        if (at != std::string_view::npos && at + sign.size() < part.size())
            return true;
    }
    return false;
}

// Text as it stands, but for the line and paragraph separators, which would
// break the one line.
void appendText(std::string& out, std::string_view text)
{
    for (std::size_t at; (at = std::min(text.find("\u2028"), text.find("\u2029"))) != std::string_view::npos;) {
        out.append(text.substr(0, at)) += ' ';
        text.remove_prefix(at + 3);
    }
    out += text;
}

// The letters of tokens as they read on one line: the marks dropped, any
// space, no-break space, control character or line separator a space, a broken
// byte U+FFFD.
std::string lettersOf(std::span<const Token> tokens)
{
    std::string out;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case TokenKind::FractionOpen:
        case TokenKind::FractionClose:
        case TokenKind::Italic: break;
        case TokenKind::Space:
        case TokenKind::NoBreakSpace:
        case TokenKind::Control: out += ' '; break;
        case TokenKind::InvalidUtf8: out += "\ufffd"; break;
        default: appendText(out, t.text); break;
        }
    }
    return out;
}

std::string partOf(std::span<const Token> tokens)
{
    std::string part = lettersOf(tokens);
    return needsBrackets(part) ? '(' + part + ')' : part;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string plainText(std::string_view markup)
{
    const std::vector<Token> tokens = tokenize(markup);
    std::string line;
    bool afterFraction = false; // the last thing written was a fraction
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::FractionOpen) {
            const std::string letters = lettersOf(std::span(tokens).subspan(i, 1));
            // «{1/2}3» would read «1/23».
            if (afterFraction && !letters.empty() && isDigit(letters.front()))
                line += ' ';
            if (!letters.empty())
                afterFraction = false;
            line += letters;
            continue;
        }
        const Fraction f = fractionAt(tokens, i);
        // A number just before a fraction is its whole part, and a fraction
        // just after another is a fraction of its own: «3 2/5», not «32/5».
        if (afterFraction || (!line.empty() && isDigit(line.back())))
            line += ' ';
        if (f.close == tokens.size()) {
            // Never closed: the rest is written as it stands («{1/2 правильная?»).
            line += lettersOf(std::span(tokens).subspan(i));
            break;
        }
        line += f.hasBar ? partOf(f.numerator) + '/' + partOf(f.denominator) : lettersOf(f.numerator);
        afterFraction = true;
        i = f.close;
    }
    // One line: no space at either end, and no two in a row.
    std::string out;
    for (const char c : line)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace fd::text
