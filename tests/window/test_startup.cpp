// What the start-up does ahead gives what doing it in turn gives: the command
// line's request, the lesson read, its first page and its checked pages, the
// first pictures.
#include "pages.h"
#include "startup.h"
#include "window_fixture.h"

#include <QCommandLineParser>
#include <QTemporaryDir>

namespace {

using Action = fd::app::CommandLine::Action;

// Runs the words through a fresh parser, so no row sees what another left behind. The program's
// name goes first because QCommandLineParser takes the first word for it and does not parse it.
fd::app::CommandLine parsed(const QStringList& words)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("check"), QString()});
    // A value name makes the option take the next word: in "--pictures out урок.toml" the
    // directory is "out", and only the lesson is left as a file.
    parser.addOption({QStringLiteral("pictures"), QString(), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("platform"), QString(), QStringLiteral("NAME")});
    return fd::app::parseCommandLine(parser, QStringList{QStringLiteral("fraction-drill")} + words);
}

// Sets the file alone and leaves the other fields at their defaults. An empty name asks for the
// built-in lesson.
fd::app::CommandLine opening(const QString& file)
{
    fd::app::CommandLine request;
    request.file = file;
    return request;
}

QString lessonsDir() { return QStringLiteral(FD_LESSONS_DIR); }

// QImage's == also compares the formats, so both are brought to one format first; otherwise equal
// pictures stored differently would not match. Two null images count as the same, so callers that
// could get one check for it.
bool samePixels(QImage a, QImage b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fd::app::prepareApplication(*qApp); }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("mistaken");
        const QString f = QStringLiteral("урок.toml");
        QTest::newRow("built-in lesson") << QStringList{} << int(Action::Window) << QString() << false;
        QTest::newRow("a file") << QStringList{f} << int(Action::Window) << f << false;
        QTest::newRow("check") << QStringList{QStringLiteral("--check"), f} << int(Action::Check) << f << false;
        QTest::newRow("pictures") << QStringList{QStringLiteral("--pictures"), QStringLiteral("out"), f}
                                  << int(Action::Pictures) << f << false;
        // One dash on purpose: in its default mode QCommandLineParser would read -platform as a
        // run of one-letter options. "xcb" must be taken as the option's value and not as a second
        // file.
        QTest::newRow("Qt's own option") << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), f}
                                         << int(Action::Window) << f << false;
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << int(Action::Help) << QString() << false;
        QTest::newRow("help with Qt's options")
            << QStringList{QStringLiteral("--help-all")} << int(Action::Help) << QString() << false;
        QTest::newRow("version") << QStringList{QStringLiteral("-v")} << int(Action::Version) << QString() << false;
        // In the rows that expect a mistake the action and the file only fill their columns;
        // commandLine() does not compare them.
        QTest::newRow("two files") << QStringList{f, f} << 0 << QString() << true;
        QTest::newRow("check and pictures")
            << QStringList{QStringLiteral("--check"), QStringLiteral("--pictures"), QStringLiteral("out"), f} << 0
            << QString() << true;
        QTest::newRow("check without a file") << QStringList{QStringLiteral("--check")} << 0 << QString() << true;
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--colour")} << 0 << QString() << true;
    }

    void commandLine()
    {
        QFETCH(QStringList, words);
        QFETCH(int, action);
        QFETCH(QString, file);
        QFETCH(bool, mistaken);
        const fd::app::CommandLine request = parsed(words);
        QCOMPARE(!request.mistake.isEmpty(), mistaken);
        if (!mistaken) {
            QCOMPARE(int(request.action), action);
            QCOMPARE(request.file, file);
        }
    }

    void aFileLessonReadAheadIsReadAsInTurn()
    {
        const QString file = lessonsDir() + QStringLiteral("/comparing.toml");
        const std::string name = file.toStdString();
        // The reference: the same file read directly, without Startup. The expected values below
        // come from it, since the lesson read ahead is moved away.
        const fd::lesson::Read inTurn = fd::lesson::load(name, name, fd::app::lessonFont(fd::app::Face::Unicode, 24));
        QVERIFY(inTurn.lesson);

        fd::app::Startup startup(opening(file));
        fd::lesson::Read read = startup.takeLesson();
        QVERIFY(read.lesson);
        QCOMPARE(read.lesson->tasks.size(), inTurn.lesson->tasks.size());
        // Hands the lesson over, so read must not be used after this and its task count is
        // compared above. The scale 1.0 has to match the one given to drawPage below, or the
        // pixels would differ.
        startup.setPages(std::move(read), 1.0);
        const fd::app::TaskPictures::FirstPage first = startup.firstPage().get();
        const fd::drill::Task& task = inTurn.lesson->tasks.front();
        QVERIFY(first.words == fd::app::TaskPictures::wordsOf(task));
        QVERIFY(first.fits);
        QCOMPARE(first.height, fd::lesson::pageHeight(task));
        QVERIFY(samePixels(first.picture, fd::lesson::drawPage(task, 1.0)));
        // Gives back the lesson handed to setPages, now with the outcome of the check of its
        // pages.
        const fd::lesson::Read checked = startup.takeCheckedLesson();
        QVERIFY(checked.lesson);
        QVERIFY(checked.problems.empty());
    }

    // The first page fits, a later one does not: the check ahead refuses the lesson.
    void aPageThatDoesNotFitIsFoundAhead()
    {
        // Declared before startup and so destroyed after it: the file stays in place as long as
        // any of startup's jobs could be reading it.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("long.toml"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("topic = \"Дроби\"\n"
                  "[[task]]\nquestion = \"Какая дробь больше?\"\noptions = [\"{1/2}\", \"{1/3}\"]\nanswer = 1\n"
                  "[[task]]\nquestion = \"");
        // 200 times 21 characters makes a question of 4200 characters, far more than a page holds.
        for (int i = 0; i < 200; ++i)
            out.write("очень длинный вопрос ");
        out.write("\"\noptions = [\"да\", \"нет\"]\nanswer = 1\n");
        // Closing writes out what is still buffered; a reader started earlier could find the file
        // cut short.
        out.close();

        fd::app::Startup startup(opening(file));
        fd::lesson::Read read = startup.takeLesson();
        // Reading alone accepts the lesson, as the text is well formed; only the check of the
        // pages finds that one is too long.
        QVERIFY(read.lesson);
        startup.setPages(std::move(read), 1.0);
        QVERIFY(startup.firstPage().get().fits);
        const fd::lesson::Read checked = startup.takeCheckedLesson();
        QVERIFY(!checked.lesson);
        QVERIFY(!checked.problems.empty());
        QCOMPARE(checked.problems.front().place.line, 7);
    }

    // Read ahead or not, the same pictures; taken once, a picture is read afresh after.
    void picturesReadAheadAreThePictures()
    {
        const QImage owl = fd::app::loadPicture(fd::assets::OwlPicture);
        const QImage page = fd::app::loadPicture(fd::assets::TaskPages[0].path);
        // Without this a picture that fails to load would pass below, null being equal to null.
        QVERIFY(!owl.isNull() && !page.isNull());
        fd::app::Startup startup(opening(QString()));
        startup.readPicturesAhead();
        // The first round may get the pictures read ahead; by the second they have been taken and
        // must be loaded again with the same result.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(samePixels(fd::app::loadPicture(fd::assets::OwlPicture), owl));
            QVERIFY(samePixels(fd::app::loadPicture(fd::assets::TaskPages[0].path), page));
        }
    }

    // Jobs nobody took are waited for on leaving, whatever their state.
    void leavingWithJobsUntaken()
    {
        // There is nothing to compare: the test passes if startup's destructor, run at the closing
        // brace, returns with the lesson and picture jobs still untaken.
        fd::app::Startup startup(opening(lessonsDir() + QStringLiteral("/comparing.toml")));
        startup.readPicturesAhead();
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
