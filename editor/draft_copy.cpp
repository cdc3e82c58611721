/*
 * Keeps a copy of a lesson being edited as a JSON file in the application's data folder, and reads
 * it back. encodeDraftCopy and decodeDraftCopy are a pair: a key written by one has to be read by
 * the other under the same name and type. Decoding checks as it goes and gives either a whole copy
 * or none. The file's name comes from the lesson's path through draftCopyPath, which keeping,
 * finding and dropping all use, so the three meet at the same file.
 */
#include "draft_copy.h"

#include "save_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>

namespace fd::editor {
namespace {

// decodeDraftCopy refuses any other number, and a missing one reads as 0 and is refused too. Keys
// added since, such as hints and blocks, may be absent under the same number, so raising it would
// shut out every copy already kept.
constexpr int Format = 1;
// A lesson file is at most a megabyte; its copy, escaped as JSON, a few.
constexpr qint64 MaxCopyBytes = 8 * 1024 * 1024;

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

QJsonArray strings(const std::vector<std::string>& v)
{
    QJsonArray a;
    for (const std::string& s : v)
        a.append(qs(s));
    return a;
}

// One element that is not a string refuses the whole list; skipping it would shift those after it
// away from the options they belong to.
std::optional<std::vector<std::string>> stringsOf(const QJsonValue& v)
{
    if (!v.isArray())
        return std::nullopt;
    std::vector<std::string> out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isString())
            return std::nullopt;
        out.push_back(utf8(e.toString()));
    }
    return out;
}

QString jsonKey(generate::RangeField r) { return qs(std::string(generate::keyOf(r))); }

// Each end within the range's limits, as the editor's boxes allow it (in either order).
bool readRange(const QJsonValue& v, generate::RangeField field, generate::Range& out)
{
    // toArray gives an empty array for any other type, so the checks below can run in any order
    // without harm.
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != 2 || !a[0].isDouble() || !a[1].isDouble())
        return false;
    // A number with a fraction, such as 2.5, comes out of toInt as 0 and is then judged by the
    // limits like any other.
    out = {a[0].toInt(), a[1].toInt()};
    const generate::Range limits = generate::limitsOf(field);
    return limits.contains(out.low) && limits.contains(out.high);
}

QJsonObject blockJson(const lesson::GeneratedBlock& g)
{
    const generate::Block& b = g.block;
    QJsonObject o{{"kind", qs(std::string(generate::keyOf(b.kind)))},
                  {"count", b.count},
                  {"pairs", qs(std::string(generate::keyOf(b.pairs)))},
                  {"question", qs(b.question)},
                  // As text: a seed may be past what a JSON number holds exactly.
                  {"seed", b.seed ? QJsonValue(QString::number(*b.seed)) : QJsonValue()},
                  {"after", qint64(g.after)}};
    // One flag for each range, in the order of AllRanges; blockOf picks them out by the enum's
    // value, so that order and the values have to agree.
    QJsonArray written;
    for (const generate::RangeField r : generate::AllRanges) {
        const generate::Range range = generate::rangeOf(b, r);
        o.insert(jsonKey(r), QJsonArray{range.low, range.high});
        written.append(generate::writtenOf(b, r));
    }
    o.insert(QStringLiteral("written"), written);
    return o;
}

// tasks is the number of written tasks in the copy, and after may equal it: with three tasks 0 to
// 3 are accepted, 3 being a block behind the last task, and 4 is refused.
std::optional<lesson::GeneratedBlock> blockOf(const QJsonValue& v, std::size_t tasks)
{
    const QJsonObject o = v.toObject();
    const auto kind = generate::kindOf(utf8(o.value(QStringLiteral("kind")).toString()));
    const auto pairs = generate::pairsOf(utf8(o.value(QStringLiteral("pairs")).toString()));
    const QJsonValue count = o.value(QStringLiteral("count")), after = o.value(QStringLiteral("after"));
    const QJsonArray written = o.value(QStringLiteral("written")).toArray();
    if (!v.isObject() || !kind || !pairs || !count.isDouble() || !generate::CountLimits.contains(count.toInt()) ||
        !after.isDouble() || after.toInteger() < 0 || std::size_t(after.toInteger()) > tasks ||
        written.size() != qsizetype(generate::AllRanges.size()) || !o.value(QStringLiteral("question")).isString())
        return std::nullopt;
    // Starts from the kind's default block, then puts the copy's values over it.
    lesson::GeneratedBlock g{generate::defaultBlock(*kind), std::size_t(after.toInteger())};
    generate::Block& b = g.block;
    b.count = count.toInt();
    b.pairs = *pairs;
    b.question = utf8(o.value(QStringLiteral("question")).toString());
    for (const generate::RangeField r : generate::AllRanges) {
        generate::Range range;
        if (!readRange(o.value(jsonKey(r)), r, range))
            return std::nullopt;
        // The flag is passed along so that the block remembers whether the range was written out;
        // setting the range without it would lose what blockJson took from writtenOf.
        generate::setRange(b, r, range, written[qsizetype(r)].toBool());
    }
    const QJsonValue seed = o.value(QStringLiteral("seed"));
    // Null means no fixed seed. A missing key is undefined and not null, so it is refused, as are
    // a plain number and text that does not parse as an unsigned 64-bit number.
    if (seed.isString()) {
        bool ok = false;
        b.seed = seed.toString().toULongLong(&ok);
        if (!ok)
            return std::nullopt;
    } else if (!seed.isNull()) {
        return std::nullopt;
    }
    return g;
}

} // namespace

// The absolute path is hashed, which gives a short name without separators or other characters a
// file system may refuse: the first 32 hex digits, or 16 bytes, of the SHA-256. Links are not
// resolved, so one file reached by two paths has two copies. Lessons without a path share a single
// name, which no hash can equal as it has letters beyond f.
QString draftCopyPath(const QString& lessonPath)
{
    const QString folder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("drafts"));
    const QString name =
        lessonPath.isEmpty()
            ? QStringLiteral("new-lesson")
            : QString::fromLatin1(QCryptographicHash::hash(QFileInfo(lessonPath).absoluteFilePath().toUtf8(),
                                                           QCryptographicHash::Sha256)
                                      .toHex()
                                      .left(32));
    return QDir(folder).filePath(name + QStringLiteral(".json"));
}

QByteArray encodeDraftCopy(const DraftCopy& c)
{
    QJsonArray tasks;
    for (const TaskDraft& t : c.draft.tasks) {
        QJsonObject task{{"question", qs(t.question)},
                         {"options", strings(t.options)},
                         {"answer", t.answer},
                         {"spokenQuestion", qs(t.spokenQuestion)},
                         {"spokenOptions", strings(t.spokenOptions)},
                         {"hints", strings(t.hints)}};
        // Three states: true, false, and null where the task has no setting of its own.
        task.insert(QStringLiteral("shuffleOptions"), t.shuffleOptions ? QJsonValue(*t.shuffleOptions) : QJsonValue());
        tasks.append(task);
    }
    QJsonArray blocks;
    for (const lesson::GeneratedBlock& b : c.draft.blocks)
        blocks.append(blockJson(b));
    const QJsonObject lesson{{"topic", qs(c.draft.topic)},
                             {"shuffleTasks", c.draft.shuffleTasks},
                             {"shuffleOptions", c.draft.shuffleOptions},
                             {"hints", c.draft.hints},
                             {"tasks", tasks},
                             {"blocks", blocks}};
    // The time is written in UTC, so it does not depend on the zone of the machine that reads it.
    // known is raw bytes, which a JSON string cannot hold as they are, hence the Base64.
    const QJsonObject top{{"format", Format},
                          {"time", c.time.toUTC().toString(Qt::ISODateWithMs)},
                          {"file", c.file},
                          {"headerComments", qs(c.headerComments)},
                          {"otherComments", c.otherComments},
                          {"known", QString::fromLatin1(c.known.toBase64())},
                          {"lesson", lesson}};
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

// The size is tested before parsing, so an oversized file costs no parsing work. After that the
// first thing that does not fit ends the reading with nullopt, and a half-filled copy is never
// returned.
std::optional<DraftCopy> decodeDraftCopy(const QByteArray& bytes)
{
    if (bytes.size() > MaxCopyBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject top = doc.object();
    // A missing lesson becomes an empty object here and is refused by the check of its topic just
    // below.
    const QJsonObject lesson = top.value(QStringLiteral("lesson")).toObject();
    if (top.value(QStringLiteral("format")).toInt() != Format || !top.value(QStringLiteral("file")).isString() ||
        !lesson.value(QStringLiteral("topic")).isString() || !lesson.value(QStringLiteral("tasks")).isArray())
        return std::nullopt;
    DraftCopy c;
    c.time = QDateTime::fromString(top.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    if (!c.time.isValid())
        return std::nullopt;
    c.file = top.value(QStringLiteral("file")).toString();
    // The comments, the flags and known are read leniently: a missing or mistyped one falls back
    // to its default and does not cost the teacher the copy.
    c.headerComments = utf8(top.value(QStringLiteral("headerComments")).toString());
    c.otherComments = top.value(QStringLiteral("otherComments")).toBool();
    c.known = QByteArray::fromBase64(top.value(QStringLiteral("known")).toString().toLatin1());
    c.draft.topic = utf8(lesson.value(QStringLiteral("topic")).toString());
    c.draft.shuffleTasks = lesson.value(QStringLiteral("shuffleTasks")).toBool();
    c.draft.shuffleOptions = lesson.value(QStringLiteral("shuffleOptions")).toBool();
    c.draft.hints = lesson.value(QStringLiteral("hints")).toBool(true); // a copy made before hints had them on
    const QJsonArray tasks = lesson.value(QStringLiteral("tasks")).toArray();
    const QJsonValue blocksValue = lesson.value(QStringLiteral("blocks"));
    const QJsonArray blocks = blocksValue.toArray();
    // What the editor lets a lesson hold, and no more: a lesson of blocks alone has no task.
    if ((tasks.isEmpty() && blocks.isEmpty()) || tasks.size() > lesson::MaxTaskCount ||
        blocks.size() > lesson::MaxTaskCount || !(blocksValue.isArray() || blocksValue.isUndefined()))
        return std::nullopt;
    // Blocks can be read ahead of the tasks because they need only the number of tasks. Equal
    // places are allowed, as several blocks may stand before one task: 2, 2, 3 passes, while 2, 1
    // is refused.
    for (const QJsonValue& v : blocks) {
        const auto b = blockOf(v, std::size_t(tasks.size()));
        // In the order of the tasks they stand before, as the list has them.
        if (!b || (!c.draft.blocks.empty() && b->after < c.draft.blocks.back().after))
            return std::nullopt;
        c.draft.blocks.push_back(*b);
    }
    for (const QJsonValue& v : tasks) {
        const QJsonObject o = v.toObject();
        TaskDraft t;
        const auto options = stringsOf(o.value(QStringLiteral("options")));
        const auto spoken = stringsOf(o.value(QStringLiteral("spokenOptions")));
        // None in a copy made before hints: the task had none.
        const QJsonValue hintsValue = o.value(QStringLiteral("hints"));
        // A missing key gives a present but empty list, whereas a key of the wrong type gives
        // nullopt and is refused below.
        const auto hints = hintsValue.isUndefined() ? std::vector<std::string>{} : stringsOf(hintsValue);
        const QJsonValue answer = o.value(QStringLiteral("answer"));
        // The lists are tied together by index, so the spoken options must be as many as the
        // options, and hints either none or just as many. With four options, three hints refuse
        // the copy.
        if (!o.value(QStringLiteral("question")).isString() || !o.value(QStringLiteral("spokenQuestion")).isString() ||
            !options || !spoken || spoken->size() != options->size() || !hints ||
            (!hints->empty() && hints->size() != options->size()) ||
            options->size() < std::size_t(lesson::MinOptionCount) ||
            options->size() > std::size_t(lesson::MaxOptionCount) || !answer.isDouble())
            return std::nullopt;
        t.question = utf8(o.value(QStringLiteral("question")).toString());
        t.spokenQuestion = utf8(o.value(QStringLiteral("spokenQuestion")).toString());
        t.options = *options;
        t.spokenOptions = *spoken;
        t.hints = *hints;
        // The answer counts from 1. One out of bounds is pulled in and not refused, so 0 becomes
        // 1.
        t.answer = std::clamp(answer.toInt(), 1, lesson::MaxOptionCount);
        const QJsonValue shuffle = o.value(QStringLiteral("shuffleOptions"));
        // Null, or a key that is absent, leaves the task without a setting of its own.
        if (shuffle.isBool())
            t.shuffleOptions = shuffle.toBool();
        c.draft.tasks.push_back(std::move(t));
    }
    return c;
}

// copy.file must be the lesson's absolute path, or empty for a new lesson: keptDraftCopy compares
// it with exactly that and ignores the copy otherwise.
bool keepDraftCopy(const DraftCopy& copy)
{
    const QString path = draftCopyPath(copy.file);
    // The drafts folder may not exist before the first copy is kept; mkpath also succeeds where it
    // is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return saveFile(path, encodeDraftCopy(copy)).ok;
}

// A file that is absent, unreadable, damaged or another lesson's gives nullopt in each case, so
// the caller cannot tell these apart.
std::optional<DraftCopy> keptDraftCopy(const QString& lessonPath)
{
    QFile f(draftCopyPath(lessonPath));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is asked for, so that a file that is too big fails the size
    // check in decodeDraftCopy. Reading just the limit would cut it and pass the piece on to the
    // parser.
    std::optional<DraftCopy> c = decodeDraftCopy(f.read(MaxCopyBytes + 1));
    // Another lesson's copy under the same name would be a collision of the hash: not this lesson's.
    if (c && c->file != (lessonPath.isEmpty() ? QString() : QFileInfo(lessonPath).absoluteFilePath()))
        return std::nullopt;
    return c;
}

// The result is ignored: where no copy was kept there is nothing to remove, and that is no error.
void dropDraftCopy(const QString& lessonPath) { QFile::remove(draftCopyPath(lessonPath)); }

} // namespace fd::editor
