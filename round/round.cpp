/*
 * Turns a Round into the JSON of a results file and back, and boils one down to a hash. Writing
 * goes from the root object down through small converters for tasks and picks. Reading first
 * settles size, emptiness, JSON syntax and format number, and then pulls fields through one Fields
 * object shared by the nested readers. The first mistake sticks there and makes later reads return
 * defaults, so the readers run straight on and fromJson decides once, near its end, between a
 * Round and the reason for refusing. A new field has to go into the writer, the reader and the
 * hash alike.
 */
#include "round.h"

#include "generate.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <optional>
#include <type_traits>

namespace fd::round {
namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

QJsonObject toObject(const Pick& pick)
{
    QJsonObject out{{"shown", pick.shown}, {"option", pick.option}, {"mistake", text(pick.mistake)}};
    if (pick.hint)
        out.insert(QLatin1String("hint"), true);
    return out;
}

QJsonObject toObject(const TaskRecord& task)
{
    QJsonArray picks;
    for (const Pick& pick : task.picks)
        picks.append(toObject(pick));
    return {{"number", task.number}, {"question", text(task.question)}, {"kind", text(task.kind)}, {"picks", picks},
            {"solved", task.solved}, {"first_try", task.firstTry},      {"seconds", task.seconds}};
}

// Reads fields out of JSON objects; the first thing amiss is kept, in words,
// and every later read just gives a default.
class Fields {
public:
    const std::optional<std::string>& mistake() const { return mistake_; }

    QJsonObject object(const QJsonObject& in, const char* key, const std::string& where)
    {
        // With a mistake kept, toObject gives an empty object, so reading on inside it is
        // harmless. Where "lesson" is absent, "нет поля lesson" stays the answer and the missing
        // "lesson.topic" is not reported over it.
        return typed(in, key, where, &QJsonValue::isObject, "не объект").toObject();
    }
    QJsonArray array(const QJsonObject& in, const char* key, const std::string& where)
    {
        return typed(in, key, where, &QJsonValue::isArray, "не список").toArray();
    }
    std::string string(const QJsonObject& in, const char* key, const std::string& where)
    {
        return typed(in, key, where, &QJsonValue::isString, "не строка").toString().toStdString();
    }
    // A field a later version added: false where the file has none.
    bool optionalBoolean(const QJsonObject& in, const char* key, const std::string& where)
    {
        // Absence is no mistake here, but a field that is present and not a boolean still is one.
        return !mistake_ && in.contains(QLatin1String(key)) && boolean(in, key, where);
    }
    bool boolean(const QJsonObject& in, const char* key, const std::string& where)
    {
        return typed(in, key, where, &QJsonValue::isBool, "не true и не false").toBool();
    }
    double number(const QJsonObject& in, const char* key, const std::string& where)
    {
        const QJsonValue v = field(in, key, where);
        // The second test of mistake_ below also catches a failure made right here, so a refused
        // value such as -1 comes back as 0 and not as itself.
        if (!mistake_ && (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < 0))
            fail("поле " + where + key + " — не число от нуля");
        return mistake_ ? 0 : v.toDouble();
    }
    int integer(const QJsonObject& in, const char* key, const std::string& where, int low, int high)
    {
        const double d = number(in, key, where);
        // The range is tested on the double, before the cast: 1e12 is refused here, where
        // converting it to int would be undefined. A pick's shown of 2.5 fails the floor test and
        // 5 the upper bound of 4.
        if (!mistake_ && (d != std::floor(d) || d < low || d > high))
            fail("поле " + where + key + " — не целое от " + std::to_string(low) + " до " + std::to_string(high));
        return mistake_ ? 0 : int(d);
    }
    void fail(std::string why)
    {
        // The earliest mistake wins, so the order in which fields are read decides what the reader
        // of the message sees.
        if (!mistake_)
            mistake_ = std::move(why);
    }

private:
    // The field; where it is not of the kind `is` asks for, the mistake `notIt` kept.
    QJsonValue typed(const QJsonObject& in, const char* key, const std::string& where, bool (QJsonValue::*is)() const,
                     const char* notIt)
    {
        const QJsonValue v = field(in, key, where);
        // A field that is not there has already been reported by field(), and the test of mistake_
        // keeps it from being called the wrong type as well. A JSON null counts as there, and is
        // refused here as the wrong type.
        if (!mistake_ && !(v.*is)())
            fail("поле " + where + key + " — " + notIt);
        return v;
    }
    QJsonValue field(const QJsonObject& in, const char* key, const std::string& where)
    {
        if (mistake_)
            return {};
        const auto it = in.constFind(QLatin1String(key));
        if (it == in.constEnd()) {
            fail("нет поля " + where + key);
            return {};
        }
        return *it;
    }

    std::optional<std::string> mistake_;
};

// Room for a long lesson and a pupil who clicks every option many times over,
// without letting a forged file make the reader build millions of records.
constexpr int MaxTasks = 10000;
constexpr int MaxPicks = 10000;

// An id is a short word; a forged file does not get a long one kept.
constexpr std::size_t MaxIdLength = 64;

// where is the path put before a key in messages, with its closing dot, as in
// "tasks[2].picks[3].". format is the file's own number, needed because the mistake field changed
// its meaning between formats.
Pick readPick(Fields& f, const QJsonObject& in, const std::string& where, int format)
{
    Pick pick;
    pick.shown = f.integer(in, "shown", where, 1, 4);
    pick.option = f.integer(in, "option", where, 1, 4);
    pick.mistake = f.string(in, "mistake", where);
    pick.hint = f.optionalBoolean(in, "hint", where);
    // Format 1 wrote the sentence: its key, so that a class's old and new rounds count together.
    if (format == 1)
        if (const generate::mistake::Row* row = generate::mistake::byName(pick.mistake))
            pick.mistake = std::string(row->key);
    return pick;
}

TaskRecord readTask(Fields& f, const QJsonObject& in, const std::string& where, int format)
{
    TaskRecord task;
    task.number = f.integer(in, "number", where, 1, MaxTasks);
    task.question = f.string(in, "question", where);
    task.kind = f.string(in, "kind", where);
    const QJsonArray picks = f.array(in, "picks", where);
    // Failing is enough to skip an overlong list: the loop below runs only while no mistake is
    // kept.
    if (picks.size() > MaxPicks)
        f.fail("в поле " + where + "picks больше " + std::to_string(MaxPicks) + " ответов");
    for (qsizetype i = 0; i < picks.size() && !f.mistake(); ++i) {
        // Places are counted from 1 in messages. The text about a pick that is no object drops the
        // last dot, so "tasks[2].picks[3]." is named as "tasks[2].picks[3]".
        const std::string at = where + "picks[" + std::to_string(i + 1) + "].";
        if (!picks[i].isObject())
            f.fail("поле " + at.substr(0, at.size() - 1) + " — не объект");
        // Reached after the failure above too; the pick is then all defaults, the loop ends, and
        // fromJson throws the whole round away.
        task.picks.push_back(readPick(f, picks[i].toObject(), at, format));
    }
    task.solved = f.boolean(in, "solved", where);
    task.firstTry = f.boolean(in, "first_try", where);
    task.seconds = f.number(in, "seconds", where);
    return task;
}

} // namespace

QByteArray toJson(const Round& round)
{
    QJsonArray tasks;
    for (const TaskRecord& task : round.tasks)
        tasks.append(toObject(task));
    // QJsonObject keeps its keys sorted, so the order of this list is not the order in the file.
    const QJsonObject root{
        {"format", FormatVersion},
        {"id", text(round.id)},
        {"program", text(round.program)},
        {"lesson",
         QJsonObject{{"topic", text(round.topic)}, {"id", text(round.lessonId)}, {"tasks", round.lessonTasks}}},
        {"pupil", QJsonObject{{"name", text(round.pupil)}, {"class", text(round.schoolClass)}}},
        {"computer", text(round.computer)},
        {"started", text(round.started)},
        {"ended", text(round.ended)},
        {"finished", round.finished},
        {"tasks", tasks},
        {"totals", QJsonObject{{"right", round.right}, {"wrong", round.wrong}, {"seconds", round.seconds}}},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray digest(const Round& round)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each text with its length before it, so that no two rounds run together into one stream.
    const auto add = [&hash](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        // Without the length, "ab" then "c" would feed the same bytes as "a" then "bc". The length
        // is widened to quint64 so that its own size is fixed.
        if constexpr (std::is_same_v<T, std::string>) {
            const quint64 size = value.size();
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
            hash.addData(QByteArrayView(value.data(), qsizetype(value.size())));
        } else {
            // Raw bytes in the machine's own order, which suits numbers and booleans. A struct
            // passed here could bring in padding bytes, and two equal values might then hash
            // differently.
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
        }
    };
    for (const auto* text : {&round.id, &round.program, &round.topic, &round.lessonId, &round.pupil, &round.schoolClass,
                             &round.computer, &round.started, &round.ended})
        add(*text);
    add(round.format);
    add(round.lessonTasks);
    add(round.finished);
    add(round.right);
    add(round.wrong);
    add(round.seconds);
    // The number of tasks, and below of picks, goes in before the items, so a pick cannot be taken
    // for the start of the next task.
    add(quint64(round.tasks.size()));
    for (const TaskRecord& task : round.tasks) {
        add(task.number);
        add(task.question);
        add(task.kind);
        add(task.solved);
        add(task.firstTry);
        add(task.seconds);
        add(quint64(task.picks.size()));
        for (const Pick& pick : task.picks) {
            add(pick.shown);
            add(pick.option);
            add(pick.mistake);
            add(pick.hint);
        }
    }
    return hash.result();
}

std::variant<Round, std::string> fromJson(const QByteArray& bytes)
{
    // Tested before parsing, so a huge file costs no parse. Exactly 1048576 bytes still pass.
    if (bytes.size() > MaxFileBytes)
        return std::string("файл больше 1 МБ");
    if (bytes.trimmed().isEmpty())
        return std::string("файл пустой");
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // An error where the text ends: the bytes stop before the JSON does.
        qsizetype end = bytes.size();
        // Trailing blanks are left out, or a file broken off before a final newline would seem to
        // go on past the error. With 100 bytes left, an error at offset 99 or later means a file
        // cut short, and one at 40 means no JSON. Garbage after a complete document is never a
        // cut.
        while (end > 0 && QByteArrayView(" \t\r\n").contains(bytes[end - 1]))
            --end;
        const bool cut = error.error != QJsonParseError::GarbageAtEnd && error.offset >= end - 1;
        return std::string(cut ? "файл оборван" : "не JSON");
    }
    if (!doc.isObject())
        return std::string("не JSON-объект результата");
    const QJsonObject root = doc.object();

    Fields f;
    Round round;
    // The format is judged before any other field, so a file from a newer program is called newer
    // and not blamed for fields it has renamed or dropped.
    const QJsonValue format = root.value(QLatin1String("format"));
    if (format.isUndefined())
        return std::string("нет поля format");
    if (!format.isDouble() || format.toDouble() != std::floor(format.toDouble()) || format.toDouble() < 1)
        return std::string("поле format — не номер формата");
    // The cap keeps the conversion to qint64 in range: a format of 1e300 is reported as
    // 1000000000000000.
    if (format.toDouble() > FormatVersion)
        return "формат " + std::to_string(qint64(std::min(format.toDouble(), 1e15))) + " новее этой программы";
    round.format = format.toInt();
    // A format 1 file is not asked for an id, and round.id stays empty.
    if (round.format >= 2) {
        round.id = f.string(root, "id", "");
        if (!f.mistake() && round.id.size() > MaxIdLength)
            f.fail("поле id длиннее " + std::to_string(MaxIdLength) + " знаков");
    }
    round.program = f.string(root, "program", "");
    const QJsonObject lesson = f.object(root, "lesson", "");
    round.topic = f.string(lesson, "topic", "lesson.");
    round.lessonId = f.string(lesson, "id", "lesson.");
    round.lessonTasks = f.integer(lesson, "tasks", "lesson.", 0, MaxTasks);
    const QJsonObject pupil = f.object(root, "pupil", "");
    round.pupil = f.string(pupil, "name", "pupil.");
    round.schoolClass = f.string(pupil, "class", "pupil.");
    round.computer = f.string(root, "computer", "");
    round.started = f.string(root, "started", "");
    round.ended = f.string(root, "ended", "");
    round.finished = f.boolean(root, "finished", "");
    const QJsonArray tasks = f.array(root, "tasks", "");
    if (tasks.size() > MaxTasks)
        f.fail("в поле tasks больше " + std::to_string(MaxTasks) + " заданий");
    for (qsizetype i = 0; i < tasks.size() && !f.mistake(); ++i) {
        const std::string at = "tasks[" + std::to_string(i + 1) + "].";
        if (!tasks[i].isObject())
            f.fail("поле tasks[" + std::to_string(i + 1) + "] — не объект");
        round.tasks.push_back(readTask(f, tasks[i].toObject(), at, round.format));
    }
    const QJsonObject totals = f.object(root, "totals", "");
    round.right = f.integer(totals, "right", "totals.", 0, 1000000);
    round.wrong = f.integer(totals, "wrong", "totals.", 0, 1000000);
    round.seconds = f.number(totals, "seconds", "totals.");
    // The reads above have all reported here. This must come before the test for an empty pupil,
    // since a mistake met earlier leaves the name at its empty default and would be misreported as
    // an empty field.
    if (f.mistake())
        return *f.mistake();
    if (round.pupil.empty())
        return std::string("поле pupil.name пустое");
    return round;
}

} // namespace fd::round
