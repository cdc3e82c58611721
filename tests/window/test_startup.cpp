// What the start-up does ahead gives what doing it in turn gives: the command
// line's request, the lesson read, its first page and its checked pages, the
// first pictures.
#include "arguments.h"
#include "form_page.h"
#include "pages.h"
#include "startup.h"
#include "window_fixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using fd::program::Job;

// The program's name goes first, as in argv, so a row of the table holds just the words typed
// after it.
fd::program::CommandLine parsed(const QStringList& words)
{
    return fd::program::parseCommandLine(QStringList{QStringLiteral("fraction-drill")} + words);
}

QString lessonsDir() { return QStringLiteral(FD_LESSONS_DIR); }

// Both sides are brought to one format first, since QImage's comparison also tells images apart by
// format. Two null images compare equal, so a caller whose pictures might fail to load has to
// check for null itself.
bool samePixels(QImage a, QImage b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The first half tests the parser and the help text against the table of options; the second
// compares a Startup with the same work done in turn. Where pages are tested the order is
// takeLesson(), setPages(), firstPage(), takeCheckedLesson(). Every test that needs a Startup
// builds its own.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fd::app::prepareApplication(*qApp); }

    // The program's own parser, over the program's own table of options.
    void commandLine_data()
    {
        // The values streamed into each row below must follow this order and these types. The job
        // travels as int, which Qt Test can carry and print without further declarations.
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("job");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("mistake"); // a word the mistake names; empty: none
        const QString f = QStringLiteral("урок.toml");
        // Turns UTF-8 literals into a word list, so Cyrillic file names can be written in a row as
        // they would be typed.
        const auto w = [](std::initializer_list<const char*> words) {
            QStringList out;
            for (const char* word : words)
                out << QString::fromUtf8(word);
            return out;
        };
        QTest::newRow("built-in lesson") << QStringList{} << int(Job::Window) << QString() << QString();
        QTest::newRow("a file") << QStringList{f} << int(Job::Window) << f << QString();
        QTest::newRow("check") << w({"--check", "урок.toml"}) << int(Job::Check) << f << QString();
        QTest::newRow("pictures") << w({"--pictures", "out", "урок.toml"}) << int(Job::Pictures) << f << QString();
        QTest::newRow("spoken, built-in") << w({"--spoken"}) << int(Job::Spoken) << QString() << QString();
        QTest::newRow("spoken, a file") << w({"--spoken", "урок.toml"}) << int(Job::Spoken) << f << QString();
        QTest::newRow("edit, new lesson") << w({"--edit"}) << int(Job::Edit) << QString() << QString();
        QTest::newRow("edit, a file") << w({"--edit", "урок.toml"}) << int(Job::Edit) << f << QString();
        // --verbose goes along with a job and does not count as a second one, unlike the pairs
        // refused further down.
        QTest::newRow("verbose check") << w({"--check", "--verbose", "урок.toml"}) << int(Job::Check) << f << QString();
        QTest::newRow("results, the last folder") << w({"--results"}) << int(Job::Results) << QString() << QString();
        // The folder of results arrives in `file`, the same field that carries the lesson for the
        // other jobs.
        QTest::newRow("results, a folder")
            << w({"--results", "класс"}) << int(Job::Results) << QStringLiteral("класс") << QString();
        // The name given to --export must not be taken for the folder: `file` is still класс.
        QTest::newRow("results exported") << w({"--results", "класс", "--export", "к.xlsx"}) << int(Job::Results)
                                          << QStringLiteral("класс") << QString();
        // In a row with a mistake the 0 and the empty file are fillers: commandLine() returns once
        // the mistake is checked and never compares them.
        QTest::newRow("export without a folder")
            << w({"--export", "к.xlsx"}) << 0 << QString() << QStringLiteral("папка результатов");
        // The value xcb has to go with -platform. Counted as a file, it would make two of them
        // with урок.toml, and two files are refused.
        QTest::newRow("Qt's own option") << w({"-platform", "xcb", "урок.toml"}) << int(Job::Window) << f << QString();
        QTest::newRow("help") << w({"--help"}) << int(Job::Help) << QString() << QString();
        QTest::newRow("help, short") << w({"-h"}) << int(Job::Help) << QString() << QString();
        QTest::newRow("help with Qt's options") << w({"--help-all"}) << int(Job::Help) << QString() << QString();
        // --check with --edit names two jobs and --check has no file, yet the request for help is
        // answered without a mistake.
        QTest::newRow("help wins over a mistake")
            << w({"--check", "--edit", "--help"}) << int(Job::Help) << QString() << QString();
        QTest::newRow("version") << w({"-v"}) << int(Job::Version) << QString() << QString();
        QTest::newRow("two files") << QStringList{f, f} << 0 << QString() << QStringLiteral("одного файла");
        QTest::newRow("check and pictures") << w({"--check", "--pictures", "out", "урок.toml"}) << 0 << QString()
                                            << QStringLiteral("--check и --pictures");
        QTest::newRow("spoken and edit") << w({"--spoken", "--edit"}) << 0 << QString()
                                         << QStringLiteral("--spoken и --edit");
        QTest::newRow("check without a file") << w({"--check"}) << 0 << QString() << QStringLiteral("--check ФАЙЛ");
        QTest::newRow("pictures without a file")
            << w({"--pictures", "out"}) << 0 << QString() << QStringLiteral("--pictures ПАПКА ФАЙЛ");
        // The parser's own mistakes, in Russian too.
        QTest::newRow("pictures without a folder")
            << w({"--pictures"}) << 0 << QString() << QStringLiteral("после --pictures нужно значение: --pictures ПАПКА");
        QTest::newRow("a value to an option that takes none")
            << w({"--check=да", "урок.toml"}) << 0 << QString() << QStringLiteral("--check пишется без значения");
        QTest::newRow("unknown option")
            << w({"--colour"}) << 0 << QString() << QStringLiteral("неизвестный параметр --colour");
        // Several unknown options are reported together in one message, in the plural, not just
        // the first of them.
        QTest::newRow("unknown options") << w({"--colour", "-z"}) << 0 << QString()
                                         << QStringLiteral("неизвестные параметры: --colour, -z");
    }

    void commandLine()
    {
        QFETCH(QStringList, words);
        QFETCH(int, job);
        QFETCH(QString, file);
        QFETCH(QString, mistake);
        const fd::program::CommandLine request = parsed(words);
        // Only a part of the message is looked for, so the wording around it may change without
        // touching the table.
        if (!mistake.isEmpty()) {
            QVERIFY2(request.mistake.contains(mistake), qPrintable(request.mistake));
            return;
        }
        QVERIFY2(request.mistake.isEmpty(), qPrintable(request.mistake));
        QCOMPARE(int(request.job), job);
        QCOMPARE(request.file, file);
    }

    // Every row of the table is an option the parser knows, given alone with
    // what it needs, asks for its own job and is seen as given, with its value.
    void everyOptionOfTheTableIsParsed()
    {
        // The loop runs over the program's own table, so an option added there is tested with no
        // change here.
        for (const fd::program::Option& o : fd::program::Options) {
            const QString name = QString::fromUtf8(o.name.data(), qsizetype(o.name.size()));
            // Builds the shortest full request for the row. An option with both a value and a file
            // gives, for example, --pictures значение урок.toml.
            QStringList words{QStringLiteral("--") + name};
            if (!o.valueName.empty())
                words << QStringLiteral("значение");
            if (o.needsFile)
                words << QStringLiteral("урок.toml");
            const fd::program::CommandLine request = parsed(words);
            QVERIFY2(request.mistake.isEmpty(), qPrintable(name + QStringLiteral(": ") + request.mistake));
            QCOMPARE(int(request.job), int(o.job));
            QVERIFY2(request.has(o.name), qPrintable(name));
            QCOMPARE(request.value(o.name), o.valueName.empty() ? QString() : QStringLiteral("значение"));
            // The letter is given without the option's value or file, so the request may well
            // carry a mistake; only has() is asked, which shows that the letter leads to the same
            // option.
            if (!o.letter.empty()) {
                const QString letter = QString::fromUtf8(o.letter.data(), qsizetype(o.letter.size()));
                QVERIFY2(parsed({QStringLiteral("-") + letter}).has(o.name), qPrintable(letter));
            }
        }
        // With two words after the option, the first is its value and the second is the file; here
        // the value must be the folder.
        QCOMPARE(parsed({QStringLiteral("--pictures"), QStringLiteral("папка"), QStringLiteral("урок.toml")})
                     .value("pictures"),
                 QStringLiteral("папка"));
    }

    // --help lists every option of the table that is not a second name, and
    // the options the program has no row for are not there.
    void helpListsTheTable()
    {
        const QString help = fd::program::helpText();
        for (const fd::program::Option& o : fd::program::Options) {
            const QString name = QStringLiteral("--") + QString::fromUtf8(o.name.data(), qsizetype(o.name.size()));
            // The lookahead refuses a name that goes on: without it --help would be found inside
            // --help-all, and a hidden option could pass for a listed one.
            const bool listed = QRegularExpression(QRegularExpression::escape(name) + QStringLiteral("(?![-\\w])"))
                                    .match(help)
                                    .hasMatch();
            QVERIFY2(listed == !o.hidden, qPrintable(name));
            // Only the first 20 characters are looked for, because a long description broken over
            // several lines would not be found whole.
            if (!o.hidden)
                QVERIFY2(
                    help.contains(QString::fromUtf8(o.description.data(), qsizetype(o.description.size())).left(20)),
                    qPrintable(name));
        }
        // The parser accepts Qt's -platform, as a row of commandLine_data() shows, but the help
        // does not mention it.
        QVERIFY(!help.contains(QStringLiteral("platform")));
    }

    // --help reads in Russian from its first word to its last, in lines a terminal shows whole.
    void helpIsInRussian()
    {
        const QString help = fd::program::helpText();
        QVERIFY2(help.startsWith(QStringLiteral("Использование: fraction-drill [параметры] [ФАЙЛ]\n")), qPrintable(help));
        QVERIFY(help.contains(QStringLiteral("\n\nПараметры:\n  --check ")));
        QVERIFY(help.contains(QStringLiteral("\n  -h, --help ")));
        QVERIFY(help.contains(QStringLiteral("\n  --pictures <ПАПКА> ")));
        QVERIFY(help.endsWith(QStringLiteral("\n\nАргументы:\n  ФАЙЛ                      урок учителя, файл .toml")));
        // No English word: Latin letters only in the options' names, values and file names.
        QString latin = help;
        // Takes out the Latin text that is allowed, so any letter left over is a stray word. The
        // program's name is listed whole: the pattern for options alone would remove -drill and
        // leave fraction behind. A new file type or name in the help has to be added here.
        latin.remove(QRegularExpression(QStringLiteral("fraction-drill|-[-a-z]+|[\\w/@.]*\\.(toml|png|md|xlsx|csv)\\b|"
                                                       "\\[\\[(generate|task)\\]\\]|results_folder|TOML|N")));
        QVERIFY2(!latin.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(latin));
        // QString counts a Cyrillic letter as one, close to what a terminal shows; the length in
        // UTF-8 bytes would count it twice.
        for (const QString& line : help.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 79, qPrintable(line));
    }

    void aFileLessonReadAheadIsReadAsInTurn()
    {
        const QString file = lessonsDir() + QStringLiteral("/comparing.toml");
        const std::string name = file.toStdString();
        // The yardstick: the same file loaded in one call, with the same font and page as the
        // program's form.
        const fd::lesson::Read inTurn =
            fd::lesson::load(name, name, fd::app::lessonFont(fd::app::Face::Unicode, 24), fd::app::FormPage);
        QVERIFY(inTurn.lesson);

        fd::app::Startup startup(file, true);
        // Whatever is wanted from `read` must be looked at before setPages(), which it is moved
        // into; after that the expected values come from `inTurn`.
        fd::lesson::Read read = startup.takeLesson();
        QVERIFY(read.lesson);
        QCOMPARE(read.lesson->tasks.size(), inTurn.lesson->tasks.size());
        startup.setPages(std::move(read), 1.0);
        const fd::app::TaskPictures::FirstPage first = startup.firstPage().get();
        const fd::drill::Task& task = inTurn.lesson->tasks.front();
        QVERIFY(first.words == fd::app::TaskPictures::wordsOf(task));
        QVERIFY(first.fits);
        QCOMPARE(first.height, fd::lesson::pageHeight(task, fd::app::FormPage));
        // The expected page is drawn at 1.0, the same scale as was given to setPages(); another
        // scale would give a picture of another size.
        QVERIFY(samePixels(first.picture, fd::lesson::drawPage(task, 1.0, fd::app::FormPage)));
        const fd::lesson::Read checked = startup.takeCheckedLesson();
        QVERIFY(checked.lesson);
        QVERIFY(checked.problems.empty());
    }

    // The first page fits, a later one and the topic do not: the check ahead
    // refuses the lesson with the problems the check in turn finds, in the
    // same order, the topic's (measured apart from the pages) among them.
    void aPageThatDoesNotFitIsFoundAhead()
    {
        // Declared before the Startup, so it is destroyed after it: the folder and the lesson are
        // still there while the Startup finishes.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("long.toml"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("topic = \"Дроби: правильные и неправильные, сравнение, сложение и вычитание, смешанные числа\"\n"
                  "[[task]]\nquestion = \"Какая дробь больше?\"\noptions = [\"{1/2}\", \"{1/3}\"]\nanswer = 1\n"
                  "[[task]]\nquestion = \"");
        for (int i = 0; i < 200; ++i)
            out.write("очень длинный вопрос ");
        out.write("\"\noptions = [\"да\", \"нет\"]\nanswer = 1\n");
        // Closing flushes what was written; the Startup opens the file by name and must find all
        // of it.
        out.close();

        fd::app::Startup startup(file, true);
        fd::lesson::Read read = startup.takeLesson();
        // Reading alone gives a lesson even here: the sizes are judged later, by the check that
        // takeCheckedLesson() hands over.
        QVERIFY(read.lesson);
        startup.setPages(std::move(read), 1.0);
        QVERIFY(startup.firstPage().get().fits);
        const fd::lesson::Read checked = startup.takeCheckedLesson();
        QVERIFY(!checked.lesson);
        QCOMPARE(checked.problems.size(), std::size_t(2));
        QCOMPARE(checked.problems.front().place.line, 1);
        QCOMPARE(checked.problems.back().place.line, 7);
        const std::string name = file.toStdString();
        const fd::lesson::Read inTurn =
            fd::lesson::load(name, name, fd::app::lessonFont(fd::app::Face::Unicode, 24), fd::app::FormPage);
        QVERIFY(checked.problems == inTurn.problems);
    }

    // Read ahead or not, the same pictures; taken once, a picture is read afresh after.
    void picturesReadAheadAreThePictures()
    {
        // Read before any Startup exists, so these two are the plain pictures to compare with. The
        // null check matters, as samePixels() would accept two failed loads as equal.
        const QImage owl = fd::app::loadPicture(fd::assets::OwlPicture);
        const QImage page = fd::app::loadPicture(fd::assets::TaskPages[0].path);
        QVERIFY(!owl.isNull() && !page.isNull());
        fd::app::Startup startup(QString(), true);
        startup.readPicturesAhead();
        // The first round may take the pictures read ahead; the second asks again for ones already
        // taken and must get the same pixels.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(samePixels(fd::app::loadPicture(fd::assets::OwlPicture), owl));
            QVERIFY(samePixels(fd::app::loadPicture(fd::assets::TaskPages[0].path), page));
        }
    }

    // Jobs nobody took are waited for on leaving, whatever their state.
    void leavingWithJobsUntaken()
    {
        // There is nothing to compare: the test is the destructor at the closing brace, which has
        // to return without a hang or a crash although no lesson, page or picture was taken.
        fd::app::Startup startup(lessonsDir() + QStringLiteral("/comparing.toml"), true);
        startup.readPicturesAhead();
    }
};

// Supplies main() and the application object that initTestCase() reaches through qApp. The .moc is
// included after it because a Q_OBJECT class defined in a .cpp needs its generated code in the
// same file.
QTEST_MAIN(StartupTest)
#include "test_startup.moc"
