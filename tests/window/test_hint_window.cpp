// The hint after a wrong pick, in the window: shown with «неверно» and read
// after it, gone with the right pick, with «далее» and with a lesson that has
// none; under the page where the page leaves room, else under the verdict;
// never over the page, a button, a counter or the stopwatch, and its text whole,
// at the form's scale of 1 and as drawn smaller on a small screen (this binary
// runs at device pixel ratio 1 and 2 as well).
#include "form_page.h"
#include "generate.h"
#include "markup_tokens.h"
#include "screen_fit.h"
#include "screen_reader.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>

using namespace fd;
using fd::test::control;

namespace {

// A comparison that offers the option of the longest hint there is («сравнили
// только знаменатели»), and the same lesson's tall page: a task that fills the
// picture's whole height, with a hint of the longest a lesson may write.
const char* const ComparingLesson = "topic = \"Сравнение\"\n"
                                    "[[generate]]\n"
                                    "kind = \"compare\"\n"
                                    "count = 1\n"
                                    "pairs = \"same_numerator\"\n"
                                    "seed = 3\n";

std::string longestHint()
{
    const auto row = std::max_element(generate::mistake::All.begin(), generate::mistake::All.end(),
                                      [](const auto& a, const auto& b) { return a.hint.size() < b.hint.size(); });
    return std::string(row->hint);
}

// MaxHintLength characters of ordinary words.
std::string hintOfTheLongestLength()
{
    std::string out;
    const std::string words = "Знаменатель показывает, на сколько равных долей разделили целое, а числитель — "
                              "сколько таких долей взяли; ";
    while (QString::fromStdString(out + words).size() <= qsizetype(lesson::MaxHintLength))
        out += words;
    QString cut = QString::fromStdString(out + words).left(qsizetype(lesson::MaxHintLength) - 1);
    return cut.toStdString() + ".";
}

std::string tallLesson()
{
    return "topic = \"Высокое задание\"\n"
           "[[task]]\n"
           "question = \"Мама испекла пирог и разрезала его на {12/12} частей. Петя съел {3/12} пирога, Оля — "
           "{2/12}, а папа — {4/12} пирога. Какую часть пирога съели все вместе? Какая часть пирога осталась? "
           "Запишите ответ дробью и сократите её, если это можно.\"\n"
           "options = [\"{10/12}\", \"{2/12}\", \"{5/6}\", \"{1/6}\"]\n"
           "answer = 3\n"
           "hints = [\"" +
           hintOfTheLongestLength() + "\", \"\", \"\", \"Это часть, которая осталась.\"]\n";
}

lesson::Lesson lessonOf(const std::string& text)
{
    const lesson::Read read = lesson::parse(text, "урок.toml");
    if (!read.lesson)
        qWarning("%s", read.problems.empty() ? "no lesson" : read.problems.front().text().c_str());
    return read.lesson ? *read.lesson : lesson::Lesson{};
}

} // namespace

class HintWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<app::LessonWindow> form;

    void open(const lesson::Lesson& lesson)
    {
        form = std::make_unique<app::LessonWindow>(lesson, app::TaskPictures::typeset());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void click(const QString& name) { QTest::mouseClick(form->findChild<QAbstractButton*>(name), Qt::LeftButton); }
    void pick(int n) { click(QStringLiteral("k%1").arg(n)); }
    const drill::Task& onShow() const { return form->drillPanel().drill().task(); }
    QLabel* hint() const { return form->findChild<QLabel*>(QStringLiteral("Lbl_hint")); }
    QString heard() const { return form->drillPanel().findChild<app::Announcer*>()->lastPhrase(); }
    QRect inWindow(const QWidget* w) const { return QRect(w->mapTo(form.get(), QPoint()), w->size()); }
    // The option of the task on show whose hint is the given one.
    int optionOfHint(const std::string& written) const
    {
        const auto& hints = onShow().hints;
        const auto it = std::find(hints.begin(), hints.end(), written);
        return it == hints.end() ? 0 : int(it - hints.begin()) + 1;
    }

    // The hint on show for option n: its words, read after «Неверно.» and before
    // the count; as a whole in its place, and over nothing else of the window.
    void shownFor(int n, bool underThePage, int wrong = 1)
    {
        const drill::Task& t = onShow();
        QLabel* h = hint();
        QVERIFY(h);
        QVERIFY(h->isVisible());
        const std::string& written = t.hints[std::size_t(n - 1)];
        const QString spoken = QString::fromStdString(t.spokenHints[std::size_t(n - 1)]);
        QCOMPARE(h->text(), QString::fromStdString(text::plainText(written)));
        QCOMPARE(h->accessibleName(), spoken);
        QCOMPARE(heard(), QStringLiteral("Неверно. %1 Ошибки %2.").arg(spoken).arg(wrong));
        QCOMPARE(control<QLabel>(*form, "L_ver")->text(), QStringLiteral("неверно"));

        const QRect at = inWindow(h);
        QVERIFY2(form->rect().contains(at), "inside the window");
        QVERIFY2(h->heightForWidth(h->width()) <= h->height(), "the whole text in its place");
        QVERIFY2(QFontInfo(h->font()).pixelSize() >= app::scaled(11), "no smaller than it reads");
        for (const char* name :
             {"Shp_z", "Img_zad", "k1", "k2", "k3", "k4", "ind", "L_ver", "Btn_zd", "Btn_2", "Button2", "GroupBox1",
              "GroupBox2", "GroupBox3", "GroupBox4", "Image1", "L_tema", "Lbl_zad"}) {
            const QWidget* other = control<QWidget>(*form, name);
            QVERIFY(other);
            QVERIFY2(!at.intersects(inWindow(other)), name);
        }
        const QRect frame = inWindow(control<QWidget>(*form, "Shp_z"));
        const QRect answers = inWindow(control<QWidget>(*form, "GB1"));
        if (underThePage) {
            QVERIFY2(at.top() > frame.bottom() && at.bottom() < answers.top(), "between the page and the answers");
            QCOMPARE(at.left(), frame.left());
            QCOMPARE(at.width(), frame.width());
            // Above the line the window keeps free for a result kept on this computer.
            QVERIFY(at.bottom() < app::scaled(379));
        } else {
            QVERIFY2(answers.contains(at), "in the answer box, the page leaving no room");
        }
    }

private slots:
    void initTestCase()
    {
        app::prepareApplication(*qApp);
        app::setRunSeed(1);
    }
    void cleanup()
    {
        form.reset();
        app::setFormScale(1.0);
    }

    void hintComesWithTheWrongPickAndGoes_data()
    {
        QTest::addColumn<qreal>("scale");
        const QSize window = app::LessonWindow::FormSize;
        QTest::newRow("1x") << 1.0;
        QTest::newRow("800x600") << app::fittingScale({800, 600}, window);
        QTest::newRow("1024x600 under a panel") << app::fittingScale({1024, 560}, window);
    }
    void hintComesWithTheWrongPickAndGoes()
    {
        QFETCH(qreal, scale);
        app::setFormScale(scale);
        open(lessonOf(ComparingLesson));
        const int n = optionOfHint(longestHint());
        QVERIFY2(n > 0, "the task offers the option of the longest hint");
        pick(n);
        shownFor(n, true);
        pick(onShow().answer);
        QVERIFY(!hint()->isVisible());
        QVERIFY2(heard().startsWith(QStringLiteral("Верно.")), qPrintable(heard()));

        click(QStringLiteral("Btn_2")); // «повторить»
        pick(n);
        QVERIFY(hint()->isVisible());
        click(QStringLiteral("Btn_zd")); // «далее», unsolved: «не выполнено», and the hint goes
        QVERIFY(!hint()->isVisible());
        QCOMPARE(control<QLabel>(*form, "L_ver")->text().trimmed(), QStringLiteral("не выполнено"));
    }

    void underATallPageItTakesTheAnswerBox_data() { hintComesWithTheWrongPickAndGoes_data(); }
    void underATallPageItTakesTheAnswerBox()
    {
        QFETCH(qreal, scale);
        app::setFormScale(scale);
        open(lessonOf(tallLesson()));
        QCOMPARE(control<QWidget>(*form, "Img_zad")->height(), app::scaled(app::FormPage.maxHeight));
        pick(1);
        shownFor(1, false);
        pick(4);
        shownFor(4, false, 2);
        QCOMPARE(hint()->text(), QStringLiteral("Это часть, которая осталась."));
    }

    // A lesson used as a test: hints = false shows none, as the built-in lesson has none.
    void aLessonWithoutHintsShowsNone()
    {
        std::string off = ComparingLesson;
        off.insert(off.find('\n') + 1, "hints = false\n");
        open(lessonOf(off));
        pick(onShow().answer % onShow().optionCount() + 1);
        QCOMPARE(heard().left(9), QStringLiteral("Неверно. "));
        QVERIFY(heard().endsWith(QStringLiteral("Неверно. Ошибки 1.")));
        QVERIFY2(!hint(), "never made");
        form = std::make_unique<app::LessonWindow>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        pick(1);
        QVERIFY(!hint());
    }
};

QTEST_MAIN(HintWindow)
#include "test_hint_window.moc"
