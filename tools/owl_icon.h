#pragma once
// The program's icon: the mascot owl, drawn afresh at any size from the code that
// draws mascot.gif. Shared by the desktop icons (fd-owlicon) and Windows' .ico (fd-owlico).

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>

namespace fdgen {

// Where the owl's ink lies on its page (fd::assets::OwlSize), found by drawing it large.
QRectF owlBounds();
// The owl centred on a transparent side × side square, a little clear of the edges; ARGB32.
QImage drawOwlIcon(int side, const QRectF& owl);

// Qt's raster engine picks its blending code by the CPU's vector extensions, and
// those round an antialiased edge's channels a level apart from one machine to the
// next. A changed drawing moves far more than that.
constexpr int kRoundingLevels = 2;

struct Difference {
    int levels = 0; // the largest channel difference
    QPoint at;
};

// Between two ARGB32 images of one size.
Difference largestDifference(const QImage& a, const QImage& b);

// The main of fd-owlicon and fd-owlico, "TOOL [--check] TARGET": Qt set up to
// draw without a screen, then job(TARGET, whether to check)'s exit status; for
// other words, `usage` on standard error and 2.
int runIconTool(int argc, char** argv, const char* usage, int (*job)(const QString& target, bool check));

} // namespace fdgen
