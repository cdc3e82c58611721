// The round's record as a file: every field written and read back, and bytes
// that are not a round refused with the reason a teacher can act on.
#include "round.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <string>
#include <variant>

namespace {

using fd::round::Pick;
using fd::round::Round;
using fd::round::TaskRecord;

Round sample()
{
    Round r;
    r.program = "0.1.0";
    r.topic = "Правильные и неправильные дроби";
    r.lessonId = "sha256:" + std::string(64, 'a');
    r.lessonTasks = 10;
    r.pupil = "Иванов Пётр";
    r.schoolClass = "5 Б";
    r.computer = "PC-12";
    r.started = "2027-01-03T10:15:02+03:00";
    r.ended = "2027-01-03T10:21:40+03:00";
    r.finished = true;
    r.tasks = {
        TaskRecord{3, "Какой является дробь {12/7}?", "", {{2, 1, ""}, {1, 2, ""}}, true, false, 12.4},
        TaskRecord{
            1, "{7/5} в виде смешанного числа", "to_mixed", {{4, 4, "whole_only"}, {3, 1, ""}}, true, false, 3.5},
        TaskRecord{2, "…", "", {{1, 1, ""}}, true, true, 0.8}};
    r.right = 10;
    r.wrong = 3;
    r.seconds = 398.0;
    return r;
}

TEST(RoundFile, EveryFieldIsReadBackAsWritten)
{
    for (const bool finished : {true, false}) {
        Round r = sample();
        r.finished = finished;
        if (!finished)
            r.tasks.back() = TaskRecord{2, "…", "", {{3, 2, ""}}, false, false, 41.25};
        const auto back = fd::round::fromJson(fd::round::toJson(r));
        ASSERT_TRUE(std::holds_alternative<Round>(back)) << std::get<std::string>(back);
        EXPECT_EQ(std::get<Round>(back), r);
    }
}

TEST(RoundFile, KeysAreTheAgreedOnes)
{
    const QByteArray json = fd::round::toJson(sample());
    for (const char* key :
         {"\"format\": 1", "\"program\"",  "\"lesson\"",  "\"topic\"", "\"id\"",       "\"pupil\"",   "\"name\"",
          "\"class\"",     "\"computer\"", "\"started\"", "\"ended\"", "\"finished\"", "\"tasks\"",   "\"number\"",
          "\"question\"",  "\"kind\"",     "\"picks\"",   "\"shown\"", "\"option\"",   "\"mistake\"", "\"solved\"",
          "\"first_try\"", "\"seconds\"",  "\"totals\"",  "\"right\"", "\"wrong\""})
        EXPECT_TRUE(json.contains(key)) << key;
    // UTF-8 as it is, not escaped: a teacher may open the file in a text editor.
    EXPECT_TRUE(json.contains("Иванов Пётр"));
}

struct Refused {
    const char* name;
    QByteArray bytes;
    std::string reason;
};

class RefusedFile : public testing::TestWithParam<Refused> {};

TEST_P(RefusedFile, SaysWhy)
{
    const auto got = fd::round::fromJson(GetParam().bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(got));
    EXPECT_EQ(std::get<std::string>(got), GetParam().reason);
}

QByteArray without(const char* key)
{
    QByteArray json = fd::round::toJson(sample());
    const qsizetype at = json.indexOf(QByteArray("\"") + key + "\":");
    // The key renamed: the same file with that field missing.
    json.replace(at + 1, qsizetype(qstrlen(key)), QByteArray(qstrlen(key), 'x'));
    return json;
}

QByteArray replaced(const QByteArray& from, const QByteArray& to)
{
    return fd::round::toJson(sample()).replace(from, to);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, RefusedFile,
    testing::Values(Refused{"Empty", "", "файл пустой"}, Refused{"Spaces", " \n", "файл пустой"},
                    Refused{"Text", "Иванов 5 ошибок", "не JSON"},
                    Refused{"CutShort", fd::round::toJson(sample()).left(200), "файл оборван"},
                    Refused{"CutAtEnd", fd::round::toJson(sample()).chopped(3), "файл оборван"},
                    Refused{"Array", "[1, 2]", "не JSON-объект результата"},
                    Refused{"NewerFormat", replaced("\"format\": 1", "\"format\": 2"), "формат 2 новее этой программы"},
                    Refused{"NoFormat", without("format"), "нет поля format"},
                    Refused{"NoPupil", without("pupil"), "нет поля pupil"},
                    Refused{"NoClass", without("class"), "нет поля pupil.class"},
                    Refused{"NameNotString", replaced("\"Иванов Пётр\"", "5"), "поле pupil.name — не строка"},
                    Refused{"EmptyName", replaced("\"Иванов Пётр\"", "\"\""), "поле pupil.name пустое"},
                    Refused{"ButtonFive", replaced("\"shown\": 2", "\"shown\": 5"),
                            "поле tasks[1].picks[1].shown — не целое от 1 до 4"},
                    Refused{"NegativeTime", replaced("\"seconds\": 398", "\"seconds\": -1"),
                            "поле totals.seconds — не число от нуля"},
                    Refused{"TooBig", QByteArray(fd::round::MaxFileBytes + 1, ' '), "файл больше 1 МБ"},
                    Refused{"Binary", QByteArray("\x00\xff\xfe{", 4), "не JSON"}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

} // namespace
