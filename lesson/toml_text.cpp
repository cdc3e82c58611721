/*
 * Turns a text into a quoted TOML string, and steps over a string already written without parsing
 * it. tomlString walks its input one UTF-8 sequence at a time and escapes what would end the
 * string or go unseen. skipString walks the other way round, letting writtenWidth measure each
 * unit, so an escaped quote is passed whole and is not taken for the closing one. Nothing is kept
 * between calls.
 */
#include "toml_text.h"

#include "utf8.h"

#include <cstdio>

namespace fd::lesson {
namespace {

// Characters a text editor shows as nothing or as an ordinary space.
bool invisible(char32_t c)
{
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0xa0 || c == 0xad ||
           (c >= 0x2000 && c <= 0x200f) || (c >= 0x2028 && c <= 0x202f) || (c >= 0x205f && c <= 0x206f) ||
           c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb);
}

void escapeInto(std::string& out, char32_t c)
{
    switch (c) {
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    // Six characters and the terminating zero fit, since every code point passed here is at most
    // 0xFFFF and takes four hex digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
    out += buf;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

std::string tomlString(std::string_view s)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        char32_t c;
        const std::size_t len = text::decodeUtf8(s, i, c);
        // A bad byte is replaced alone, so decoding resumes at the very next byte and i always
        // moves on.
        if (len == 0) {
            escapeInto(out, 0xfffd);
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (invisible(c)) {
            escapeInto(out, c);
        } else {
            out.append(s, i, len);
        }
        i += len;
    }
    return out + '"';
}

std::size_t writtenWidth(std::string_view t, std::size_t i, bool basic)
{
    if (basic && t[i] == '\\' && i + 1 < t.size() && t[i + 1] != '\n' && t[i + 1] != '\r') {
        // The hex digits of \u and \U as far as they go: a broken escape must not swallow the closing quote.
        const char e = t[i + 1];
        std::size_t digits = e == 'u' ? 4 : e == 'U' ? 8 : 0;
        std::size_t n = 2;
        for (; digits > 0 && i + n < t.size() && isHex(t[i + n]); --digits)
            ++n;
        return n;
    }
    char32_t cp;
    const std::size_t len = text::decodeUtf8(t, i, cp);
    return len ? len : 1;
}

StringSpan skipString(std::string_view t, std::size_t i)
{
    const char q = t[i];
    const bool basic = q == '"';
    const std::string_view triple = basic ? std::string_view("\"\"\"") : std::string_view("'''");
    // An empty "" fails this test unless a third quote follows, and the one-line loop below closes
    // it at once.
    if (t.substr(i, 3) == triple) {
        for (i += 3; i < t.size();) {
            if (t.substr(i, 3) == triple) {
                // Up to two quotes more belong to the text: """a"""" is «a"».
                i += 3;
                for (int extra = 0; extra < 2 && i < t.size() && t[i] == q; ++extra)
                    ++i;
                return {i, true, true};
            }
            i += writtenWidth(t, i, basic);
        }
        return {t.size(), false, true};
    }
    // An unclosed string ends on the line feed, not past it, so the caller still meets that line
    // end.
    for (++i; i < t.size() && t[i] != '\n';) {
        if (t[i] == q)
            return {i + 1, true, false};
        i += writtenWidth(t, i, basic);
    }
    return {i, false, false};
}

} // namespace fd::lesson
