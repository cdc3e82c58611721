// The typesetter on bad task words: the check names the problem and the
// column, and the typesetter always returns.
#include "form_layout.h"
#include "markup.h"
#include "typeset.h"

#include "task.h"

#include <QGuiApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>
#include <ostream>
#include <string>
#include <string_view>

namespace fd::typeset {

// Runs one table of malformed markup through two parametrised suites: the first compares the
// problem and column that checkMarkup returns with the row, the second hands the same text to
// composePage and asks only for a page of the right size. Two further tests cover markup that must
// be accepted and the splitting of a line into boxes around a mixed number. The typesetting tests
// share one QGuiApplication, made in suite set-up before anything is drawn; the checkMarkup tests
// need none. The PrintTo overloads make failures readable.
void PrintTo(const MarkupError& e, std::ostream* os) { *os << describe(e.problem) << " at column " << e.column; }

namespace {

using namespace std::string_view_literals;

struct BadCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // A plain literal ends at its first NUL, so a row with a NUL inside needs the sv suffix to
    // keep the rest.
    std::string_view markup;
    MarkupProblem problem;
    int column; // 1-based, in characters
};

// Cyrillic before the fault shows that the column counts characters, not bytes.
const BadCase kBad[] = {
    {"UnclosedBrace", "дробь {12/7", MarkupProblem::UnclosedBrace, 7},
    {"LoneOpenBrace", "{", MarkupProblem::UnclosedBrace, 1},
    {"UnclosedBraceBeforeMoreWords", "{1/2 и {3/4}", MarkupProblem::UnclosedBrace, 1},
    {"StrayCloseBrace", "12/7} часа", MarkupProblem::StrayCloseBrace, 5},
    {"NestedBrace", "{1{2/3}}", MarkupProblem::NestedBrace, 3},
    {"SpaceInFraction", "{1 /2}", MarkupProblem::SpaceInFraction, 3},
    {"EmptyNumerator", "дробь {/7}", MarkupProblem::EmptyNumerator, 8},
    {"NoBreakSpaceIsNoNumerator", "{\u00a0/7}", MarkupProblem::EmptyNumerator, 3},
    {"EmptyDenominator", "{12/}", MarkupProblem::EmptyDenominator, 5},
    {"EmptyFraction", "и {}", MarkupProblem::EmptyFraction, 4},
    {"FractionWithoutSlash", "{12}", MarkupProblem::NoSlash, 4},
    {"SecondSlash", "{1/2/3}", MarkupProblem::ExtraSlash, 5},
    {"ItalicUnclosedAtEnd", "при _a", MarkupProblem::UnclosedItalic, 5},
    {"ItalicUnclosedBeforeSpace", "при _a > 4", MarkupProblem::UnclosedItalic, 5},
    {"StrayUnderscore", "ответ_", MarkupProblem::UnclosedItalic, 6},
    {"ItalicAcrossFractionBar", "{_x/5_}", MarkupProblem::UnclosedItalic, 2},
    {"ItalicAroundFraction", "_a{1/2}_", MarkupProblem::UnclosedItalic, 1},
    {"EmptyItalic", "a __ b", MarkupProblem::EmptyItalic, 4},
    {"Asterisk", "*1)* да", MarkupProblem::Asterisk, 1},
    {"Tab", "да\tнет", MarkupProblem::ControlCharacter, 3},
    {"Nul", "да\0нет"sv, MarkupProblem::ControlCharacter, 3},
    {"Empty", "", MarkupProblem::Empty, 1},
    {"OnlySpaces", " \u00a0 ", MarkupProblem::Empty, 1},
    {"InvalidByte", "дробь \xff", MarkupProblem::InvalidUtf8, 7},
    {"LoneContinuationByte", "x\x80", MarkupProblem::InvalidUtf8, 2},
    {"TruncatedSequence", "д\xd0", MarkupProblem::InvalidUtf8, 2},
    {"TruncatedInsideFraction", "{1/\xe2\x82}", MarkupProblem::InvalidUtf8, 4},
    {"Overlong", "\xc0\xaf", MarkupProblem::InvalidUtf8, 1},
    {"Surrogate", "\xed\xa0\x80", MarkupProblem::InvalidUtf8, 1},
    {"BeyondUnicode", "\xf4\x90\x80\x80", MarkupProblem::InvalidUtf8, 1},
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::string caseName(const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; }

class BadMarkup : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadMarkup, IsRefusedWithItsProblemAndColumn)
{
    const BadCase& c = GetParam();
    // Markup that is accepted gives nullopt, which equals no MarkupError, so it fails here too.
    EXPECT_EQ(checkMarkup(c.markup), (MarkupError{c.problem, c.column}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadMarkup, ::testing::ValuesIn(kBad), caseName);

TEST(GoodMarkup, SlashOutsideAFractionAndItalicInsideOneAreText)
{
    for (std::string_view m : {"70\u00a0км/ч"sv, "{_x_/5}"sv, "{4/_a_} и _a_ > 4"sv})
        EXPECT_EQ(checkMarkup(m), std::nullopt) << m;
}

// The typesetter draws with real fonts, so it needs a QGuiApplication; the
// offscreen platform needs no display.
class TypesetterOnBadMarkup : public ::testing::TestWithParam<BadCase> {
protected:
    static void SetUpTestSuite()
    {
        // The TEST_P and TEST_F tests on this fixture count as separate suites, so set-up can run
        // twice in a process, which may hold only one application object.
        if (QGuiApplication::instance())
            return;
        // Must come before the constructor below, which picks the platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv, so they are static and live as long
        // as it does.
        static int argc = 1;
        static char arg0[] = "fd_unit_typeset";
        static char* argv[] = {arg0, nullptr};
        static QGuiApplication app(argc, argv);
    }
};

TEST_P(TypesetterOnBadMarkup, ReturnsAPage)
{
    const std::string_view m = GetParam().markup;
    const QString markup = QString::fromUtf8(m.data(), static_cast<qsizetype>(m.size()));
    const QImage page = composePage(markup, {markup, markup}, QSize(fd::form::place("Img_zad").width, 200));
    EXPECT_EQ(page.size(), QSize(fd::form::place("Img_zad").width, 200));
}

INSTANTIATE_TEST_SUITE_P(Cases, TypesetterOnBadMarkup, ::testing::ValuesIn(kBad), caseName);

// A mixed number written with a space is set as one written without: the whole
// part beside its fraction, one unbreakable piece. Other spaces still break.
TEST_F(TypesetterOnBadMarkup, SetsAMixedNumberAsOnePiece)
{
    const Typesetter ts{PageStyle{}};
    const std::vector<Box> spaced = ts.words(QStringLiteral("равно 2 {1/3}"));
    const std::vector<Box> tied = ts.words(QStringLiteral("равно 2\u00a0{1/3}"));
    const std::vector<Box> tight = ts.words(QStringLiteral("равно 2{1/3}"));
    // ASSERT, not EXPECT: index 1 is read below and must exist.
    ASSERT_EQ(spaced.size(), 2u);
    ASSERT_EQ(tied.size(), 2u);
    ASSERT_EQ(tight.size(), 2u);
    // Equal widths show that the space in "2 {1/3}" adds no gap.
    EXPECT_DOUBLE_EQ(spaced[1].width, tight[1].width);
    EXPECT_DOUBLE_EQ(tied[1].width, tight[1].width);
    // The comma ends the number, so "2," and the fraction stay two pieces.
    EXPECT_EQ(ts.words(QStringLiteral("2, {1/3}")).size(), 2u);
    EXPECT_EQ(ts.words(QStringLiteral("числа 2 и {1/3}")).size(), 4u);
}

// The page's fonts are its own: the same page before and after the
// application's font is set, so a page set on a helper thread while the
// window sets up its look is the page set after.
TEST_F(TypesetterOnBadMarkup, PagesDoNotTakeTheApplicationsFont)
{
    const QString question = QStringLiteral("Какая из дробей больше: {3/7} или _x_?");
    const QStringList options{QStringLiteral("{3/7}"), QStringLiteral("_x_ ≠ {5/7}")};
    const QSize size(fd::form::place("Img_zad").width, 200);
    const QImage before = composePage(question, options, size);
    const QFont original = QGuiApplication::font();
    QFont odd(QStringLiteral("Liberation Sans"));
    odd.setStyleHint(QFont::Monospace);
    odd.setLetterSpacing(QFont::PercentageSpacing, 150);
    odd.setWordSpacing(12);
    odd.setCapitalization(QFont::AllUppercase);
    odd.setStretch(QFont::Condensed);
    QGuiApplication::setFont(odd);
    const QImage after = composePage(question, options, size);
    QGuiApplication::setFont(original);
    EXPECT_TRUE(before == after);
}

} // namespace
} // namespace fd::typeset
