#include "round.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fd::round {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QJsonValue& v) { return v.toString().toStdString(); }

} // namespace

QByteArray toJson(const Round& r)
{
    QJsonArray tasks;
    for (const TaskRecord& t : r.tasks) {
        QJsonArray picks;
        for (const Pick& p : t.picks)
            picks.append(QJsonObject{{"shown", p.shown}, {"option", p.option}, {"mistake", q(p.mistake)}});
        tasks.append(QJsonObject{{"number", t.number},
                                 {"question", q(t.question)},
                                 {"kind", q(t.kind)},
                                 {"picks", picks},
                                 {"solved", t.solved},
                                 {"first_try", t.firstTry},
                                 {"seconds", t.seconds}});
    }
    const QJsonObject o{{"format", r.format},
                        {"program", q(r.program)},
                        {"lesson", QJsonObject{{"topic", q(r.topic)}, {"id", q(r.lessonId)}, {"tasks", r.lessonTasks}}},
                        {"pupil", QJsonObject{{"name", q(r.pupil)}, {"class", q(r.schoolClass)}}},
                        {"computer", q(r.computer)},
                        {"started", q(r.started)},
                        {"ended", q(r.ended)},
                        {"finished", r.finished},
                        {"tasks", tasks},
                        {"totals", QJsonObject{{"right", r.right}, {"wrong", r.wrong}, {"seconds", r.seconds}}}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::variant<Round, std::string> fromJson(const QByteArray& bytes)
{
    if (bytes.size() > MaxFileBytes)
        return std::string("файл больше 1 МБ");
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (error.error == QJsonParseError::UnterminatedObject || error.error == QJsonParseError::UnterminatedArray ||
            error.error == QJsonParseError::UnterminatedString || error.error == QJsonParseError::IllegalValue)
            return std::string("файл оборван");
        return std::string("не JSON");
    }
    if (!doc.isObject())
        return std::string("не JSON-объект");
    const QJsonObject o = doc.object();
    if (!o.value("format").isDouble())
        return std::string("нет поля format");
    Round r;
    r.format = o.value("format").toInt();
    if (r.format > FormatVersion)
        return "формат " + std::to_string(r.format) + " новее этой программы";
    if (!o.value("pupil").isObject())
        return std::string("нет поля pupil");
    const QJsonObject lesson = o.value("lesson").toObject();
    const QJsonObject pupil = o.value("pupil").toObject();
    const QJsonObject totals = o.value("totals").toObject();
    r.program = s(o.value("program"));
    r.topic = s(lesson.value("topic"));
    r.lessonId = s(lesson.value("id"));
    r.lessonTasks = lesson.value("tasks").toInt();
    r.pupil = s(pupil.value("name"));
    r.schoolClass = s(pupil.value("class"));
    r.computer = s(o.value("computer"));
    r.started = s(o.value("started"));
    r.ended = s(o.value("ended"));
    r.finished = o.value("finished").toBool();
    r.right = totals.value("right").toInt();
    r.wrong = totals.value("wrong").toInt();
    r.seconds = totals.value("seconds").toDouble();
    for (const QJsonValue& tv : o.value("tasks").toArray()) {
        const QJsonObject t = tv.toObject();
        TaskRecord task;
        task.number = t.value("number").toInt();
        task.question = s(t.value("question"));
        task.kind = s(t.value("kind"));
        task.solved = t.value("solved").toBool();
        task.firstTry = t.value("first_try").toBool();
        task.seconds = t.value("seconds").toDouble();
        for (const QJsonValue& pv : t.value("picks").toArray()) {
            const QJsonObject p = pv.toObject();
            task.picks.push_back({p.value("shown").toInt(), p.value("option").toInt(), s(p.value("mistake"))});
        }
        r.tasks.push_back(std::move(task));
    }
    return r;
}

} // namespace fd::round
