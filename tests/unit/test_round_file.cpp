// The round's record as a file: every field written and read back, bytes that
// are not a round refused with the reason a teacher can act on, the mistakes'
// keys fixed for good, and files of format 1 read as their keys.
#include "generate.h"
#include "round.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <variant>

namespace {

using fd::round::Pick;
using fd::round::Round;
using fd::round::TaskRecord;

// Several tests below search this round's JSON for exact pieces such as "shown": 2 and "hint":
// true, which occur in it once. Giving another pick the same value would make one replacement
// change two places, and the refusal expected for tasks[1].picks[1] or tasks[2].picks[1] might no
// longer be the one that comes back.
Round sample()
{
    Round r;
    r.id = "1a2b3c4d";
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
    // The numbers run 3, 1, 2, so a reader that numbered the tasks by their place would be caught.
    // In the pick {2, 1, ""} the button shown is 2 and the lesson's option is 1: they differ so
    // that swapping the two fields fails the comparison.
    r.tasks = {TaskRecord{3, "Какой является дробь {12/7}?", "", {{2, 1, ""}, {1, 2, ""}}, true, false, 12.4},
               TaskRecord{1,
                          "{7/5} в виде смешанного числа",
                          "to_mixed",
                          {{4, 4, "remainder_over_numerator", true}, {3, 1, ""}},
                          true,
                          false,
                          3.5},
               TaskRecord{2, "…", "", {{1, 1, ""}}, true, true, 0.8}};
    // The totals are carried as given, not recounted: the picks above hold two wrong answers and
    // three solved tasks, while 3 and 10 are written here and must come back as 3 and 10.
    r.right = 10;
    r.wrong = 3;
    r.seconds = 398.0;
    return r;
}

TEST(RoundFile, EveryFieldIsReadBackAsWritten)
{
    // Both kinds of round go through the same writing and reading. The one broken off ends in a
    // task with a wrong pick, no solution and no first try, so false is carried in those fields as
    // well as true.
    for (const bool finished : {true, false}) {
        Round r = sample();
        r.finished = finished;
        if (!finished)
            r.tasks.back() = TaskRecord{2, "…", "", {{3, 2, ""}}, false, false, 41.25};
        const auto back = fd::round::fromJson(fd::round::toJson(r));
        // The reason streamed here is evaluated only when the check fails. With a round in the
        // variant, std::get for the string would throw.
        ASSERT_TRUE(std::holds_alternative<Round>(back)) << std::get<std::string>(back);
        // Compared with ==, the seconds included. 12.4 has no exact binary form, so the writer
        // must put out enough digits for the very same double to come back.
        EXPECT_EQ(std::get<Round>(back), r);
    }
}

TEST(RoundFile, KeysAreTheAgreedOnes)
{
    // The keys are searched for in the text itself, not in parsed JSON, so the single space after
    // the colon is pinned along with the names. The helpers further down that edit the bytes rely
    // on that spacing too.
    const QByteArray json = fd::round::toJson(sample());
    for (const char* key : {"\"format\": 2", "\"id\": \"1a2b3c4d\"",
                            "\"program\"",   "\"lesson\"",
                            "\"topic\"",     "\"pupil\"",
                            "\"name\"",      "\"class\"",
                            "\"computer\"",  "\"started\"",
                            "\"ended\"",     "\"finished\"",
                            "\"tasks\"",     "\"number\"",
                            "\"question\"",  "\"kind\"",
                            "\"picks\"",     "\"shown\"",
                            "\"option\"",    "\"mistake\"",
                            "\"solved\"",    "\"first_try\"",
                            "\"seconds\"",   "\"totals\"",
                            "\"right\"",     "\"wrong\"",
                            "\"hint\": true"})
        EXPECT_TRUE(json.contains(key)) << key;
    // "hint" only where one was shown: a file without hints is as it always was.
    EXPECT_EQ(json.count("\"hint\""), 1);
    // UTF-8 as it is, not escaped: a teacher may open the file in a text editor.
    EXPECT_TRUE(json.contains("Иванов Пётр"));
}

// Rounds alike in every field are one round whatever the file's layout; a
// round that differs in any field is another (the teacher's window would
// otherwise take it for a copy and leave it out).
TEST(RoundFile, TheDigestTellsEveryFieldAndNoLayout)
{
    const QByteArray whole = fd::round::digest(sample());
    QByteArray laidOut = fd::round::toJson(sample());
    // Changes line ends and indents without touching a value: none of the sample's texts holds a
    // line break or four spaces in a row. If one did, the digest would rightly differ and the
    // check below would fail.
    laidOut.replace("\n", "\r\n").replace("    ", "\t");
    const auto back = fd::round::fromJson(laidOut);
    ASSERT_TRUE(std::holds_alternative<Round>(back));
    // The digest is taken from the round that was read, so it can depend on the fields but not on
    // the bytes they came from.
    EXPECT_EQ(fd::round::digest(std::get<Round>(back)), whole);

    // One row for each thing that can differ, with small steps where a coarse hash would miss
    // them: a tenth of a second, ё against е, one space after a question. The lambdas capture
    // nothing and so convert to plain function pointers. A field added to the round needs a row
    // here, or nothing shows that the digest covers it.
    const std::vector<std::pair<const char*, void (*)(Round&)>> changes{
        {"id", [](Round& r) { r.id = "1a2b3c4e"; }},
        {"program", [](Round& r) { r.program = "0.2.0"; }},
        {"topic", [](Round& r) { r.topic += "!"; }},
        {"lesson id", [](Round& r) { r.lessonId.back() = 'b'; }},
        {"lesson tasks", [](Round& r) { ++r.lessonTasks; }},
        {"pupil", [](Round& r) { r.pupil = "Иванов Петр"; }},
        {"class", [](Round& r) { r.schoolClass = "5 В"; }},
        {"computer", [](Round& r) { r.computer = "PC-13"; }},
        {"started", [](Round& r) { r.started = "2027-01-03T10:15:03+03:00"; }},
        {"ended", [](Round& r) { r.ended = "2027-01-03T10:21:41+03:00"; }},
        {"finished", [](Round& r) { r.finished = false; }},
        {"right", [](Round& r) { --r.right; }},
        {"wrong", [](Round& r) { ++r.wrong; }},
        {"seconds", [](Round& r) { r.seconds += 0.1; }},
        {"a task fewer", [](Round& r) { r.tasks.pop_back(); }},
        {"task number", [](Round& r) { r.tasks[0].number = 4; }},
        {"question", [](Round& r) { r.tasks[0].question += " "; }},
        {"kind", [](Round& r) { r.tasks[1].kind = "to_improper"; }},
        {"solved", [](Round& r) { r.tasks[2].solved = false; }},
        {"first try", [](Round& r) { r.tasks[2].firstTry = false; }},
        {"task seconds", [](Round& r) { r.tasks[0].seconds = 12.5; }},
        {"a pick more",
         [](Round& r) {
             r.tasks[2].picks.push_back({2, 2, ""});
         }},
        {"shown", [](Round& r) { r.tasks[0].picks[0].shown = 3; }},
        {"option", [](Round& r) { r.tasks[0].picks[0].option = 3; }},
        {"mistake", [](Round& r) { r.tasks[1].picks[0].mistake = "slip"; }},
        {"hint", [](Round& r) { r.tasks[1].picks[0].hint = false; }},
        // The texts' lengths are hashed: a letter moved from one to the next is another round.
        {"texts run together",
         [](Round& r) {
             // The "s" of "sha256:" goes to the end of the topic. Topic and lesson id joined
             // together give the same bytes before and after, so a hash of the bare texts one
             // after another could not tell the two rounds apart.
             r.topic += r.lessonId.substr(0, 1);
             r.lessonId.erase(0, 1);
         }},
    };
    // Each change is made to a fresh sample, so a digest that differs is owed to that one field
    // and not to an earlier row.
    for (const auto& [field, change] : changes) {
        Round r = sample();
        change(r);
        EXPECT_NE(fd::round::digest(r), whole) << field;
    }
}

// A pick's "hint" is optional: a file written before it had none reads as no
// hint shown, and a field a later version adds is skipped, as this reader's
// "hint" is by an older one.
TEST(RoundFile, OptionalAndUnknownFieldsAreSkipped)
{
    // Qt's JSON objects and arrays are values: each step down takes a copy. An edit reaches the
    // file only because pick, picks, task and tasks are put back one by one, from the innermost
    // outwards.
    QJsonObject root = QJsonDocument::fromJson(fd::round::toJson(sample())).object();
    QJsonArray tasks = root[QLatin1String("tasks")].toArray();
    QJsonObject task = tasks[1].toObject();
    QJsonArray picks = task[QLatin1String("picks")].toArray();
    QJsonObject pick = picks[0].toObject();
    pick.remove(QLatin1String("hint"));
    // The unknown field is tried at three depths and with three types: an object in a pick, a
    // number in a task, an array at the root. The reader must pass over it whatever it holds.
    pick.insert(QLatin1String("later"), QJsonObject{{"any", 1}});
    picks[0] = pick;
    task[QLatin1String("picks")] = picks;
    task.insert(QLatin1String("later"), 1);
    tasks[1] = task;
    root[QLatin1String("tasks")] = tasks;
    root.insert(QLatin1String("later"), QJsonArray{1, 2});
    const auto back = fd::round::fromJson(QJsonDocument(root).toJson());
    ASSERT_TRUE(std::holds_alternative<Round>(back)) << std::get<std::string>(back);
    // Nothing but the removed hint may differ. The rest of the task and the pick around the
    // unknown fields must still be read in full.
    Round want = sample();
    want.tasks[1].picks[0].hint = false;
    EXPECT_EQ(std::get<Round>(back), want);
}

// name becomes the end of the test's name, so it has to be unique and made of letters and digits.
// reason is the whole text expected, not a part of it.
struct Refused {
    const char* name;
    QByteArray bytes;
    std::string reason;
};

class RefusedFile : public testing::TestWithParam<Refused> {};

TEST_P(RefusedFile, SaysWhy)
{
    const auto got = fd::round::fromJson(GetParam().bytes);
    // fromJson gives either a round or the reason as a string. The kind is checked first, because
    // std::get on a round would throw instead of reporting a failed test.
    ASSERT_TRUE(std::holds_alternative<std::string>(got));
    EXPECT_EQ(std::get<std::string>(got), GetParam().reason);
}

// The key has to be in the file. indexOf would give -1 for a missing one, and the replacement
// would then fall on the file's first bytes. The x's are as many as the letters replaced, so
// nothing after them moves.
QByteArray without(const char* key)
{
    QByteArray json = fd::round::toJson(sample());
    const qsizetype at = json.indexOf(QByteArray("\"") + key + "\":");
    // The key renamed: the same file with that field missing.
    json.replace(at + 1, qsizetype(qstrlen(key)), QByteArray(qstrlen(key), 'x'));
    return json;
}

// Replaces each place where the text is found, so the text must pick out one field. If it is not
// found, the file stays a good round and the test fails at its first check, rather than passing
// without having tried anything.
QByteArray replaced(const QByteArray& from, const QByteArray& to)
{
    return fd::round::toJson(sample()).replace(from, to);
}

// Some rows fix the order of the reader's checks. TooBig is all spaces, which alone would be an
// empty file, so the size comes first. The reasons count tasks and picks from 1: "shown": 2 stands
// in the first task's first pick and is named tasks[1].picks[1]. Binary gives its length, 4,
// because a QByteArray made from a bare literal would end at the leading zero byte.
INSTANTIATE_TEST_SUITE_P(
    Bytes, RefusedFile,
    testing::Values(Refused{"Empty", "", "файл пустой"}, Refused{"Spaces", " \n", "файл пустой"},
                    Refused{"Text", "Иванов 5 ошибок", "не JSON"},
                    Refused{"CutShort", fd::round::toJson(sample()).left(200), "файл оборван"},
                    Refused{"CutAtEnd", fd::round::toJson(sample()).chopped(3), "файл оборван"},
                    Refused{"Array", "[1, 2]", "не JSON-объект результата"},
                    Refused{"NewerFormat", replaced("\"format\": 2", "\"format\": 3"), "формат 3 новее этой программы"},
                    Refused{"NoFormat", without("format"), "нет поля format"},
                    Refused{"NoId", without("id"), "нет поля id"},
                    Refused{"LongId", replaced("1a2b3c4d", QByteArray(65, 'a')), "поле id длиннее 64 знаков"},
                    Refused{"NoPupil", without("pupil"), "нет поля pupil"},
                    Refused{"NoClass", without("class"), "нет поля pupil.class"},
                    Refused{"NameNotString", replaced("\"Иванов Пётр\"", "5"), "поле pupil.name — не строка"},
                    Refused{"EmptyName", replaced("\"Иванов Пётр\"", "\"\""), "поле pupil.name пустое"},
                    Refused{"ButtonFive", replaced("\"shown\": 2", "\"shown\": 5"),
                            "поле tasks[1].picks[1].shown — не целое от 1 до 4"},
                    Refused{"HintNotYesOrNo", replaced("\"hint\": true", "\"hint\": 1"),
                            "поле tasks[2].picks[1].hint — не true и не false"},
                    Refused{"NegativeTime", replaced("\"seconds\": 398", "\"seconds\": -1"),
                            "поле totals.seconds — не число от нуля"},
                    Refused{"TooBig", QByteArray(fd::round::MaxFileBytes + 1, ' '), "файл больше 1 МБ"},
                    Refused{"Binary", QByteArray("\x00\xff\xfe{", 4), "не JSON"}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

// Every mistake's key as round files hold it, with the name the teacher reads.
// A key is never renamed: the files a class has already written count by it.
// A name may be worded better (change it here too); a new mistake is a new row.
TEST(MistakeKeys, AreFixedForGood)
{
    // Written out by hand instead of taken from the table, since a list drawn from the table would
    // follow a renamed key and notice nothing.
    const std::vector<std::pair<std::string_view, std::string_view>> pinned{
        {"proper_improper_confused", "спутали правильную и неправильную дробь"},
        {"equal_parts_taken_as_proper", "сочли дробь с равными числителем и знаменателем правильной"},
        {"compared_numerators_only", "сравнили только числители"},
        {"compared_denominators_only", "сравнили только знаменатели"},
        {"no_common_denominator", "не привели дроби к общему знаменателю"},
        {"signs_swapped", "перепутали знаки «больше» и «меньше»"},
        {"taken_as_equal", "сочли дроби равными"},
        {"whole_and_remainder_swapped", "поменяли местами целую часть и остаток"},
        {"remainder_over_numerator", "остаток записали над числителем, а не над знаменателем"},
        {"whole_off_by_one", "ошиблись в целой части на единицу"},
        {"remainder_off_by_one", "ошиблись в остатке на единицу"},
        {"added_whole_to_numerator", "сложили целую часть с числителем"},
        {"multiplied_whole_by_numerator", "умножили целую часть на числитель"},
        {"whole_as_denominator", "в знаменатель записали целую часть"},
        {"numerator_not_added", "не прибавили числитель"},
        {"reduced_half_way", "сократили не до конца"},
        {"divided_by_different_numbers", "разделили числитель и знаменатель на разные числа"},
        {"divided_numerator_only", "разделили только числитель"},
        {"divided_denominator_only", "разделили только знаменатель"},
        {"added_denominators", "сложили знаменатели"},
        {"multiplied_numerators", "перемножили числители"},
        {"multiplied_denominators", "перемножили знаменатели"},
        {"added_instead_of_subtracting", "сложили вместо вычитания"},
        {"found_one_part_only", "нашли только одну долю"},
        {"divided_by_numerator", "разделили на числитель, умножили на знаменатель"},
        {"not_divided_by_denominator", "умножили на числитель, не разделив на знаменатель"},
        {"found_the_rest", "нашли оставшуюся часть"},
        {"slip", "ошиблись в вычислениях"},
    };
    namespace mistake = fd::generate::mistake;
    for (const auto& [key, name] : pinned) {
        // byKey gives a null pointer for a key no row has. ASSERT stops the test there, before the
        // name is read through it.
        const mistake::Row* row = mistake::byKey(key);
        ASSERT_NE(row, nullptr) << "the key " << key << " is gone: old round files no longer count by it";
        EXPECT_EQ(row->name, name) << key;
    }
    // The loop finds the pinned keys in the table but not rows beyond them. As the pinned keys are
    // all different, equal sizes mean there is no other row.
    EXPECT_EQ(mistake::All.size(), pinned.size()) << "a new row's key is pinned here too";
}

struct ReadMistake {
    const char* name;
    int format;
    std::string written, read;
};

class MistakeField : public testing::TestWithParam<ReadMistake> {};

// Format 1 wrote the sentence, which comes back as its key; format 2 holds the
// key. Whatever no row has is kept as written, to be shown as it is.
TEST_P(MistakeField, IsReadAsItsKey)
{
    Round r = sample();
    // toJson writes the field as it stands, with no look at the table, so a sentence can be put
    // where a key belongs.
    r.tasks[1].picks[0].mistake = GetParam().written;
    QByteArray json = fd::round::toJson(r);
    if (GetParam().format == 1)
        json.replace("\"format\": 2", "\"format\": 1").replace("\"id\": \"1a2b3c4d\",", "");
    const auto back = fd::round::fromJson(json);
    ASSERT_TRUE(std::holds_alternative<Round>(back)) << std::get<std::string>(back);
    const Round& got = std::get<Round>(back);
    // The round keeps the format it was read from and is not raised to 2. A file of format 1 has
    // no id, and that is no ground for refusal there, while format 2 without one is refused.
    EXPECT_EQ(got.format, GetParam().format);
    EXPECT_EQ(got.id, GetParam().format == 1 ? "" : "1a2b3c4d");
    EXPECT_EQ(got.tasks[1].picks[0].mistake, GetParam().read);
}

// The same sentence is tried in both formats: in format 1 it turns into added_denominators, in
// format 2 it stays a sentence, because only the older format is translated. An unknown sentence
// and a newer key both come through unchanged, so a round is not lost over a mistake this program
// does not know.
INSTANTIATE_TEST_SUITE_P(
    Files, MistakeField,
    testing::Values(ReadMistake{"Format1Sentence", 1, "сложили знаменатели", "added_denominators"},
                    ReadMistake{"Format1Quoted", 1, "перепутали знаки «больше» и «меньше»", "signs_swapped"},
                    ReadMistake{"Format1Unknown", 1, "перепутаны числитель и знаменатель",
                                "перепутаны числитель и знаменатель"},
                    ReadMistake{"Format1None", 1, "", ""},
                    ReadMistake{"Format2Key", 2, "added_denominators", "added_denominators"},
                    ReadMistake{"Format2NewerKey", 2, "halved_the_whole", "halved_the_whole"},
                    ReadMistake{"Format2SentenceIsNoKey", 2, "сложили знаменатели", "сложили знаменатели"}),
    [](const testing::TestParamInfo<ReadMistake>& info) { return std::string(info.param.name); });

} // namespace
