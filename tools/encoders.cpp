/*
 * Writes finished pictures as JPEG and GIF through libjpeg and giflib, and reduces full-colour
 * pixels to a small palette. Each writer opens its own output and returns false when it can't be
 * opened. The palette functions touch no files: medianCut chooses the colours, and nearest turns
 * one colour into an index in such a palette, the form writeGif takes its pixels in. Nothing is
 * kept between calls.
 */
#include "encoders.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <map>

#include <gif_lib.h>
#include <jpeglib.h>

namespace fdgen {

bool writeJpeg(const QImage& image, const QString& path, int quality)
{
    // RGB888 stores three bytes per pixel in R, G, B order, which is what input_components and
    // JCS_RGB promise libjpeg below.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!out)
        return false;

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);

    cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that must be set first. They also fill in the
    // quantisation tables and sampling factors, so quality and sampling have to be changed after
    // this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution chroma: subsampling smears the edges of thin letters.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are fetched one by one because QImage may pad each to a 4-byte boundary. The cast
        // only satisfies libjpeg's signature; compression reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffered data may reach the disk only at fclose, so a full disk can first show here.
    return std::fclose(out) == 0;
}

bool writeGif(const Indexed& pic, const QString& path, bool gif89)
{
    int err = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &err);
    if (!gif)
        return false;
    EGifSetGifVersion(gif, gif89);

    std::vector<GifColorType> colours(pic.palette.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = GifColorType{pic.palette[i].r, pic.palette[i].g, pic.palette[i].b};
    // giflib returns null unless the number of colours is a power of two. From here on ok guards
    // each step, so map is not dereferenced when it is null.
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    bool ok = map != nullptr;

    const int background = pic.transparent >= 0 ? pic.transparent : 0;
    ok = ok && EGifPutScreenDesc(gif, pic.width, pic.height, map->BitsPerPixel, background, map) == GIF_OK;
    if (ok && pic.transparent >= 0) {
        // The transparency extension applies to the image that follows it, so it must come after
        // the screen descriptor and before the image descriptor.
        GraphicsControlBlock gcb{};
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = pic.transparent;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, pic.width, pic.height, false, nullptr) == GIF_OK;
    // EGifPutLine wants a writable buffer, while the picture is const, so each row is copied here
    // first.
    std::vector<GifPixelType> line(static_cast<std::size_t>(pic.width));
    for (int y = 0; ok && y < pic.height; ++y) {
        std::copy_n(pic.index.begin() + static_cast<std::ptrdiff_t>(y) * pic.width, pic.width, line.begin());
        ok = EGifPutLine(gif, line.data(), pic.width) == GIF_OK;
    }
    // Closing runs after a failed step too, since it releases the encoder. It also writes the end
    // of the file, so its failure counts as a failed write.
    if (EGifCloseFile(gif, &err) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    // giflib creates its files private to the owner; these are for everyone.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    return ok;
}

namespace {

// One distinct colour and the number of pixels that have it.
struct Entry {
    Rgb c;
    long weight;
};

int channel(const Rgb& c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

} // namespace

std::vector<Rgb> medianCut(const std::vector<Rgb>& pixels, int maxColours)
{
    // The key packs a colour as 0xRRGGBB. An ordered map lists colours by key whatever the order
    // of the pixels, which keeps the palette repeatable.
    std::map<std::uint32_t, long> counts;
    for (const Rgb& p : pixels)
        ++counts[(std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b];
    std::vector<Entry> all;
    for (const auto& [key, n] : counts)
        all.push_back({Rgb{std::uint8_t(key >> 16), std::uint8_t(key >> 8), std::uint8_t(key)}, n});

    std::vector<Rgb> palette;
    // With few enough colours they are returned exactly, and the palette may be shorter than
    // maxColours. Empty input ends here too, with an empty palette.
    if (static_cast<int>(all.size()) <= maxColours) {
        for (const Entry& e : all)
            palette.push_back(e.c);
        return palette;
    }

    // Boxes are index ranges into 'all'; always split the box with the
    // widest weighted channel range, at its weighted median.
    struct Box {
        std::size_t begin, end;
    };
    std::vector<Box> boxes{{0, all.size()}};
    auto spread = [&](const Box& b, int& axis) {
        // Starting below zero makes the first axis win even at range 0. On a tie the earlier axis
        // stays: red, then green, then blue.
        int best = -1;
        for (int a = 0; a < 3; ++a) {
            int lo = 255, hi = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, channel(all[i].c, a));
                hi = std::max(hi, channel(all[i].c, a));
            }
            if (hi - lo > best) {
                best = hi - lo;
                axis = a;
            }
        }
        return best;
    };
    while (static_cast<int>(boxes.size()) < maxColours) {
        int pick = -1, pickAxis = 0;
        long pickScore = 0;
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            if (boxes[k].end - boxes[k].begin < 2)
                continue;
            int axis = 0;
            const int s = spread(boxes[k], axis);
            long w = 0;
            for (std::size_t i = boxes[k].begin; i < boxes[k].end; ++i)
                w += all[i].weight;
            // Range times pixel count: a box of range 10 with 99 pixels scores 1000 and is split
            // before one of range 40 with 9 pixels, which scores 400.
            const long score = long(s) * (1 + w);
            if (pick < 0 || score > pickScore) {
                pick = static_cast<int>(k);
                pickScore = score;
                pickAxis = axis;
            }
        }
        if (pick < 0)
            break;
        // A copy, because the slot is overwritten below before b.end is used for the second half.
        Box b = boxes[static_cast<std::size_t>(pick)];
        // Sorting stays inside this box, so the ranges of the other boxes remain valid. Being
        // stable, it gives equal channel values a fixed order.
        std::stable_sort(
            all.begin() + static_cast<std::ptrdiff_t>(b.begin), all.begin() + static_cast<std::ptrdiff_t>(b.end),
            [&](const Entry& x, const Entry& y) { return channel(x.c, pickAxis) < channel(y.c, pickAxis); });
        long total = 0;
        for (std::size_t i = b.begin; i < b.end; ++i)
            total += all[i].weight;
        long acc = 0;
        std::size_t cut = b.begin + 1;
        // Stopping before the last entry leaves both halves non-empty. Weights 5, 1, 1, 1 cut
        // after the first, as 5 * 2 >= 8; weights 1, 1, 6 never reach half and cut before the
        // last.
        for (std::size_t i = b.begin; i < b.end - 1; ++i) {
            acc += all[i].weight;
            cut = i + 1;
            if (acc * 2 >= total)
                break;
        }
        boxes[static_cast<std::size_t>(pick)] = {b.begin, cut};
        boxes.push_back({cut, b.end});
    }
    for (const Box& b : boxes) {
        double r = 0, g = 0, bl = 0, w = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            r += double(all[i].c.r) * double(all[i].weight);
            g += double(all[i].c.g) * double(all[i].weight);
            bl += double(all[i].c.b) * double(all[i].weight);
            w += double(all[i].weight);
        }
        // The weighted mean, rounded to nearest: 10 three times and 20 once give 12.5, stored as
        // 13. No box is empty, so w is at least 1.
        palette.push_back(Rgb{std::uint8_t(r / w + 0.5), std::uint8_t(g / w + 0.5), std::uint8_t(bl / w + 0.5)});
    }
    return palette;
}

// Searches from first onwards, so a caller can keep lower entries out of the match. The result
// indexes the whole palette, and on a tie the lower index wins. At least one entry must exist from
// first on, or first itself comes back.
int nearest(const std::vector<Rgb>& palette, Rgb c, int first)
{
    int best = first;
    long bestD = -1;
    for (int i = first; i < static_cast<int>(palette.size()); ++i) {
        const long dr = long(palette[static_cast<std::size_t>(i)].r) - c.r;
        const long dg = long(palette[static_cast<std::size_t>(i)].g) - c.g;
        const long db = long(palette[static_cast<std::size_t>(i)].b) - c.b;
        // Green weighs most to the eye.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

} // namespace fdgen
