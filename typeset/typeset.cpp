#include "typeset.h"

#include "markup_tokens.h"

#include <QByteArray>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace fd::typeset {

Box hbox(const std::vector<Box>& parts, double gap)
{
    Box b;
    std::vector<std::pair<double, Box>> placed;
    double x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            x += gap;
        placed.emplace_back(x, parts[i]);
        x += parts[i].width;
        b.ascent = std::max(b.ascent, parts[i].ascent);
        b.descent = std::max(b.descent, parts[i].descent);
    }
    b.width = x;
    b.paint = [placed](QPainter& p, QPointF o) {
        for (const auto& [dx, part] : placed)
            if (part.paint)
                part.paint(p, o + QPointF(dx, 0));
    };
    return b;
}

Typesetter::Typesetter(const PageStyle& style)
    : style_(style), text_{font(style.textPx, Regular), font(style.textPx, Italic), font(style.textPx, Bold)},
      frac_{font(style.fracPx, Regular), font(style.fracPx, Italic)}
{
    const QFontMetricsF fm(text_[Regular]);
    space_ = fm.horizontalAdvance(QLatin1Char(' '));
    lineSpacing_ = std::ceil(fm.lineSpacing() * 1.08);
    lineGap_ = std::round(style_.textPx * 0.18);
    axis_ = -fm.tightBoundingRect(QStringLiteral("+")).center().y();
    digitHeight_ = -QFontMetricsF(frac_[Regular]).tightBoundingRect(QStringLiteral("0123456789")).top();
}

const QFont& Typesetter::runFont(bool inFraction, Face face) const
{
    return inFraction && face != Bold ? frac_[face] : text_[face];
}

QFont Typesetter::font(int px, Face face) const
{
    // Every property said here, so nothing is taken from the application's
    // font (a painter fills in what a font leaves unsaid): the same page
    // whichever thread sets it, before or after the window sets its look.
    QFont f(style_.families);
    f.setStyleHint(QFont::AnyStyle);
    f.setStretch(QFont::AnyStretch);
    f.setLetterSpacing(QFont::PercentageSpacing, 100);
    f.setWordSpacing(0);
    f.setCapitalization(QFont::MixedCase);
    f.setKerning(true);
    f.setFixedPitch(false);
    f.setUnderline(false);
    f.setOverline(false);
    f.setStrikeOut(false);
    f.setPixelSize(px);
    f.setItalic(face == Italic);
    f.setBold(face == Bold);
    // Vertical-only hinting: crisp horizontals (bars, serifs) without
    // distorting the advance widths the layout relies on.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

Box Typesetter::text(const QString& s, const QFont& f) const
{
    const QFontMetricsF fm(f);
    Box b;
    b.width = fm.horizontalAdvance(s);
    b.ascent = fm.ascent();
    b.descent = fm.descent();
    b.paint = [s, f](QPainter& p, QPointF o) {
        p.setFont(f);
        p.drawText(o, s);
    };
    return b;
}

Box Typesetter::inlineRuns(Tokens markup, bool inFraction, std::vector<Box> parts) const
{
    using text::TokenKind;
    const int px = inFraction ? style_.fracPx : style_.textPx;
    Face face = Regular;
    QString run;
    auto flush = [&] {
        if (!run.isEmpty())
            parts.push_back(text(run, runFont(inFraction, face)));
        run.clear();
    };
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const text::Token& t = markup[i];
        if (t.kind == TokenKind::Italic) {
            flush();
            face = face == Italic ? Regular : Italic;
            // A little air after a slanted letter so it does not lean on
            // the upright character that follows.
            if (face == Regular && i + 1 < markup.size())
                parts.push_back(Box{std::round(px * 0.06), 0, 0, {}});
        } else if (t.kind == TokenKind::FractionOpen && !inFraction) {
            flush();
            // Unchecked markup may lack the '}': the rest is then the fraction.
            const text::Fraction f = text::fractionAt(markup, i);
            parts.push_back(fraction(f.numerator, f.denominator));
            i = f.close;
        } else if (t.kind == TokenKind::NoBreakSpace && i + 1 < markup.size() &&
                   markup[i + 1].kind == TokenKind::FractionOpen && !run.isEmpty() && run.back().isDigit()) {
            // "3\u00a0{3/4}" is a mixed number too, set as "3{3/4}".
        } else {
            run += QString::fromUtf8(t.text.data(), qsizetype(t.text.size()));
        }
    }
    flush();
    return hbox(parts);
}

Box Typesetter::fraction(Tokens num, Tokens den) const
{
    // The bar sits on the maths axis.
    const int rule = std::max(1, int(std::lround(style_.textPx * 0.065)));
    const int gap = std::max(2, int(std::lround(style_.fracPx * 0.14)));
    const int barTop = int(std::lround(-axis_ - rule / 2.0));
    const int numBase = barTop - gap;
    const int denBase = barTop + rule + gap + int(std::ceil(digitHeight_));
    const double overhang = std::round(style_.fracPx * 0.09);
    const double pad = std::round(style_.textPx * 0.09);

    const Box n = inlineRuns(num, true);
    const Box d = inlineRuns(den, true);
    const double bar = std::max(n.width, d.width) + 2 * overhang;

    Box b;
    b.width = bar + 2 * pad;
    b.ascent = -numBase + std::max(digitHeight_, n.ascent * 0.75);
    b.descent = denBase + d.descent * 0.3;
    b.paint = [=](QPainter& p, QPointF o) {
        const double x0 = std::round(o.x() + pad);
        const double x1 = std::round(o.x() + pad + bar);
        p.fillRect(QRectF(x0, o.y() + barTop, x1 - x0, rule), p.pen().color());
        const double mid = (x0 + x1) / 2;
        if (n.paint)
            n.paint(p, QPointF(mid - n.width / 2, o.y() + numBase));
        if (d.paint)
            d.paint(p, QPointF(mid - d.width / 2, o.y() + denBase));
    };
    return b;
}

namespace {

bool endsInDigit(const std::vector<text::Token>& word)
{
    return !word.empty() && word.back().kind == text::TokenKind::Text && word.back().text.back() >= '0' &&
           word.back().text.back() <= '9';
}

// The markup's tokens, the spaces between them dropped, word by word. A mixed
// number written with a space, "2 {1/3}", is one word, set as "2{1/3}" is: the
// whole part beside its fraction, never a line apart.
std::vector<std::vector<text::Token>> spaced(std::vector<text::Token> tokens)
{
    std::vector<std::vector<text::Token>> out(1);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const text::Token& t = tokens[i];
        const bool mixed = t.kind == text::TokenKind::Space && i + 1 < tokens.size() &&
                           tokens[i + 1].kind == text::TokenKind::FractionOpen && endsInDigit(out.back());
        if (t.kind != text::TokenKind::Space)
            out.back().push_back(t);
        else if (!out.back().empty() && !mixed)
            out.emplace_back();
    }
    if (out.back().empty())
        out.pop_back();
    return out;
}

std::vector<text::Token> tokensOf(const QByteArray& utf8)
{
    return text::tokenize(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

} // namespace

std::vector<Box> Typesetter::words(const QString& markup) const
{
    const QByteArray utf8 = markup.toUtf8();
    std::vector<Box> out;
    for (const auto& w : spaced(tokensOf(utf8)))
        out.push_back(inlineRuns(w, false));
    return out;
}

Box Typesetter::numbered(int number, const QString& markup) const
{
    // "3)" in bold, tied to the first word by a no-break space.
    const QByteArray utf8 = markup.toUtf8();
    std::vector<text::Token> tokens = tokensOf(utf8);
    tokens.insert(tokens.begin(), text::Token{text::TokenKind::NoBreakSpace, "\u00a0", 0});
    const auto pieces = spaced(std::move(tokens));
    std::vector<Box> out;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        std::vector<Box> lead;
        if (k == 0)
            lead.push_back(text(QString::number(number) + QLatin1Char(')'), text_[Bold]));
        out.push_back(inlineRuns(pieces[k], false, std::move(lead)));
    }
    return hbox(out, space_);
}

namespace {

struct Placed {
    Box box;
    double x;
    int baseline;
};

// Breaks a paragraph into the fewest lines, and among those picks the most
// even ones, so no word is left alone on a last line.
std::vector<std::vector<Box>> breakLines(const std::vector<Box>& words, double space, double width)
{
    const std::size_t n = words.size();
    auto span = [&](std::size_t i, std::size_t j) { // words [i, j)
        double w = 0;
        for (std::size_t k = i; k < j; ++k)
            w += words[k].width + (k > i ? space : 0);
        return w;
    };
    const double perLine = width * width * 100; // an extra line costs more than any raggedness
    std::vector<double> cost(n + 1, -1);
    std::vector<std::size_t> from(n + 1, 0);
    cost[0] = 0;
    for (std::size_t j = 1; j <= n; ++j) {
        for (std::size_t i = j; i-- > 0;) {
            const double w = span(i, j);
            if (w > width && j - i > 1)
                break;
            if (cost[i] < 0)
                continue;
            const double slack = width - w;
            // The last line may be short, just not a stub.
            const double ragged = j == n ? std::pow(std::max(0.0, width * 0.45 - w), 2) : slack * slack;
            const double c = cost[i] + perLine + ragged;
            if (cost[j] < 0 || c < cost[j]) {
                cost[j] = c;
                from[j] = i;
            }
        }
    }
    std::vector<std::vector<Box>> lines;
    for (std::size_t j = n; j > 0; j = from[j])
        lines.insert(lines.begin(),
                     std::vector<Box>(words.begin() + std::ptrdiff_t(from[j]), words.begin() + std::ptrdiff_t(j)));
    return lines;
}

// Options go in the first arrangement that fits: evenly spaced tab stops in
// one row, one row with equal gaps, two columns, one column.
std::vector<std::vector<std::pair<double, Box>>> arrangeOptions(const std::vector<Box>& opts, double width,
                                                                double minGap)
{
    const int n = static_cast<int>(opts.size());
    double total = 0;
    for (const Box& b : opts)
        total += b.width;
    auto fitsTabs = [&](double tab, int perRow) {
        for (int i = 0; i < n; ++i) {
            const bool lastInRow = i % perRow == perRow - 1 || i == n - 1;
            const double room = lastInRow ? width - (i % perRow) * tab : tab - minGap;
            if (opts[std::size_t(i)].width > room)
                return false;
        }
        return true;
    };
    std::vector<std::vector<std::pair<double, Box>>> rows;
    auto grid = [&](double tab, int perRow) {
        for (int i = 0; i < n; ++i) {
            if (i % perRow == 0)
                rows.emplace_back();
            rows.back().emplace_back((i % perRow) * tab, opts[std::size_t(i)]);
        }
        return rows;
    };
    for (int k = std::max(n, 4); k >= n; --k) {
        const double tab = std::floor(width / k);
        if (fitsTabs(tab, n))
            return grid(tab, n);
    }
    if (total + minGap * 1.5 * (n - 1) <= width) {
        const double gap = std::min(minGap * 3, (width - total) / std::max(1, n - 1));
        rows.emplace_back();
        double x = 0;
        for (const Box& b : opts) {
            rows.back().emplace_back(std::round(x), b);
            x += b.width + gap;
        }
        return rows;
    }
    const double half = std::floor(width / 2);
    return fitsTabs(half, 2) ? grid(half, 2) : grid(0, 1);
}

struct Block {
    std::vector<Placed> placed;
    int rows = 0;
    QImage scratch;                     // the block drawn on a tall white page
    int top = 0, bottom = 0, right = 0; // its ink
};

constexpr int kScratchPad = 100;

// draw: also draw it and find its ink; else top and bottom are the boxes' own
// extent (never less than the ink's), and nothing is drawn.
Block setBlock(const Typesetter& ts, const std::vector<std::vector<Box>>& lines,
               const std::vector<std::vector<std::pair<double, Box>>>& rows, const PageStyle& style, int pageWidth,
               double optionGap, double rowGap, bool draw = true)
{
    Block blk;
    blk.rows = int(rows.size());
    int baseline = 0;
    double prevDescent = 0;
    bool first = true;
    auto advance = [&](double ascent, double descent, double extra) {
        if (first) {
            baseline = int(std::ceil(ascent));
            first = false;
        } else {
            baseline += int(std::ceil(std::max(ts.lineSpacing(), prevDescent + ascent + ts.lineGap()) + extra));
        }
        prevDescent = descent;
    };
    for (const auto& l : lines) {
        const Box b = hbox(l, ts.spaceWidth());
        advance(b.ascent, b.descent, 0);
        blk.placed.push_back({b, 0, baseline});
    }
    bool firstRow = true;
    for (const auto& row : rows) {
        double a = 0, d = 0;
        for (const auto& [ox, b] : row) {
            a = std::max(a, b.ascent);
            d = std::max(d, b.descent);
        }
        advance(a, d, firstRow ? optionGap : rowGap);
        firstRow = false;
        for (const auto& [ox, b] : row)
            blk.placed.push_back({b, ox, baseline});
    }
    if (!draw) {
        double top = 0, bottom = 0;
        for (const Placed& pl : blk.placed) {
            top = std::min(top, pl.baseline - pl.box.ascent);
            bottom = std::max(bottom, pl.baseline + pl.box.descent);
        }
        blk.top = int(std::floor(top));
        blk.bottom = int(std::ceil(bottom));
        return blk;
    }

    const int h = baseline + 2 * kScratchPad + 100;
    blk.scratch = QImage(pageWidth, h, QImage::Format_RGB32);
    blk.scratch.fill(Qt::white);
    {
        QPainter p(&blk.scratch);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::black);
        for (const Placed& pl : blk.placed)
            pl.box.paint(p, QPointF(style.sideMargin + pl.x, pl.baseline + kScratchPad));
    }
    // The ink: rows compared whole with a white one (most of the scratch is
    // white), and a row with ink searched from the right only as far as the
    // rightmost ink found so far. RGB32 white is 0xffffffff.
    blk.top = -1;
    const std::vector<QRgb> white(std::size_t(pageWidth), 0xffffffffu);
    const std::size_t rowBytes = std::size_t(pageWidth) * sizeof(QRgb);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(blk.scratch.constScanLine(y));
        if (std::memcmp(row, white.data(), rowBytes) == 0)
            continue;
        if (blk.top < 0)
            blk.top = y;
        blk.bottom = y;
        for (int x = pageWidth - 1; x > blk.right; --x) {
            if ((row[x] & 0xffffff) != 0xffffff) {
                blk.right = x;
                break;
            }
        }
    }
    return blk;
}

struct Set {
    std::vector<std::vector<Box>> lines;
    std::vector<std::vector<std::pair<double, Box>>> rows;
};

Set setWords(const Typesetter& ts, const QString& question, const QStringList& options, int pageWidth,
             const PageStyle& style)
{
    const double width = pageWidth - 2 * style.sideMargin;
    Set set;
    set.lines = breakLines(ts.words(question), ts.spaceWidth(), width);
    std::vector<Box> opts;
    for (int i = 0; i < options.size(); ++i)
        opts.push_back(ts.numbered(i + 1, options[i]));
    set.rows = arrangeOptions(opts, width, std::round(style.textPx * 0.9));
    return set;
}

PageFit measure(const Typesetter& ts, const Set& set, int width, const PageStyle& style)
{
    // Set, not drawn: the boxes' extent holds the ink, so a page this tall has
    // at least the comfortable margins.
    const Block blk = setBlock(ts, set.lines, set.rows, style, width, style.optionGapPx, 0, false);
    PageFit fit;
    fit.height = blk.placed.empty() ? 2 * style.comfortMargin : blk.bottom - blk.top + 1 + 2 * style.comfortMargin;
    // Measured on the boxes, not the ink: ink past the page's edge is lost.
    double right = 0;
    for (const auto& line : set.lines)
        right = std::max(right, hbox(line, ts.spaceWidth()).width);
    for (const auto& row : set.rows)
        for (const auto& [ox, b] : row)
            right = std::max(right, ox + b.width);
    // Half the side margin may take ink, as on the built-in pages.
    fit.overflow = std::max(0, int(std::ceil(style.sideMargin + right - (width - style.sideMargin / 2.0))));
    return fit;
}

} // namespace

PageFit fitPage(const QString& question, const QStringList& options, int width, const PageStyle& style)
{
    const Typesetter ts(style);
    return measure(ts, setWords(ts, question, options, width, style), width, style);
}

PageFit fitEveryOrder(const QString& question, const QStringList& options, int width, const PageStyle& style)
{
    const Typesetter ts(style);
    Set set = setWords(ts, question, options, width, style);
    // Each option set once under each number it can get; then each order is only arranged.
    const int n = int(options.size());
    std::vector<Box> under;
    for (int place = 0; place < n; ++place)
        for (int option = 0; option < n; ++option)
            under.push_back(ts.numbered(place + 1, options[option]));
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        order[std::size_t(k)] = k;
    PageFit worst;
    do {
        std::vector<Box> opts;
        for (int place = 0; place < n; ++place)
            opts.push_back(under[std::size_t(place * n + order[std::size_t(place)])]);
        set.rows = arrangeOptions(opts, width - 2 * style.sideMargin, std::round(style.textPx * 0.9));
        const PageFit f = measure(ts, set, width, style);
        worst.height = std::max(worst.height, f.height);
        worst.overflow = std::max(worst.overflow, f.overflow);
    } while (std::next_permutation(order.begin(), order.end()));
    return worst;
}

QImage composePage(const QString& question, const QStringList& options, QSize size, qreal scale,
                   const PageStyle& style)
{
    const Typesetter ts(style);
    const auto [lines, rows] = setWords(ts, question, options, size.width(), style);

    // Set it tight first; then give part of the spare height to the gap
    // before the options and between option rows, so a short task does not
    // float in a sea of white.
    Block blk = setBlock(ts, lines, rows, style, size.width(), style.optionGapPx, 0);
    const int spare = size.height() - (blk.bottom - blk.top + 1) - 2 * style.comfortMargin;
    if (spare > 0) {
        const double optionGap = style.optionGapPx + std::min(spare * 0.4, ts.lineSpacing() * 0.6);
        const double rowGap = blk.rows > 1 ? std::min((spare - (optionGap - style.optionGapPx)) * 0.3 / (blk.rows - 1),
                                                      ts.lineSpacing() * 0.3)
                                           : 0;
        blk = setBlock(ts, lines, rows, style, size.width(), std::round(optionGap), std::round(rowGap));
    }

    const int inkH = blk.bottom - blk.top + 1;
    const int offset = (size.height() - inkH) / 2;
    if (offset < style.minMargin || blk.right >= size.width() - style.sideMargin / 2) {
        const QString at = scale == 1 ? QString() : QStringLiteral(" @%1x").arg(scale);
        qWarning("%s", qUtf8Printable(QStringLiteral("fraction-drill: страница задания %1×%2%3 тесна: текст высотой "
                                                     "%4 пикс., правый край на %5 пикс.")
                                          .arg(size.width())
                                          .arg(size.height())
                                          .arg(at)
                                          .arg(inkH)
                                          .arg(blk.right)));
    }

    QImage page((QSizeF(size) * scale).toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    if (scale == 1) {
        p.drawImage(QPoint(0, offset - blk.top), blk.scratch);
        return page;
    }
    // The block again, where the 1x page has it, through a scaled painter:
    // glyphs and bars are rasterised at the larger size, and whole 1x pixels
    // (baselines, bars) stay whole pixels.
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    for (const Placed& pl : blk.placed)
        pl.box.paint(p, QPointF(style.sideMargin + pl.x, pl.baseline + kScratchPad + offset - blk.top));
    return page;
}

} // namespace fd::typeset
