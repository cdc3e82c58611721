#pragma once
// A small typesetter for the task pages: runs of text and stacked fractions
// sitting on a common baseline, wrapped into the fewest and most even lines,
// and a row/grid of options.
//
// Markup understood by Typesetter::words():
//   {12/7}   a stacked fraction (numerator and denominator may use _..._)
//   _x_      italic (letters standing for numbers)
//   ' '      a place where the line may break; U+00A0 keeps words together
// It is meant for markup that passed checkMarkup() (markup.h). Anything else
// still comes back, in finite time, just not set the way it was meant.

#include "markup_tokens.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace fd::typeset {

struct Box {
    double width = 0;
    double ascent = 0;                             // above the baseline, room the line must leave
    double descent = 0;                            // below the baseline
    std::function<void(QPainter&, QPointF)> paint; // origin: left end of the baseline
};

struct PageStyle {
    QStringList families{QStringLiteral("Liberation Serif")};
    int textPx = 28;        // body text
    int fracPx = 26;        // numerals of stacked fractions
    int sideMargin = 28;    // left and right
    int minMargin = 14;     // nothing may come closer to the top or bottom edge
    int comfortMargin = 26; // top and bottom margin the spacing aims for
    int optionGapPx = 12;   // least extra space between the question and the options
};

class Typesetter {
public:
    explicit Typesetter(const PageStyle& style);

    // Breakable pieces of a markup string, in order.
    std::vector<Box> words(const QString& markup) const;
    // An option: its number, bold, as "3)" before the markup, all one box.
    Box numbered(int number, const QString& markup) const;

    double spaceWidth() const { return space_; }
    double lineSpacing() const { return lineSpacing_; }
    double lineGap() const { return lineGap_; }

private:
    enum Face { Regular, Italic, Bold };
    QFont font(int px, Face face) const;
    const QFont& runFont(bool inFraction, Face face) const;
    Box text(const QString& s, const QFont& f) const;
    using Tokens = std::span<const text::Token>;
    Box fraction(Tokens num, Tokens den) const;
    // One word's markup, set as one box; parts: boxes that come before its own, in the same run.
    Box inlineRuns(Tokens markup, bool inFraction, std::vector<Box> parts = {}) const;

    PageStyle style_;
    // Built once: a QFont keeps the engine it found, so each run measured
    // with it skips the font cache's lookup (and its lock, which the window's
    // own font loads take too).
    QFont text_[3];
    QFont frac_[2]; // regular and italic; the option numbers are never in a fraction
    double axis_ = 0;        // the maths axis above the baseline: the middle of a plus sign
    double digitHeight_ = 0; // of the fraction numerals
    double space_ = 0;
    double lineSpacing_ = 0;
    double lineGap_ = 0;
};

Box hbox(const std::vector<Box>& parts, double gap = 0);

// A whole task page: the question wrapped to the width, the numbered options
// below it, the block centred vertically on white. The layout is always the
// one of size; scale > 1 draws that same layout on a page scale times larger,
// with the type set at scale times its size (any ratio, 1.5 too: drawn afresh,
// never enlarged).
QImage composePage(const QString& question, const QStringList& options, QSize size, qreal scale = 1,
                   const PageStyle& style = PageStyle{});

// How a page of that width sets the words, before anything is drawn.
struct PageFit {
    int height = 0;   // the least page height that keeps the comfortable margins
    int overflow = 0; // pixels by which the widest line reaches into the right margin; 0 if none
};
PageFit fitPage(const QString& question, const QStringList& options, int width,
                const PageStyle& style = PageStyle{});
// The same over every order of the options, as a lesson that shuffles them
// may show the page: the greatest height and overflow of any order. Each
// option is set once under each number, so this costs little more than one fit.
PageFit fitEveryOrder(const QString& question, const QStringList& options, int width,
                      const PageStyle& style = PageStyle{});

} // namespace fd::typeset
