// Seven-segment digits for the stopwatch face: dark segments on a faintly
// mottled grey, like an old pocket LCD.
#include "drawing.h"

#include "pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace fdgen {
namespace {

constexpr int kW = fd::assets::DigitSize.width, kH = fd::assets::DigitSize.height;
constexpr Rgb kInk{4, 2, 4};
constexpr int kGroundLo = 236, kGroundHi = 244;
constexpr int kGreyLevels = kGroundHi - kGroundLo + 1; // palette 0..8
constexpr int kInkIndex = kGreyLevels;                 // palette 9
constexpr int kEdgeLevels = 64 - kGreyLevels - 1;      // palette 10..63, ink over ground

// The same ground under every digit: value noise from a fixed seed. At a
// larger scale the same lattice is sampled finer, so the mottling keeps its
// place and only the grain is per (smaller) pixel.
std::vector<std::uint8_t> ground(int scale)
{
    std::uint32_t state = 0x2545F491u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    constexpr int cell = 5;
    constexpr int gw = kW / cell + 2, gh = kH / cell + 2;
    double lattice[gh][gw];
    for (auto& row : lattice)
        for (double& v : row)
            v = double(next() % 1000) / 999.0;
    const int w = kW * scale, h = kH * scale;
    std::vector<std::uint8_t> g(std::size_t(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / (cell * scale), fy = double(y) / (cell * scale);
            const int ix = int(fx), iy = int(fy);
            const double tx = fx - ix, ty = fy - iy;
            const double top = lattice[iy][ix] * (1 - tx) + lattice[iy][ix + 1] * tx;
            const double bot = lattice[iy + 1][ix] * (1 - tx) + lattice[iy + 1][ix + 1] * tx;
            const double grain = (double(next() % 1000) / 999.0 - 0.5) * 0.35;
            const double v = std::clamp(top * (1 - ty) + bot * ty + grain, 0.0, 1.0);
            g[std::size_t(y * w + x)] = std::uint8_t(kGroundLo + std::lround(v * (kGroundHi - kGroundLo)));
        }
    }
    return g;
}

// Segment order a b c d e f g; bit set = lit.
constexpr std::array<std::uint8_t, fd::assets::DigitCount> kSegments = {
    0b0111111, // 0 abcdef
    0b0000110, // 1 bc
    0b1011011, // 2 abdeg
    0b1001111, // 3 abcdg
    0b1100110, // 4 bcfg
    0b1101101, // 5 acdfg
    0b1111101, // 6 acdefg
    0b0000111, // 7 abc
    0b1111111, // 8
    0b1101111, // 9 abcdfg
};

QPainterPath segmentPath(int segment)
{
    // Centre lines of the frame; edges land on whole pixels so the long
    // sides stay sharp and only the mitred tips are antialiased.
    constexpr double t = 4, h = t / 2, gap = 1.0;
    constexpr double xl = 5, xr = 21, yt = 5, ym = 20, yb = 35;
    auto horizontal = [&](double y) {
        QPainterPath p;
        p.moveTo(xl + gap, y);
        p.lineTo(xl + gap + h, y - h);
        p.lineTo(xr - gap - h, y - h);
        p.lineTo(xr - gap, y);
        p.lineTo(xr - gap - h, y + h);
        p.lineTo(xl + gap + h, y + h);
        p.closeSubpath();
        return p;
    };
    auto vertical = [&](double x, double y0, double y1) {
        QPainterPath p;
        p.moveTo(x, y0 + gap);
        p.lineTo(x + h, y0 + gap + h);
        p.lineTo(x + h, y1 - gap - h);
        p.lineTo(x, y1 - gap);
        p.lineTo(x - h, y1 - gap - h);
        p.lineTo(x - h, y0 + gap + h);
        p.closeSubpath();
        return p;
    };
    switch (segment) {
    case 0: return horizontal(yt);
    case 1: return vertical(xr, yt, ym);
    case 2: return vertical(xr, ym, yb);
    case 3: return horizontal(yb);
    case 4: return vertical(xl, ym, yb);
    case 5: return vertical(xl, yt, ym);
    default: return horizontal(ym);
    }
}

} // namespace

Indexed drawDigit(int d, int scale)
{
    const int w = kW * scale, h = kH * scale;
    QImage cover(w, h, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    {
        QPainter p(&cover);
        p.scale(scale, scale);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (int s = 0; s < 7; ++s)
            if (kSegments[std::size_t(d)] & (1u << s))
                p.drawPath(segmentPath(s));
    }

    Indexed out;
    out.width = w;
    out.height = h;
    for (int i = 0; i < kGreyLevels; ++i) {
        const auto v = std::uint8_t(kGroundLo + i);
        out.palette.push_back({v, v, v});
    }
    out.palette.push_back(kInk);
    constexpr double mid = (kGroundLo + kGroundHi) / 2.0;
    for (int k = 1; k <= kEdgeLevels; ++k) {
        const double a = double(k) / (kEdgeLevels + 1);
        auto mix = [&](int ink) { return std::uint8_t(std::lround(mid * (1 - a) + ink * a)); };
        out.palette.push_back({mix(kInk.r), mix(kInk.g), mix(kInk.b)});
    }

    const auto g = ground(scale);
    out.index.resize(std::size_t(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int alpha = qAlpha(cover.pixel(x, y));
            const long level = std::lround(alpha / 255.0 * (kEdgeLevels + 1));
            std::uint8_t idx;
            if (level <= 0)
                idx = std::uint8_t(g[std::size_t(y * w + x)] - kGroundLo);
            else if (level > kEdgeLevels)
                idx = kInkIndex;
            else
                idx = std::uint8_t(kInkIndex + level);
            out.index[std::size_t(y * w + x)] = idx;
        }
    }
    return out;
}

} // namespace fdgen
