// Reading a lesson file: every mistake a teacher can make, each with its exact
// message and place (line, and column in characters); the file-level refusals;
// the built-in lesson exactly as the program has always had it; the example lessons.
#include "form_page.h"
#include "lesson.h"
#include "lesson_read.h"
#include "pages.h"
#include "topic_font.h"

#include <QFont>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fd::lesson {

// Stands in the namespace of Problem and outside the unnamed one, because GoogleTest finds a
// PrintTo by the namespace of its argument.
void PrintTo(const Problem& p, std::ostream* os) { *os << p.text(); }
// Prints the numbers as they are stored: tasks and options count from 0, and -1 means there is
// none.
void PrintTo(const Location& l, std::ostream* os)
{
    *os << "task " << l.task << ", key «" << l.key << "», option " << l.option << ", character " << l.character;
}

namespace {

using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

using fd::test::topicFont;

// As the program reads a file: the words, then the pages.
using fd::test::placesAndMessages;
using fd::test::readText;

const std::string OkTask = "[[task]]\nquestion = \"Да?\"\noptions = [\"да\", \"нет\"]\nanswer = 1\n";
// Option 1 is the right one, so the hint tables must leave their first entry blank unless they
// test that very refusal.
const std::string ThreeOptions = "[[task]]\nquestion = \"Да?\"\noptions = [\"да\", \"нет\", \"не знаю\"]\nanswer = 1\n";

// Repeats a whole string, which a Cyrillic letter needs: it is two bytes in UTF-8, and the fill
// constructor of std::string repeats a single char.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The message for quotes a word processor put in, naming the pair found.
std::string curly(const std::string& pair)
{
    // The pair is the only part that varies. It names the kind of quotes, and is shown whole even
    // where the file has just one half of it, as in ClosedCurly below.
    return "текст пишется в прямых кавычках \"…\", а здесь кавычки " + pair +
           ", какие ставит текстовый редактор: наберите \" (в русской раскладке Shift+2) или отключите в "
           "редакторе замену кавычек";
}

// One refused file, used by both tables below. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores and must be unique within its table.
struct BadFile {
    const char* name;
    std::string text;
    std::vector<std::string> problems; // "LINE:COLUMN: message", in the order of the file
};

// Columns count characters, so the Cyrillic before a fault shows they are not bytes.
const BadFile kBadFiles[] = {
    {"AnswerAsText",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = \"2\"\n",
     {"5:10: номер верного варианта (answer) — целое число без кавычек, например answer = 2"}},
    {"AnswerOutOfRange",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\", \"не знаю\"]\n"
     "answer = 4\n",
     {"5:10: верный вариант answer = 4, а вариантов всего 3"}},
    {"AnswerZero",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 0\n",
     {"5:10: номер верного варианта (answer) начинается с 1"}},
    {"BlankFile",
     "\n"
     "  \n",
     {"1:1: файл пустой: в нём нет ни темы, ни заданий"}},
    {"ColumnAfterEscape",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Дробь\\u00A0{12}?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"3:27: в вопросе: в дроби нет черты «/»: пишите, например, {12/7}"}},
    {"EmptyFile", "", {"1:1: файл пустой: в нём нет ни темы, ни заданий"}},
    {"EmptyQuestion",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"3:13: в вопросе: пусто: нечего напечатать"}},
    {"EmptyTopic",
     "topic = \" \"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"1:9: тема урока пустая"}},
    {"FiveOptions",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"1\", \"2\", \"3\", \"4\", \"5\"]\n"
     "answer = 1\n",
     {"4:11: вариантов ответа должно быть от 2 до 4, а здесь 5"}},
    {"LongTopic",
     "topic = \"Правильные и неправильные дроби, Правильные и неправильные дроби, Правильные и неправильные дроби, \"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"1:9: тема урока не помещается в строку над заданием: она длиннее на 658 пикс., сократите её"}},
    {"MissingAnswer",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n",
     {"2:1: в задании 1 не указан верный вариант: допишите answer = его номер"}},
    {"MissingOptions",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "answer = 1\n",
     {"2:1: в задании 1 нет вариантов ответа: допишите options = [\"…\", \"…\"]"}},
    {"MissingQuestion",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"2:1: в задании 1 нет вопроса: допишите question = \"…\""}},
    {"MissingTasks", "topic = \"Тема\"\n", {"1:1: в уроке нет ни одного задания: каждое начинается строкой [[task]]"}},
    {"MissingTopic",
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"1:1: нет темы урока: допишите в начало файла строку topic = \"…\""}},
    {"NoSlash",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Дробь {12}?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"3:22: в вопросе: в дроби нет черты «/»: пишите, например, {12/7}"}},
    {"OneOption",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\"]\n"
     "answer = 1\n",
     {"4:11: вариантов ответа должно быть от 2 до 4, а здесь 1"}},
    {"OptionNotText",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", 2]\n"
     "answer = 1\n",
     {"4:18: вариант 2 пишется в кавычках"}},
    {"ShuffleAsWord",
     "topic = \"Тема\"\n"
     "shuffle_tasks = \"да\"\n"
     "shufle_options = true\n" +
         OkTask,
     {"2:17: перемешивать задания (shuffle_tasks) — true или false, без кавычек: shuffle_tasks = true",
      "3:1: неизвестное поле «shufle_options»: может быть, «shuffle_options»?"}},
    {"ShuffleAsNumber",
     "topic = \"Тема\"\n"
     "shuffle_options = 1\n" +
         OkTask + "shuffle_options = 0\n",
     {"2:19: перемешивать варианты (shuffle_options) — true или false, без кавычек: shuffle_options = true",
      "7:19: перемешивать варианты (shuffle_options) — true или false, без кавычек: shuffle_options = true"}},
    {"SingleTaskTable",
     "topic = \"Тема\"\n"
     "[task]\n"
     "question = \"Да?\"\n",
     {"2:1: задания записываются под заголовком [[task]], в двойных квадратных скобках"}},
    {"SpokenCount",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n"
     "spoken_options = [\"да\"]\n",
     {"6:18: вариантов ответа 2, а как их читать (spoken_options) записано для 1"}},
    {"SpokenNotText",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n"
     "spoken_question = 1\n"
     "spoken_options = [\"да\", 2]\n",
     {"6:19: как читать вопрос (spoken_question) пишется в кавычках: spoken_question = \"…\"",
      "7:25: как читать вариант 2 пишется в кавычках"}},
    {"SyntaxBackslash",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Дробь {1\\2}\"\n",
     {"3:22: обратная косая черта «\\» в кавычках начинает особый знак; для дроби пишите «/», а саму «\\» — двумя: "
      "«\\\\»"}},
    {"SyntaxCyrillicKey",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "вопрос = \"Да?\"\n",
     {"3:1: здесь ожидается имя поля и знак «=», например question = \"…\"; имена полей пишутся латиницей"}},
    {"SyntaxCyrillicTableName",
     "topic = \"Тема\"\n"
     "[[задание]]\n",
     {"2:3: после «[» ожидается имя: задание начинается строкой [[task]]"}},
    {"SyntaxLoneBracket",
     "topic = \"Тема\"\n"
     "[\n",
     {"2:2: после «[» ожидается имя: задание начинается строкой [[task]]"}},
    {"SyntaxUnclosedTableHeader",
     "topic = \"Тема\"\n"
     "[[task]\n"
     "question = \"Да?\"\n",
     {"2:8: задание начинается строкой [[task]]: две квадратные скобки с каждой стороны"}},
    {"SyntaxDuplicateKey",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "question = \"Нет?\"\n",
     {"4:12: это поле или задание уже записано выше"}},
    {"SyntaxMissingComma",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\" \"нет\"]\n"
     "answer = 1\n",
     {"4:17: варианты в квадратных скобках разделяются запятыми: [\"да\", \"нет\"]"}},
    {"SyntaxMissingEquals",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question \"Да?\"\n",
     {"3:10: здесь ожидается имя поля и знак «=», например question = \"…\"; имена полей пишутся латиницей"}},
    {"SyntaxUnclosedQuote",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Какая дробь больше?\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"3:32: текст не закрыт кавычкой в конце строки"}},
    {"TooManyTasks",
     std::string("topic = \"Тема\"\n") + repeat(OkTask, 21),
     {"82:1: заданий больше 20: в уроке их может быть не больше 20, а здесь 21"}},
    {"TooTall",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Очень длинный вопрос про дроби {1/2} и {3/4}. Очень длинный вопрос про дроби {1/2} и {3/4}. Очень "
     "длинный вопрос про дроби {1/2} и {3/4}. Очень длинный вопрос про дроби {1/2} и {3/4}. Очень длинный вопрос про "
     "дроби {1/2} и {3/4}. Очень длинный вопрос про дроби {1/2} и {3/4}. Очень длинный вопрос про дроби {1/2} и {3/4}. "
     "Очень длинный вопрос про дроби {1/2} и {3/4}.\"\n"
     "options = [\"да\", \"нет\", \"может быть\", \"не знаю\"]\n"
     "answer = 1\n",
     {"3:12: задание 1 не помещается в окне: вместе с вариантами оно выше места для рисунка на 134 пикс., сократите "
      "вопрос или варианты"}},
    // Fits as written, the fractions in one row; shuffled, a fraction in each row makes both rows tall.
    {"TooTallShuffled",
     "topic = \"Тема\"\n"
     "shuffle_options = true\n"
     "[[task]]\n"
     "question = \"Какая дробь {1/2} "
     "и\\u00A0больше\\u00A0всех\\u00A0остальных\\u00A0дробей\\u00A0на\\u00A0свете\\u00A0вот\\u00A0так {1/2} "
     "и\\u00A0больше\\u00A0всех\\u00A0остальных\\u00A0дробей\\u00A0на\\u00A0свете\\u00A0вот\\u00A0так больше\"\n"
     "options = [\"{1/2} mmmmm\", \"{3/4} mmmmm\", \"x mmmmm\", \"y mmmmm\"]\n"
     "answer = 1\n",
     {"4:12: задание 1 с вариантами в другом порядке не помещается в окне: вместе с вариантами оно выше места для "
      "рисунка на 14 пикс., сократите вопрос или варианты"}},
    {"TooWideWord",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = "
     "\"Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Оче"
     "нь\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u00A0Очень\\u"
     "00A0Очень\\u00A0длинно?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"3:12: задание 1: слово или вариант шире страницы на 1041 пикс., разбейте его пробелом или сократите"}},
    {"UnclosedBrace",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Дробь {12/7 правильная?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"3:19: в вопросе: скобка «{» не закрыта скобкой «}»"}},
    {"UnclosedItalic",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"_x > 5\", \"нет\"]\n"
     "answer = 1\n",
     {"4:13: в варианте 1: знак «_» открывает курсив, но в том же слове он не закрыт: пишите _x_"}},
    {"UnknownKey",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "anwser = 1\n",
     {"2:1: в задании 1 не указан верный вариант: допишите answer = его номер",
      "5:1: неизвестное поле «anwser»: может быть, «answer»?"}},
    {"UnknownKeyFar",
     "topic = \"Тема\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n"
     "picture = \"a.png\"\n",
     {"6:1: неизвестное поле «picture»; в задании бывают только question, options, answer, spoken_question, "
      "spoken_options, shuffle_options, hints"}},
    {"UnknownTopKey",
     "topic = \"Тема\"\n"
     "author = \"Я\"\n"
     "[[task]]\n"
     "question = \"Да?\"\n"
     "options = [\"да\", \"нет\"]\n"
     "answer = 1\n",
     {"2:1: неизвестное поле «author»; в уроке бывают только topic, task, generate, shuffle_tasks, shuffle_options, "
      "results_folder, hints"}},
    // Hints: one for each option, none on the right one, text in sound markup of
    // a length the window has room for; at the top only the switch.
    {"HintsOnePerOption",
     "topic = \"Тема\"\n" + ThreeOptions + "hints = [\"\", \"Нет.\"]\n",
     {"6:9: вариантов ответа 3, а подсказок (hints) 2: по одной на каждый вариант, \"\" — где подсказки нет"}},
    {"HintOnTheRightOption",
     "topic = \"Тема\"\n" + ThreeOptions + "hints = [\"Верно.\", \"\", \"\"]\n",
     {"6:10: подсказка к варианту 1, а он верный: подсказку показывают после неверного ответа; оставьте здесь \"\""}},
    {"HintNotText",
     "topic = \"Тема\"\n" + ThreeOptions + "hints = [\"\", 2, \"\"]\n",
     {"6:14: подсказка к варианту 2 пишется в кавычках"}},
    {"HintsNotAList",
     "topic = \"Тема\"\n" + ThreeOptions + "hints = \"подсказка\"\n",
     {"6:9: подсказки (hints) пишутся списком в квадратных скобках, по одной на вариант, \"\" — где подсказки нет: "
      "hints = [\"\", \"…\"]; выключает все подсказки урока строка hints = false в начале файла"}},
    {"HintTooLong",
     "topic = \"Тема\"\n" + ThreeOptions + "hints = [\"\", \"" + repeat("я", 161) + "\", \"\"]\n",
     {"6:175: подсказка к варианту 2 длиннее 160 знаков, которые уместятся в окне, а в ней 161 знак: сократите её"}},
    {"HintMarkup",
     "topic = \"Тема\"\n" + ThreeOptions + "hints = [\"\", \"Смотрите {1/\", \"\"]\n",
     {"6:24: в подсказке к варианту 2: скобка «{» не закрыта скобкой «}»"}},
    {"HintsListAtTheTop",
     "topic = \"Тема\"\nhints = [\"\", \"Нет.\"]\n" + OkTask,
     {"2:9: подсказки к вариантам (hints = [\"…\"]) пишутся в задании, после его строки [[task]]; в начале урока "
      "hints бывает только false — тогда подсказок нет ни в одном задании"}},
    {"HintsSwitchAsText",
     "topic = \"Тема\"\nhints = \"нет\"\n" + OkTask,
     {"2:9: подсказки после неверного ответа (hints) — true или false, без кавычек: hints = true"}},
    {"ResultsFolderNotText",
     "topic = \"Тема\"\nresults_folder = 5\n" + OkTask,
     {"2:18: папка результатов (results_folder) пишется в кавычках: results_folder = \"результаты\""}},
    {"ResultsFolderEmpty",
     "topic = \"Тема\"\nresults_folder = \" \"\n" + OkTask,
     {"2:18: папка результатов пустая: назовите папку, results_folder = \"результаты\", или уберите строку"}},
    {"ResultsFolderTab",
     "topic = \"Тема\"\nresults_folder = \"a\\tb\"\n" + OkTask,
     {"2:18: в имени папки результатов не может быть табуляций, переводов строки и других управляющих знаков"}},
    {"ResultsFolderTooLong",
     "topic = \"Тема\"\nresults_folder = \"" + std::string(201, 'x') + "\"\n" + OkTask,
     {"2:18: имя папки результатов длиннее 200 знаков"}},
};

// Mistakes the TOML parser finds before the reader sees a lesson: each its
// own Russian message at its place. Several are told apart by toml++'s
// English words, so this table also fails when a new toml++ words them
// otherwise (the message falls back to «ошибка записи»).
const std::string Head = "topic = \"Тема\"\n[[task]]\n";
const BadFile kSyntaxFiles[] = {
    {"CurlyQuotes", Head + "question = “Да?”\n", {"3:12: " + curly("“…”")}},
    {"Guillemets", Head + "question = «Да?»\n", {"3:12: " + curly("«…»")}},
    {"LowHighQuotes", "topic = „Тема“\n", {"1:9: " + curly("„…“")}},
    {"SingleCurlyQuotes", Head + "options = [‘да’, \"нет\"]\n", {"3:12: " + curly("‘…’")}},
    {"CurlyInList", Head + "options = [\"да\", “нет”]\n", {"3:18: " + curly("“…”")}},
    {"CurlyKey", "“topic” = \"Тема\"\n", {"1:1: " + curly("“…”")}},
    {"ClosedCurly", "topic = \"Сравнение дробей”\n", {"1:26: " + curly("“…”")}},
    {"UnclosedWithQuoteInside", "topic = \"Слово «дробь» \n", {"1:24: текст не закрыт кавычкой в конце строки"}},
    {"UnclosedLiteral", "topic = 'Тема\n", {"1:14: текст не закрыт кавычкой в конце строки"}},
    {"ControlCharacter",
     "topic = \"Те\x01ма\"\n",
     {"1:12: в тексте стоит невидимый управляющий знак: сотрите его вместе с соседними буквами и наберите их заново"}},
    {"NoValue",
     Head + "answer =\n",
     {"3:9: после «=» ничего нет: допишите значение — текст в кавычках, число или список в квадратных скобках"}},
    {"NoValueAtTheEnd",
     Head + "answer =",
     {"3:9: после «=» ничего нет: допишите значение — текст в кавычках, число или список в квадратных скобках"}},
    {"BareWord",
     "topic = Тема\n",
     {"1:9: после «=» ожидается значение: текст в кавычках, число или список в квадратных скобках"}},
    {"BareFraction",
     Head + "options = [{1/2}, \"{1/3}\"]\n",
     {"3:14: дробь пишется внутри кавычек, как и весь текст: \"{1/2}\""}},
    {"YesInRussian",
     "topic = \"Тема\"\nshuffle_tasks = да\n",
     {"2:17: да и нет пишутся как true и false: латинскими маленькими буквами и без кавычек"}},
    {"CapitalTrue",
     "topic = \"Тема\"\nshuffle_tasks = True\n",
     {"2:17: да и нет пишутся как true и false: латинскими маленькими буквами и без кавычек"}},
    {"KeyThatSaysNo",
     "нет = 1\n",
     {"1:1: здесь ожидается имя поля и знак «=», например question = \"…\"; имена полей пишутся латиницей"}},
    {"NotANumber", Head + "answer = 2a\n", {"3:11: число записано с ошибкой: только цифры, например answer = 2"}},
    {"TwoValues",
     Head + "answer = 2 3\n",
     {"3:12: после значения в строке ничего не пишется: каждое поле — на своей строке"}},
    {"ListNotClosed",
     Head + "options = [\n  \"да\",\n  \"нет\"\nanswer = 1\n",
     {"6:1: варианты в квадратных скобках разделяются запятыми: [\"да\", \"нет\"]"}},
    {"ListEndsTheFile",
     Head + "options = [\"да\", \"нет\"",
     {"3:23: файл кончился раньше времени: не закрыта кавычка или скобка"}},
    {"StringEndsTheFile",
     Head + "question = \"\"\"Да",
     {"3:17: файл кончился раньше времени: не закрыта кавычка или скобка"}},
    {"TaskWithOneBracketAfterTasks", Head + "[task]\n", {"3:1: это поле или задание уже записано выше"}},
};

// Stands beside BadFile in the unnamed namespace, where the lookup by argument finds it, and keeps
// a failure to the case's name instead of the whole text.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadFiles : public ::testing::TestWithParam<BadFile> {};

// Runs for both tables. Reading goes on after a mistake that is not one of syntax, so a case may
// list several: in UnknownKey the misspelt answer gives both the missing answer at 2:1 and the
// unknown field at 5:1.
TEST_P(BadFiles, AreRefusedWithEveryProblemInItsPlace)
{
    const Read read = readText(GetParam().text);
    EXPECT_EQ(placesAndMessages(read), GetParam().problems);
    // A lesson and problems do not come together here: one mistake in the file is enough to leave
    // no lesson.
    EXPECT_FALSE(read.lesson.has_value());
    // rfind with position 0 looks only at the beginning, so this asks whether the text starts with
    // the file's name.
    for (const Problem& p : read.problems)
        EXPECT_EQ(p.text().rfind("урок.toml:", 0), 0u) << p.text();
}

// Some places worked out. TooManyTasks: the topic and twenty tasks of four lines fill 81 lines, so
// the twenty-first begins at 82. HintTooLong: the hint's text starts at column 15, 160 letters
// reach column 174, and the first one too many is at 175. ColumnAfterEscape is NoSlash with the
// space written as an escape: six characters in the file in place of one, so column 22 becomes 27.
INSTANTIATE_TEST_SUITE_P(Table, BadFiles, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });
// The prefix keeps these tests apart from those of the first table, so the same case name could
// stand in both.
INSTANTIATE_TEST_SUITE_P(Syntax, BadFiles, ::testing::ValuesIn(kSyntaxFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// The parser's own English follows a syntax message only when asked for, and
// then after the Russian; the reader's own messages never carry it.
TEST(Verbose, AddsTheParsersWordsToSyntaxMessagesOnly)
{
    // The first text breaks TOML itself, with no equals sign. The second is sound TOML, and only
    // the reader objects to a number where a text belongs.
    const std::string syntax = Head + "question \"Да?\"\n", own = Head + "question = 1\n";
    EXPECT_THAT(parse(syntax, "урок.toml").problems.front().message, Not(HasSubstr("TOML")));
    // The switch holds for the whole process, so it is turned off again right after the two reads
    // and before the checks, and later tests find it as it was.
    setVerboseMessages(true);
    // The words are put into the message during parsing: these results still carry them, or lack
    // them, once the switch is off again.
    const Read verbose = parse(syntax, "урок.toml"), ownVerbose = parse(own, "урок.toml");
    setVerboseMessages(false);
    // Pins the place of the English part, in brackets after the whole Russian sentence. The quoted
    // words are those of toml++ and change if the library words them otherwise.
    EXPECT_THAT(verbose.problems.front().message,
                StartsWith("здесь ожидается имя поля и знак «=», например question = \"…\"; имена полей пишутся "
                           "латиницей (TOML: Error while parsing key-value pair: expected '='"));
    EXPECT_THAT(ownVerbose.problems.front().message, Not(HasSubstr("TOML")));
    // The same text once more shows that switching off brings the plain message back.
    EXPECT_THAT(parse(syntax, "урок.toml").problems.front().message, Not(HasSubstr("TOML")));
}

TEST(BadBytes, NotUtf8IsFoundAtItsCharacter)
{
    const Read read = readText("topic = \"Тема\"\n" + OkTask + "# \xe4\n");
    EXPECT_THAT(placesAndMessages(read),
                ElementsAre("6:3: файл не в кодировке UTF-8: сохраните его заново, выбрав кодировку UTF-8"));
}

TEST(BadBytes, AByteOrderMarkIsNoPartOfTheText)
{
    // The three bytes are the UTF-8 byte order mark. The last escape ends before "topic" only
    // because t is no hexadecimal digit; a key beginning with a letter from a to f would be drawn
    // into it.
    const Read read = readText("\xef\xbb\xbftopic = \"Тема\"\n" + OkTask);
    EXPECT_THAT(read.problems, IsEmpty());
    ASSERT_TRUE(read.lesson);
    EXPECT_EQ(read.lesson->topic, "Тема");
}

TEST(BadBytes, ProblemsPastThirtyAreCountedNotListed)
{
    std::string text = "topic = \"Тема\"\n" + OkTask;
    for (int i = 0; i < 40; ++i)
        text += "k" + std::to_string(i) + " = 1\n";
    const Read read = readText(text);
    // The listed problems and one closing line that counts the rest.
    ASSERT_EQ(read.problems.size(), MaxProblems + 1);
    EXPECT_EQ(read.problems.back().message, "и ещё ошибок ниже: 10; исправьте эти и проверьте файл снова");
    EXPECT_EQ(read.problems.back().place, (Place{36, 1}));
}

// A parser that calls itself for each bracket would use up the stack at this depth, and the whole
// test program would end instead of one test failing.
TEST(BadBytes, DeepNestingIsAProblemNotACrash)
{
    const Read read = readText("topic = \"Тема\"\nx = " + std::string(100000, '[') + "\n");
    // One problem for all the brackets, not one for each. The message is compared by its beginning
    // only.
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems.front().message.rfind("слишком много скобок одна в другой", 0), 0u)
        << read.problems.front().message;
}

// Words to read aloud are made only from sound markup: a long run of «{»
// would nest them as deep as it is long.
TEST(BadBytes, DeepBracesInTheWordsAreAProblemNotACrash)
{
    const std::string braces(200000, '{');
    // The same braces once as the question and once as an option, since both are turned into words
    // to read aloud.
    for (const std::string& task : {"question = \"" + braces + "\"\noptions = [\"да\", \"нет\"]\n",
                                    "question = \"Да?\"\noptions = [\"да\", \"" + braces + "\"]\n"}) {
        // Calls parse alone, without the page check, so the refusal must come from reading the
        // words.
        const Read read = parse("topic = \"Тема\"\n[[task]]\n" + task + "answer = 1\n", "урок.toml");
        ASSERT_EQ(read.problems.size(), 1u);
        EXPECT_THAT(read.problems.front().message, HasSubstr("скобка «{» внутри дроби"));
    }
}

TEST(Problem, TextIsFileLineColumnMessage)
{
    EXPECT_EQ((Problem{"урок.toml", {3, 19}, "что не так"}.text()), "урок.toml:3:19: что не так");
}

// A message box names the file once, and each line its place in words.
TEST(Problem, PlacedMessageIsLineColumnInWords)
{
    EXPECT_EQ((Problem{"урок.toml", {3, 19}, "что не так"}.placedMessage()), "Строка 3, столбец 19: что не так");
}

TEST(GoodFile, TwentyTasksAreALesson)
{
    // Twenty is the most a lesson may have; TooManyTasks above refuses the twenty-first.
    const Read read = readText("topic = \"Тема\"\n" + repeat(OkTask, 20));
    EXPECT_THAT(read.problems, IsEmpty());
    ASSERT_TRUE(read.lesson);
    ASSERT_EQ(read.lesson->tasks.size(), 20u);
    EXPECT_EQ(read.lesson->tasks.back().number, 20);
}

// A page, once set, is remembered: by its question and all its options, so
// the same question with other options is set anew.
TEST(GoodFile, TheSameQuestionWithOtherOptionsIsAnotherPage)
{
    drill::Task few;
    few.question = "Какая дробь правильная?";
    few.options = {"{1/2}", "{3/2}"};
    // Copied from the first, so the question is the same to the letter and only the options tell
    // the two pages apart.
    drill::Task many = few;
    many.options = {"{1/2} — эта дробь правильная, потому что её числитель меньше знаменателя",
                    "{3/2} — эта дробь правильная, потому что её числитель больше знаменателя",
                    "{2/2} — эта дробь правильная", "{5/4} — эта дробь правильная"};
    // Has the same question, the same number of options and the same first option; only the last
    // one differs. A page remembered by less than all its options would be mistaken for the first.
    drill::Task wide = few;
    wide.options.back() += " или {1/3}, или {1/4}, или {1/5}, или {1/6},"
                           " или {1/7}, или {1/8}, или {1/9}, или {1/10}";
    // Set first on purpose: if the question alone were the key, the next two pages would be
    // answered with this one's height and fit.
    const int fewHeight = pageHeight(few, fd::app::FormPage);
    EXPECT_TRUE(pageFits(few, fd::app::FormPage));
    EXPECT_GT(pageHeight(many, fd::app::FormPage), fewHeight);
    EXPECT_FALSE(pageFits(wide, fd::app::FormPage));
    // Asked for again after the others: their pages must not have replaced this one.
    EXPECT_EQ(pageHeight(few, fd::app::FormPage), fewHeight);

    forgetPages(); // and set afresh, the same
    EXPECT_EQ(pageHeight(few, fd::app::FormPage), fewHeight);
    EXPECT_FALSE(pageFits(wide, fd::app::FormPage));
}

TEST(GoodFile, SpokenFormsGivenAreUsedAndMissingOnesAreMadeFromTheMarkup)
{
    const Read read = readText("topic = \"Тема\"\n"
                               "[[task]]\n"
                               "question = \"Что больше: {1/2} или {2/3}?\"\n"
                               "options = [\"{1/2}\", \"{2/3}\"]\n"
                               "answer = 2\n"
                               "spoken_options = [\"половина\", \"две трети\"]\n");
    ASSERT_TRUE(read.lesson) << ::testing::PrintToString(read.problems);
    const drill::Task& t = read.lesson->tasks.front();
    // Made from the markup, since the task gives no spoken question: {1/2} is read as «одна
    // вторая» and {2/3} as «две третьих».
    EXPECT_EQ(t.spokenQuestion, "Что больше: одна вторая или две третьих?");
    // The given words are told from the automatic ones by «две трети», where the markup alone
    // would give «две третьих».
    EXPECT_THAT(t.spokenOptions, ElementsAre("половина", "две трети"));
}

// A blank spoken field, empty or only spaces, is the automatic reading, as
// one not written at all; a written one is heard as written.
TEST(GoodFile, BlankSpokenFieldsAreTheAutomaticReading)
{
    struct Case {
        const char* spoken; // the spoken lines of the task
        const char* question;
        std::vector<std::string> options;
    };
    // What the markup of the question gives by itself. The first four cases expect the same
    // sentence.
    const std::string automatic = "Какая дробь одна вторая?";
    // The rows go from no field through an empty one, spaces, and a no-break space with a tab, to
    // written ones. In the last row one option is blank and the other is not: blankness is judged
    // for each option, so the first keeps its automatic reading while the second is heard as
    // given.
    const Case cases[] = {
        {"", "Какая дробь одна вторая?", {"правильная", "неправильная"}},
        {"spoken_question = \"\"\n", "Какая дробь одна вторая?", {"правильная", "неправильная"}},
        {"spoken_question = \"   \"\n", "Какая дробь одна вторая?", {"правильная", "неправильная"}},
        {"spoken_question = \"\u00a0\\t\"\n", "Какая дробь одна вторая?", {"правильная", "неправильная"}},
        {"spoken_question = \"Дробь половина какая?\"\n", "Дробь половина какая?", {"правильная", "неправильная"}},
        {"spoken_options = [\"  \", \"не такая\"]\n", "Какая дробь одна вторая?", {"правильная", "не такая"}},
    };
    for (const Case& c : cases) {
        // The spoken lines come last, after the answer and its newline, so they belong to this
        // task.
        const Read read = readText("topic = \"Тема\"\n[[task]]\nquestion = \"Какая дробь {1/2}?\"\n"
                                   "options = [\"правильная\", \"неправильная\"]\nanswer = 1\n" +
                                   std::string(c.spoken));
        ASSERT_TRUE(read.lesson) << c.spoken << ::testing::PrintToString(read.problems);
        EXPECT_EQ(read.lesson->tasks[0].spokenQuestion, c.question) << c.spoken;
        EXPECT_EQ(read.lesson->tasks[0].spokenOptions, c.options) << c.spoken;
    }
    // The same rule for whoever shows a lesson without reading a file.
    EXPECT_TRUE(isBlankSpoken(""));
    EXPECT_TRUE(isBlankSpoken(" \u00a0\t\n"));
    // Spaces around a word do not make the field blank; it must hold nothing else.
    EXPECT_FALSE(isBlankSpoken(" да "));
    EXPECT_EQ(spokenReading("   ", "Какая дробь {1/2}?"), automatic);
    EXPECT_EQ(spokenReading("половина", "Какая дробь {1/2}?"), "половина");
    EXPECT_EQ(spokenReading("", "дробь {1/}"), ""); // broken markup has a problem of its own
}

// Where each problem stands in the lesson, as data: its task, its key, its
// option and the character of the value, for the reader's problems and the
// page check's alike.
struct Located {
    const char* name;
    std::string text;
    // Task, key, option and character, counted from 0. The task is -1 for the lesson itself, and
    // members left out take the defaults of Location.
    Location at; // of the first problem
    // How the first problem begins as said under its task's heading, where
    // its message names the task; empty: the message is said there as it is.
    std::string local = {};
};

void PrintTo(const Located& c, std::ostream* os) { *os << c.name; }

// The question is put in quotes here, while the options must bring their own. Both go into the
// file as they are, so escapes are to be written in TOML's way. The last argument replaces the
// answer line: a caller who passes one must repeat the answer, or leave it out on purpose, as
// NoAnswer does.
std::string task(const std::string& question, const std::string& options, const std::string& rest = "answer = 1\n")
{
    return "[[task]]\nquestion = \"" + question + "\"\noptions = [" + options + "]\n" + rest;
}

// The inside of the list, with its quotes and without the brackets, as task() expects it.
const std::string TwoOptions = "\"да\", \"нет\"";

// Characters are counted in the value as decoded, not in the file. In MarkupInTheQuestion the word
// takes 0–4, the no-break space 5, the quote 6 although the file writes it as two characters, and
// {12/ takes 7–10, so the closing brace is 11. In HintTooLong 160 is the first character past the
// limit. TwentyOneTasks has index 20 and no key, since the task as a whole is too many.
const Located kLocated[] = {
    {"EmptyFile", "", {}},
    {"SyntaxError", "topic = \"Тема\"\n[[task]]\nquestion \"Да?\"\n", {}},
    {"NoTopic", OkTask, {-1, "topic"}},
    {"BlankTopic", "topic = \"  \"\n" + OkTask, {-1, "topic", -1, 0}},
    {"TopicWithATab", "topic = \"Тема\\tурока\"\n" + OkTask, {-1, "topic", -1, 4}},
    {"TopicTooLong", "topic = \"" + repeat("Очень длинная тема ", 20) + "\"\n" + OkTask, {-1, "topic"}},
    {"UnknownLessonKey", "topic = \"Тема\"\ncolour = 1\n" + OkTask, {-1, "colour"}},
    {"ShuffleTasksAsText", "topic = \"Тема\"\nshuffle_tasks = \"да\"\n" + OkTask, {-1, "shuffle_tasks"}},
    {"NoTasks", "topic = \"Тема\"\n", {-1, "task"}},
    {"UnknownTaskKey", "topic = \"Тема\"\n" + OkTask + OkTask + "picture = 1\n", {1, "picture"}},
    {"NoQuestion",
     "topic = \"Тема\"\n" + OkTask + "[[task]]\noptions = [" + TwoOptions + "]\nanswer = 1\n",
     {1, "question"},
     "нет вопроса: допишите question = \"…\""},
    {"EmptyQuestion", "topic = \"Тема\"\n" + OkTask + task("", TwoOptions), {1, "question", -1, 0}},
    {"MarkupInTheQuestion",
     "topic = \"Тема\"\n" + task("Дробь\u00a0\\\"{12/}\\\"", TwoOptions),
     {0, "question", -1, 11}},
    {"MarkupInAnOption",
     "topic = \"Тема\"\n" + OkTask + task("Да?", "\"да\", \"нет\", \"ровно {12}\""),
     {1, "options", 2, 9}},
    {"OptionNotText", "topic = \"Тема\"\n" + task("Да?", "\"да\", 2"), {0, "options", 1}},
    {"OneOption", "topic = \"Тема\"\n" + task("Да?", "\"да\""), {0, "options"}},
    {"AnswerPastTheOptions", "topic = \"Тема\"\n" + task("Да?", TwoOptions, "answer = 3\n"), {0, "answer"}},
    {"NoAnswer",
     "topic = \"Тема\"\n" + task("Да?", TwoOptions, ""),
     {0, "answer"},
     "не указан верный вариант: допишите answer = его номер"},
    {"NoOptions",
     "topic = \"Тема\"\n[[task]]\nquestion = \"Да?\"\nanswer = 1\n",
     {0, "options"},
     "нет вариантов ответа"},
    {"TaskShuffleAsNumber",
     "topic = \"Тема\"\n" + task("Да?", TwoOptions, "answer = 1\nshuffle_options = 1\n"),
     {0, "shuffle_options"}},
    {"SpokenOptionsCount",
     "topic = \"Тема\"\n" + task("Да?", TwoOptions, "answer = 1\nspoken_options = [\"да\"]\n"),
     {0, "spoken_options"}},
    {"SpokenOptionNotText",
     "topic = \"Тема\"\n" + task("Да?", TwoOptions, "answer = 1\nspoken_options = [\"да\", 2]\n"),
     {0, "spoken_options", 1}},
    {"PageTooTall",
     "topic = \"Тема\"\n" + OkTask + task(repeat("слово ", 100) + "{1/2}?", TwoOptions),
     {1, "question"},
     "не помещается в окне: вместе с вариантами оно выше места для рисунка на "},
    {"WordWiderThanThePage",
     "topic = \"Тема\"\n" + task("Да?", "\"" + repeat("ш", 80) + "\", \"нет\""),
     {0, ""},
     "слово или вариант шире страницы на "},
    {"TwentyOneTasks", "topic = \"Тема\"\n" + repeat(OkTask, 21), {20, ""}},
    {"HintsCount",
     "topic = \"Тема\"\n" + OkTask + task("Да?", TwoOptions, "answer = 1\nhints = [\"\"]\n"),
     {1, "hints"}},
    {"HintOnTheRightOption",
     "topic = \"Тема\"\n" + task("Да?", TwoOptions, "answer = 2\nhints = [\"\", \"Это верно.\"]\n"),
     {0, "hints", 1}},
    {"HintTooLong",
     "topic = \"Тема\"\n" + task("Да?", TwoOptions, "answer = 1\nhints = [\"\", \"" + repeat("я", 170) + "\"]\n"),
     {0, "hints", 1, 160}},
    {"HintsSwitchAsText", "topic = \"Тема\"\nhints = 0\n" + OkTask, {-1, "hints"}},
};

class LocatedProblems : public ::testing::TestWithParam<Located> {};

TEST_P(LocatedProblems, StandWhereTheFileHasThem)
{
    const Read read = readText(GetParam().text);
    // Stops the test here, because front() below needs at least one problem.
    ASSERT_FALSE(read.problems.empty());
    const Problem& first = read.problems.front();
    // Only the first problem's location is compared, but the loop below looks at every problem of
    // the case.
    EXPECT_EQ(first.at, GetParam().at) << first.text();
    // Where the table gives no words of its own, local must be really empty, so that a message
    // shortened by mistake does not pass unseen.
    if (GetParam().local.empty())
        EXPECT_THAT(first.local, IsEmpty()) << first.text();
    else
        EXPECT_THAT(first.local, StartsWith(GetParam().local)) << first.text();
    // Under its task's heading no problem names its task again; --check's words still do.
    for (const Problem& p : read.problems)
        if (p.at.task >= 0) {
            // Looks for the word for a task, in either case form, followed by a number. A heading
            // already says which task it is.
            EXPECT_THAT(p.atTask(), Not(ContainsRegex("(задание|задании) [0-9]"))) << p.text();
            // A problem with words of its own for the heading must still name the task in the full
            // message. The number there is one more than the index, and the last group of the
            // pattern keeps task 1 from being found in «задание 12».
            if (!p.local.empty()) {
                EXPECT_THAT(p.message,
                            ContainsRegex("(задание|задании) " + std::to_string(p.at.task + 1) + "([^0-9]|$)"))
                    << p.text();
            }
        }
}

// The names of the cases become test names here too, so they must stay unique and free of spaces
// and Cyrillic letters.
INSTANTIATE_TEST_SUITE_P(Table, LocatedProblems, ::testing::ValuesIn(kLocated),
                         [](const ::testing::TestParamInfo<Located>& info) { return info.param.name; });

// The room a page leaves, as the page check judges it: the worst order where
// the options are shuffled, and the check's own words for it.
TEST(PageRoom, IsThePageChecksJudgement)
{
    const PageSize& size = fd::app::FormPage;
    drill::Task few;
    few.question = "Да?";
    few.options = {"да", "нет"};
    // With false the options are judged in the order written, with true in the worst order.
    const PageRoom left = roomOf(few, false, size);
    EXPECT_TRUE(left.fits());
    EXPECT_GT(left.height, 0);
    // Height is the room left, in pixels. It is above zero here, and the words give the same
    // number.
    EXPECT_EQ(left.text, "осталось " + std::to_string(left.height) + " пикс.");

    // Also the question of the file parsed below, so both judgements are made on one and the same
    // page.
    drill::Task tall = few;
    tall.question = repeat("слово ", 100);
    const PageRoom missing = roomOf(tall, false, size);
    EXPECT_FALSE(missing.fits());
    // A page that is too tall has a negative height, and the words turn its sign.
    EXPECT_LT(missing.height, 0);
    EXPECT_EQ(missing.text, "выше места для рисунка на " + std::to_string(-missing.height) + " пикс.");
    // Parsed and then checked as two steps, to put the page check's message beside what roomOf
    // says. TwoOptions must stay the same two words as the options above, or the pages would
    // differ.
    Read read = parse("topic = \"Тема\"\n" + task(tall.question, TwoOptions), "урок.toml");
    checkPages(read, topicFont(), size);
    ASSERT_FALSE(read.problems.empty());
    // The message holds the text word for word, number of pixels included, so the two cannot come
    // to different measures.
    EXPECT_THAT(read.problems.front().message, HasSubstr(missing.text));

    // Options of unlike widths take another row count in another order: the
    // worst order leaves no more room than the written one.
    drill::Task mixed = few;
    // One long option between short ones and fractions, so that the order decides which of them
    // share a row.
    mixed.options = {"{1/2}", repeat("длинный ", 6), "{3/4}", "да"};
    // Not strictly less: the order written may itself be the worst.
    EXPECT_LE(roomOf(mixed, true, size).height, roomOf(mixed, false, size).height);

    drill::Task wide = few;
    // Eighty letters without a space give the line no place to break, so the page fails by its
    // width and not by its height.
    wide.options = {repeat("ш", 80), "нет"};
    const PageRoom tooWide = roomOf(wide, false, size);
    EXPECT_FALSE(tooWide.fits());
    // The excess in width has a field of its own, apart from the height.
    EXPECT_GT(tooWide.overflow, 0);
    EXPECT_THAT(tooWide.text, HasSubstr("шире страницы на " + std::to_string(tooWide.overflow) + " пикс."));
}

// An editor sets a page at every keystroke: the pages remembered stay within
// bounds, and a page set again after it was forgotten is the same.
TEST(PageCache, StaysBoundedAndRight)
{
    const PageSize& size = fd::app::FormPage;
    // The pages remembered are shared by the whole process, so those left by earlier tests are
    // dropped first.
    forgetPages();
    drill::Task first;
    first.question = "Какая дробь {1/2}?";
    first.options = {"правильная", "неправильная"};
    const int firstHeight = pageHeight(first, size);
    drill::Task typed = first;
    // Three times as many pages as are kept, so the first one is certainly pushed out by the end.
    for (std::size_t i = 0; i < 3 * PagesRemembered; ++i) {
        // Each step adds one character, six letters and then a space, so each question is a new
        // page and the words stay short enough for the lines to break.
        typed.question += i % 7 == 6 ? " " : "а";
        // Called only to have the page set and remembered; its height does not matter here.
        pageHeight(typed, size);
        // Checked after each page, since a cache trimmed only now and then could pass at the end
        // and still have grown too large on the way.
        EXPECT_LE(pagesRemembered(), PagesRemembered);
    }
    // Full, not merely within bounds. With the first page, one more than three times the limit has
    // been set, and a cache that emptied itself when full would hold a single page now.
    EXPECT_EQ(pagesRemembered(), PagesRemembered);
    // The first page, long forgotten, is set again just as before, and a
    // page still remembered is the one set.
    EXPECT_EQ(pageHeight(first, size), firstHeight);
    // The last page typed is compared with itself, once before everything is forgotten and once
    // set anew.
    const int typedHeight = pageHeight(typed, size);
    forgetPages();
    EXPECT_EQ(pagesRemembered(), 0u);
    EXPECT_EQ(pageHeight(typed, size), typedHeight);
}

// The shuffle settings: off unless written; a task's own is kept apart from
// the lesson's, so that false in a task holds against true in the lesson.
TEST(GoodFile, ShuffleSettingsAreReadWhereWritten)
{
    const Read plain = readText("topic = \"Тема\"\n" + OkTask);
    ASSERT_TRUE(plain.lesson) << ::testing::PrintToString(plain.problems);
    EXPECT_FALSE(plain.lesson->shuffleTasks);
    EXPECT_FALSE(plain.lesson->shuffleOptions);
    // Unset is kept apart from false: an empty value leaves the choice to the lesson.
    EXPECT_EQ(plain.lesson->tasks.front().shuffleOptions, std::nullopt);

    // The lesson says true, and its three tasks say false, nothing and true. Each setting follows
    // its own task's lines, so it belongs to that task and not to the lesson.
    const Read mixed = readText("topic = \"Тема\"\n"
                                "shuffle_tasks = true\n"
                                "shuffle_options = true\n" +
                                OkTask + "shuffle_options = false\n" + OkTask + OkTask + "shuffle_options = true\n");
    ASSERT_TRUE(mixed.lesson) << ::testing::PrintToString(mixed.problems);
    EXPECT_TRUE(mixed.lesson->shuffleTasks);
    EXPECT_TRUE(mixed.lesson->shuffleOptions);
    std::vector<std::optional<bool>> own;
    for (const drill::Task& t : mixed.lesson->tasks)
        own.push_back(t.shuffleOptions);
    // An empty optional does not equal false, so the three states are really told apart here.
    EXPECT_THAT(own, ElementsAre(false, std::nullopt, true));
}

// A task's hints, one for each option: a blank one is none, each in words for
// the ear; a task without any has none at all. hints = false at the top turns
// every hint off for the drill, the written tasks' kept for a writer all the same.
TEST(GoodFile, HintsAreReadOneForEachOption)
{
    const Read r =
        readText("topic = \"Тема\"\n" + OkTask + ThreeOptions + "hints = [\"\", \"Сравните с {1/2}.\", \"  \"]\n");
    ASSERT_TRUE(r.lesson) << ::testing::PrintToString(r.problems);
    // A task without the key has an empty list, not a list of blank entries.
    EXPECT_THAT(r.lesson->tasks[0].hints, IsEmpty());
    EXPECT_THAT(r.lesson->tasks[0].spokenHints, IsEmpty());
    // An entry of spaces becomes an empty one, and the list keeps one entry for each option, so a
    // hint is still found by its option's index.
    EXPECT_THAT(r.lesson->tasks[1].hints, ElementsAre("", "Сравните с {1/2}.", ""));
    // The fraction is read in the case its preposition asks for: «с одной второй».
    EXPECT_THAT(r.lesson->tasks[1].spokenHints, ElementsAre("", "Сравните с одной второй.", ""));
    // On unless the file says otherwise.
    EXPECT_TRUE(r.lesson->hints);
    // Drawing hands a written task's hints on unchanged. Index 1 is the same task in both lists,
    // since this lesson does not shuffle.
    EXPECT_EQ(drawTasks(*r.lesson, 1)[1].hints, r.lesson->tasks[1].hints);

    const Read off = readText("topic = \"Тема\"\nhints = false\n" + ThreeOptions + "hints = [\"\", \"Нет.\", \"\"]\n" +
                              "[[generate]]\nkind = \"add_like\"\ncount = 2\n");
    ASSERT_TRUE(off.lesson) << ::testing::PrintToString(off.problems);
    EXPECT_FALSE(off.lesson->hints);
    EXPECT_THAT(off.lesson->tasks[0].hints, ElementsAre("", "Нет.", "")) << "kept for the editor and --expand";
    const std::vector<drill::Task> drawn = drawTasks(*off.lesson, 1);
    // One written task and two generated ones, so the loop below covers both sorts.
    ASSERT_EQ(drawn.size(), 3u);
    for (const drill::Task& t : drawn) {
        EXPECT_THAT(t.hints, IsEmpty()) << t.question;
        EXPECT_THAT(t.spokenHints, IsEmpty()) << t.question;
    }
    // The same kind of block without the switch does bring hints, which shows that the empty lists
    // above come from hints = false.
    EXPECT_THAT(drawTasks(*readText("topic = \"Тема\"\n[[generate]]\nkind = \"add_like\"\ncount = 1\n").lesson, 1)
                    .front()
                    .hints,
                Not(IsEmpty()))
        << "a generated task has its mistakes' hints where the lesson leaves them on";
}

TEST(GoodFile, TheResultsFolderIsReadAsWritten)
{
    // No line in the file gives an empty name, which cannot be mistaken for a written one, as a
    // blank name is refused.
    EXPECT_EQ(readText("topic = \"Тема\"\n" + OkTask).lesson->resultsFolder, "");
    // Two hundred letters are four hundred bytes, so this also shows that the limit counts
    // characters. ResultsFolderTooLong above has 201 and is refused.
    std::string long200;
    for (int i = 0; i < 200; ++i)
        long200 += "я";
    for (const std::string& folder :
         std::vector<std::string>{"результаты", "\\\\server\\уроки\\5 Б", "/srv/школа/результаты", long200}) {
        // Single quotes make a literal string in TOML: its backslashes are not escapes, so a
        // network path arrives just as it is written.
        const Read r = readText("topic = \"Тема\"\nresults_folder = '" + folder + "'\n" + OkTask);
        ASSERT_TRUE(r.lesson) << ::testing::PrintToString(r.problems);
        EXPECT_EQ(r.lesson->resultsFolder, folder);
    }
}

// A lesson file on disk: what is not a lesson file is refused before it is parsed.
class LessonFiles : public ::testing::Test {
protected:
    // A folder for one test, made in SetUp and removed with everything in it by TearDown.
    std::filesystem::path dir;
    void SetUp() override
    {
        // The process number keeps test programs that run at the same time apart, and the test's
        // name keeps the tests of one program apart.
        dir =
            std::filesystem::temp_directory_path() / ("fd-lesson-test-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    // Runs after a failed ASSERT as well. A file without permissions is removed too, since that
    // takes rights on the folder and not on the file.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Written in binary, so the size on disk is exactly the size of the string, which the test of
    // one megabyte counts on. The stream is a temporary and closes at the end of its statement, so
    // the file is complete when its path is returned.
    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Uses readFile, which takes no font or page, so the problems are those of the file and its
    // text, not of its pages.
    static std::vector<std::string> problemsOf(const std::filesystem::path& p)
    {
        return placesAndMessages(readFile(p, "урок.toml"));
    }
};

TEST_F(LessonFiles, AGoodFileIsReadAsItsText)
{
    // load goes the whole way from the file on disk to the pages, hence the font and the page
    // size.
    const Read read =
        load(write("урок.toml", "topic = \"Тема\"\n" + OkTask), "урок.toml", topicFont(), fd::app::FormPage);
    EXPECT_THAT(read.problems, IsEmpty());
    ASSERT_TRUE(read.lesson);
    EXPECT_EQ(read.lesson->tasks.size(), 1u);
}

TEST_F(LessonFiles, ADirectoryIsRefused)
{
    // The folder is named like a lesson, so the name alone must not be enough to take it for one.
    std::filesystem::create_directory(dir / "урок.toml");
    EXPECT_THAT(problemsOf(dir / "урок.toml"), ElementsAre("1:1: это папка, а не файл урока"));
}

TEST_F(LessonFiles, AMissingFileIsRefused)
{
    EXPECT_THAT(problemsOf(dir / "нет.toml"), ElementsAre("1:1: такого файла нет"));
}

// Opening a pipe for reading would wait for a writer for ever.
TEST_F(LessonFiles, APipeOrADeviceIsRefusedWithoutWaiting)
{
    // No writer ever opens this pipe, so a reader that opened it in the usual way would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "труба.toml").c_str(), 0600), 0);
    EXPECT_THAT(problemsOf(dir / "труба.toml"),
                ElementsAre("1:1: это не обычный файл, а урок читается только из файла"));
    // This device has no end: reading it to the last byte would never finish.
    EXPECT_THAT(problemsOf("/dev/zero"), ElementsAre("1:1: это не обычный файл, а урок читается только из файла"));
}

TEST_F(LessonFiles, OverOneMegabyteIsRefusedAndOneMegabyteIsRead)
{
    const std::string lesson = "topic = \"Тема\"\n" + OkTask;
    // One byte is kept back for the newline added below. Lesson, padding and newline then make
    // exactly MaxFileBytes, and one more # goes over the limit. The lesson ends its own line, so
    // the padding is a TOML comment and adds no problem.
    const std::string padding(MaxFileBytes - lesson.size() - 1, '#');
    EXPECT_THAT(problemsOf(write("ровно.toml", lesson + padding + "\n")), IsEmpty());
    EXPECT_THAT(problemsOf(write("больше.toml", lesson + padding + "#\n")),
                ElementsAre("1:1: файл больше 1 МБ: урок из двадцати заданий занимает несколько килобайт, "
                            "это, наверное, не тот файл"));
}

TEST_F(LessonFiles, AnUnreadableFileIsRefused)
{
    // Permissions do not stop the superuser from reading, so the refusal could not be seen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::filesystem::path p = write("закрыт.toml", "topic = \"Тема\"\n" + OkTask);
    std::filesystem::permissions(p, std::filesystem::perms::none);
    EXPECT_THAT(problemsOf(p), ElementsAre("1:1: файл не удаётся прочитать: нет прав на чтение или он занят"));
}

// The built-in lesson is lessons/fractions.toml as a teacher's file of it is read.
TEST(BuiltinLesson, IsReadAsTheFileInLessons)
{
    const Read read = readFile(std::filesystem::path(FD_LESSONS_DIR) / "fractions.toml", "fractions.toml");
    ASSERT_TRUE(read.lesson) << ::testing::PrintToString(read.problems);
    const Lesson& lesson = builtin();
    EXPECT_EQ(lesson.topic, read.lesson->topic);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(lesson.tasks.size(), read.lesson->tasks.size());
    for (std::size_t i = 0; i < lesson.tasks.size(); ++i) {
        // Adds the number of the task to each failure inside the loop.
        SCOPED_TRACE("task " + std::to_string(i + 1));
        const drill::Task &t = lesson.tasks[i], &e = read.lesson->tasks[i];
        EXPECT_EQ(t.number, int(i) + 1);
        EXPECT_EQ(t.answer, e.answer);
        EXPECT_EQ(t.question, e.question);
        EXPECT_EQ(t.options, e.options);
        EXPECT_EQ(t.spokenQuestion, e.spokenQuestion);
        EXPECT_EQ(t.spokenOptions, e.spokenOptions);
    }
}

// Word for word: an escaped no-break space is that one character, and the markup stays as written.
TEST(GoodFile, EscapesAreDecodedAndMarkupIsKept)
{
    // The doubled backslash leaves the escape to be decoded by TOML, while the expected strings
    // below hold the no-break space itself, put there by the C++ compiler.
    const Read read = readText("topic = \"Тема\"\n"
                               "[[task]]\n"
                               "question = \"Дробь {_x_/5} правильная, если\\u00A0…\"\n"
                               "options = [\"_x_\\u00A0— любое число\", \"0 < _x_ < 5\"]\n"
                               "answer = 2\n"
                               "spoken_question = \"Дробь икс пятых правильная, если.\"\n"
                               "spoken_options = [\"икс любое число\", \"икс больше нуля и меньше пяти\"]\n");
    ASSERT_TRUE(read.lesson) << ::testing::PrintToString(read.problems);
    const drill::Task& t = read.lesson->tasks.front();
    EXPECT_EQ(t.answer, 2);
    // The underscores and braces are still there: markup is kept in the task as text.
    EXPECT_EQ(t.question, "Дробь {_x_/5} правильная, если\u00a0…");
    EXPECT_THAT(t.options, ElementsAre("_x_\u00a0— любое число", "0 < _x_ < 5"));
    EXPECT_EQ(t.spokenQuestion, "Дробь икс пятых правильная, если.");
    EXPECT_THAT(t.spokenOptions, ElementsAre("икс любое число", "икс больше нуля и меньше пяти"));
}

// Compares the raw bytes, comments and spacing included, while the test of reading above compares
// only what the two lessons hold.
TEST(BuiltinLesson, IsTheFileInLessons)
{
    // The folder is a string literal joined to the file's name at compile time. If the file cannot
    // be opened, the text read is empty and the comparison fails.
    std::ifstream in(FD_LESSONS_DIR "/fractions.toml", std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(builtinText(), file) << "configure the build again after changing lessons/fractions.toml";
}

TEST(ExampleLessons, ReadWithoutProblemsAndFitTheirPages)
{
    for (const char* name : {"fractions.toml", "comparing.toml", "generated.toml"}) {
        // Uses load, so each example is also checked against the form's page and not only for its
        // words.
        const Read read = load(std::filesystem::path(FD_LESSONS_DIR) / name, name, topicFont(), fd::app::FormPage);
        EXPECT_THAT(read.problems, IsEmpty()) << name;
    }
}

TEST(ExampleLessons, ComparingIsFiveTasksSpokenFromTheMarkup)
{
    const Read read = readFile(std::filesystem::path(FD_LESSONS_DIR) / "comparing.toml", "comparing.toml");
    ASSERT_TRUE(read.lesson);
    // Stops here on another count, because tasks 0 and 1 are reached by index below.
    ASSERT_EQ(read.lesson->tasks.size(), 5u);
    EXPECT_EQ(read.lesson->tasks[0].spokenQuestion, "Какая из дробей больше: три седьмых или пять седьмых?");
    // The second fraction changes its form with the word before it: «двух пятых» after «больше»
    // and «меньше», «двум пятым» after «равно».
    EXPECT_THAT(
        read.lesson->tasks[1].spokenOptions,
        ElementsAre("две третьих больше двух пятых", "две третьих меньше двух пятых", "две третьих равно двум пятым"));
}

} // namespace
} // namespace fd::lesson
