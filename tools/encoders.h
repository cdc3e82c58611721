#pragma once
// File writers for the generated pictures.

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace fdgen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// An indexed picture ready for GIF: one palette index per pixel.
struct Indexed {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> index;
    std::vector<Rgb> palette; // exactly the size written to the file (a power of two)
    int transparent = -1;     // palette index marked transparent, -1 for none
};

// Baseline JFIF, 4:4:4, so thin strokes keep their colour and shape.
bool writeJpeg(const QImage& image, const QString& path, int quality);

// gif89 selects the GIF89a header (needed for a transparent index).
bool writeGif(const Indexed& picture, const QString& path, bool gif89);

// Median-cut palette of at most maxColours entries for the given colours,
// weighted by how often each occurs. Deterministic for a given input.
std::vector<Rgb> medianCut(const std::vector<Rgb>& pixels, int maxColours);

int nearest(const std::vector<Rgb>& palette, Rgb c, int first = 0);

} // namespace fdgen
