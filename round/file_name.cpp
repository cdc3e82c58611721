#include "file_name.h"

#include <QChar>
#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace fd::round {
namespace {

const QString Stand = QStringLiteral("_");
// 2027-01-03_10-15-02_ before the name, _1a2b3c4d.json after it.
constexpr int FixedBytes = 20 + 14;

bool refused(char32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    if (QStringView(u"<>:\"/\\|?*").contains(QChar(char16_t(c))) && c < 0x80)
        return true;
    if (c > 0xffff) // emoji and the like: not every file system or font of a file manager has them
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format: // direction overrides, zero-width joiners: a name that reads as another
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

// Windows opens a device for these whatever the extension: «aux.txt» is AUX.
bool reservedOnWindows(const QString& name)
{
    const QString base = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices = [] {
        QStringList d{QStringLiteral("CON"), QStringLiteral("PRN"),    QStringLiteral("AUX"),
                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
        for (const QString& port : {QStringLiteral("COM"), QStringLiteral("LPT")})
            for (const QChar digit : QStringView(u"123456789\u00b9\u00b2\u00b3"))
                d << port + digit;
        return d;
    }();
    return devices.contains(base);
}

QString trimmed(QString s)
{
    const auto loose = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('_') || c.isSpace(); };
    while (!s.isEmpty() && loose(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && loose(s.back()))
        s.chop(1);
    return s;
}

// At most `bytes` of UTF-8, cut between characters.
QString cut(const QString& s, int bytes)
{
    QString out;
    int used = 0;
    for (const char32_t c : s.toUcs4()) {
        const int len = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (used + len > bytes)
            break;
        used += len;
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace

QString safeName(const QString& pupil)
{
    QString out;
    for (const char32_t c : pupil.normalized(QString::NormalizationForm_C).toUcs4()) {
        if (c >= 0xfe00 && c <= 0xfe0f)
            continue; // a variation selector: the look of the emoji just replaced
        const bool blank = QChar::isSpace(c);
        if (refused(c) || blank) {
            if (!out.endsWith(Stand))
                out += Stand;
            continue;
        }
        out += QString::fromUcs4(&c, 1);
    }
    out = trimmed(cut(trimmed(out), MaxFileNameBytes - FixedBytes));
    if (out.isEmpty())
        out = QStringLiteral("ученик");
    if (reservedOnWindows(out)) {
        // «aux.txt» becomes «aux_.txt»: the part before the first dot is what Windows looks at.
        out = cut(out, MaxFileNameBytes - FixedBytes - 1);
        const qsizetype dot = out.indexOf(QLatin1Char('.'));
        out.insert(dot < 0 ? out.size() : dot, Stand);
    }
    return out;
}

QString roundFileName(const QDateTime& localStart, const QString& pupil, quint32 random)
{
    return localStart.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + Stand + safeName(pupil) + Stand +
           randomPart(random) + QStringLiteral(".json");
}

QString randomPart(quint32 random) { return QStringLiteral("%1").arg(random, 8, 16, QLatin1Char('0')); }

bool isRoundFileName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}_.+_[0-9a-f]{8}\\.json$"));
    return pattern.match(name).hasMatch();
}

} // namespace fd::round
