// The built-in pictures and their decoders.
//
// The format checks read the committed files with the small marker/block readers
// below rather than with the decoders under test, so a decoder that is lenient in
// the same way as a broken file cannot hide it.

#include "embedded.h"
#include "picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using fd::assets::DecodeResult;
using fd::assets::Picture;
using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes assetFile(const std::string& name) { return readFile(std::string(FD_ASSET_DIR) + "/" + name); }
Bytes fixtureFile(const std::string& name) { return readFile(std::string(FD_FIXTURE_DIR) + "/" + name); }

int red(std::uint32_t p) { return (p >> 16) & 0xFF; }
int green(std::uint32_t p) { return (p >> 8) & 0xFF; }
int blue(std::uint32_t p) { return p & 0xFF; }
int alpha(std::uint32_t p) { return p >> 24; }

// --- An independent reader of the JPEG marker segments up to the scan. ---

struct JpegHeader {
    bool jfifFirst = false; // APP0 "JFIF" right after SOI
    int frameMarker = 0;    // 0xC0 baseline, 0xC2 progressive, ...
    int precision = 0;
    int width = 0;
    int height = 0;
    std::vector<std::pair<int, int>> sampling; // per component (h, v)
    std::size_t scanStart = 0;                 // first byte of entropy-coded data
    bool endsWithEoi = false;
    std::string problem;
};

JpegHeader readJpegHeader(const Bytes& b)
{
    JpegHeader h;
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
        h.problem = "no SOI";
        return h;
    }
    h.endsWithEoi = b[b.size() - 2] == 0xFF && b[b.size() - 1] == 0xD9;
    std::size_t p = 2;
    bool first = true;
    while (p + 4 <= b.size()) {
        if (b[p] != 0xFF) {
            h.problem = "no marker at " + std::to_string(p);
            return h;
        }
        const int marker = b[p + 1];
        const std::size_t length = std::size_t{b[p + 2]} << 8 | b[p + 3];
        if (length < 2 || p + 2 + length > b.size()) {
            h.problem = "segment overruns the file";
            return h;
        }
        const std::uint8_t* seg = &b[p + 4];
        const std::size_t segLength = length - 2;
        if (first)
            h.jfifFirst = marker == 0xE0 && segLength >= 5 && std::memcmp(seg, "JFIF", 5) == 0;
        first = false;
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            if (segLength < 6 || segLength < 6 + 3 * std::size_t{seg[5]}) {
                h.problem = "short frame header";
                return h;
            }
            h.frameMarker = marker;
            h.precision = seg[0];
            h.height = seg[1] << 8 | seg[2];
            h.width = seg[3] << 8 | seg[4];
            for (int c = 0; c < seg[5]; ++c)
                h.sampling.emplace_back(seg[7 + 3 * c] >> 4, seg[7 + 3 * c] & 0x0F);
        }
        p += 2 + length;
        if (marker == 0xDA) {
            h.scanStart = p;
            return h;
        }
    }
    h.problem = "no scan";
    return h;
}

// --- An independent reader of the GIF blocks up to the trailer. ---

struct GifHeader {
    std::string version;
    int width = 0;
    int height = 0;
    int globalColours = 0;
    int frameColours = 0; // local table if present, else global
    bool transparency = false; // a control block before the first frame sets a transparent index
    int frameLeft = -1, frameTop = -1, frameWidth = 0, frameHeight = 0;
    std::size_t lzwStart = 0; // the minimum code size byte of the first frame
    bool trailer = false;
    std::string problem;
};

GifHeader readGifHeader(const Bytes& b)
{
    GifHeader g;
    if (b.size() < 13) {
        g.problem = "short";
        return g;
    }
    g.version.assign(b.begin(), b.begin() + 6);
    g.width = b[6] | b[7] << 8;
    g.height = b[8] | b[9] << 8;
    std::size_t p = 13;
    if (b[10] & 0x80) {
        g.globalColours = 2 << (b[10] & 7);
        p += 3 * static_cast<std::size_t>(g.globalColours);
    }
    auto skipSubBlocks = [&] {
        while (p < b.size() && b[p] != 0)
            p += 1 + b[p];
        ++p;
    };
    bool frameSeen = false;
    while (p < b.size()) {
        const int introducer = b[p++];
        if (introducer == 0x3B) {
            g.trailer = true;
            return g;
        }
        if (introducer == 0x21 && p + 1 < b.size()) {
            const int label = b[p++];
            if (!frameSeen && label == 0xF9 && b[p] == 4 && p + 4 < b.size())
                g.transparency = (b[p + 1] & 1) != 0;
            skipSubBlocks();
        } else if (introducer == 0x2C && p + 9 <= b.size()) {
            const int flags = b[p + 8];
            if (!frameSeen) {
                g.frameLeft = b[p] | b[p + 1] << 8;
                g.frameTop = b[p + 2] | b[p + 3] << 8;
                g.frameWidth = b[p + 4] | b[p + 5] << 8;
                g.frameHeight = b[p + 6] | b[p + 7] << 8;
                g.frameColours = (flags & 0x80) ? 2 << (flags & 7) : g.globalColours;
            }
            p += 9;
            if (flags & 0x80)
                p += 3 * static_cast<std::size_t>(2 << (flags & 7));
            if (!frameSeen)
                g.lzwStart = p;
            frameSeen = true;
            ++p; // minimum code size
            skipSubBlocks();
        } else {
            g.problem = "unknown block at " + std::to_string(p - 1);
            return g;
        }
    }
    g.problem = "no trailer";
    return g;
}

// --- A minimal GIF writer for shapes the committed pictures do not have. ---
//
// Every pixel is a literal 2-bit code; a clear code after each pair keeps the code
// width at 3 bits, so no LZW dictionary is needed and any index 0..3 can be written
// whatever the colour table holds.

struct Rgb {
    std::uint8_t r, g, b;
};

struct GifShape {
    int screenWidth = 1, screenHeight = 1;
    std::vector<Rgb> global; // 2 or 4 entries, or none
    int left = 0, top = 0, width = 1, height = 1;
    std::vector<Rgb> local;
    bool interlaced = false;
    std::vector<std::uint8_t> indices; // natural row order
};

void put16(Bytes& out, int v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putTable(Bytes& out, const std::vector<Rgb>& table)
{
    for (const Rgb& c : table) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
}

std::uint8_t tableFlags(const std::vector<Rgb>& table)
{
    return table.empty() ? 0 : static_cast<std::uint8_t>(0x80 | (table.size() == 4 ? 1 : 0));
}

Bytes makeGif(const GifShape& s)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, s.screenWidth);
    put16(out, s.screenHeight);
    out.push_back(tableFlags(s.global));
    out.push_back(0);
    out.push_back(0);
    putTable(out, s.global);

    out.push_back(0x2C);
    put16(out, s.left);
    put16(out, s.top);
    put16(out, s.width);
    put16(out, s.height);
    out.push_back(static_cast<std::uint8_t>(tableFlags(s.local) | (s.interlaced ? 0x40 : 0)));
    putTable(out, s.local);

    std::vector<int> rows;
    if (s.interlaced) {
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < s.height; y += step)
                rows.push_back(y);
    } else {
        for (int y = 0; y < s.height; ++y)
            rows.push_back(y);
    }
    std::vector<int> codes;
    int inPair = 0;
    for (int y : rows)
        for (int x = 0; x < s.width; ++x) {
            if (inPair++ % 2 == 0)
                codes.push_back(4); // clear
            codes.push_back(s.indices[static_cast<std::size_t>(y * s.width + x)]);
        }
    codes.push_back(5); // end of information

    Bytes packed;
    unsigned bits = 0, count = 0;
    for (int code : codes) {
        bits |= static_cast<unsigned>(code) << count;
        count += 3;
        while (count >= 8) {
            packed.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        packed.push_back(static_cast<std::uint8_t>(bits));

    out.push_back(2); // minimum code size
    for (std::size_t i = 0; i < packed.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(i),
                   packed.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

std::uint32_t argb(Rgb c) { return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

// --- The committed pictures. ---

enum class Kind { Task, Digit, Mascot };

struct Asset {
    std::string file;
    Kind kind;
    int number;
    int width;
    int height;
};

std::vector<Asset> committedAssets()
{
    std::vector<Asset> all;
    const int taskHeights[] = {181, 220, 290, 227, 219, 197, 179, 233, 234, 219};
    for (int n = 1; n <= fd::assets::kTaskPictureCount; ++n)
        all.push_back({(n < 10 ? "task0" : "task") + std::to_string(n) + ".jpg", Kind::Task, n, 730, taskHeights[n - 1]});
    for (int d = 0; d < fd::assets::kDigitGlyphCount; ++d)
        all.push_back({"digit" + std::to_string(d) + ".gif", Kind::Digit, d, 26, 40});
    all.push_back({"mascot.gif", Kind::Mascot, 0, 67, 78});
    return all;
}

std::span<const std::uint8_t> embeddedBytes(const Asset& a)
{
    switch (a.kind) {
    case Kind::Task: return fd::assets::taskPictureBytes(a.number);
    case Kind::Digit: return fd::assets::digitGlyphBytes(a.number);
    case Kind::Mascot: return fd::assets::mascotBytes();
    }
    return {};
}

DecodeResult decodeAsset(const Asset& a)
{
    return a.kind == Kind::Task ? fd::assets::decodeJpeg(embeddedBytes(a)) : fd::assets::decodeGif(embeddedBytes(a));
}

void PrintTo(const Asset& a, std::ostream* os) { *os << a.file; }

class CommittedPicture : public testing::TestWithParam<Asset> {};

TEST_P(CommittedPicture, EmbeddedBytesAreTheCommittedFile)
{
    const Asset& a = GetParam();
    const Bytes file = assetFile(a.file);
    ASSERT_FALSE(file.empty()) << a.file << " is missing from " << FD_ASSET_DIR;
    const auto embedded = embeddedBytes(a);
    ASSERT_EQ(embedded.size(), file.size());
    EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), file.begin()));
}

TEST_P(CommittedPicture, FileHasTheAgreedFormat)
{
    const Asset& a = GetParam();
    const Bytes file = assetFile(a.file);
    ASSERT_FALSE(file.empty()) << a.file;
    if (a.kind == Kind::Task) {
        const JpegHeader h = readJpegHeader(file);
        ASSERT_EQ(h.problem, "");
        EXPECT_TRUE(h.jfifFirst);
        EXPECT_EQ(h.frameMarker, 0xC0) << "baseline, not progressive";
        EXPECT_EQ(h.precision, 8);
        EXPECT_EQ(h.width, a.width);
        EXPECT_EQ(h.height, a.height);
        using Factors = std::pair<int, int>;
        EXPECT_THAT(h.sampling, testing::ElementsAre(Factors{1, 1}, Factors{1, 1}, Factors{1, 1}));
        EXPECT_TRUE(h.endsWithEoi);
    } else {
        const GifHeader g = readGifHeader(file);
        ASSERT_EQ(g.problem, "");
        EXPECT_EQ(g.version, a.kind == Kind::Digit ? "GIF87a" : "GIF89a");
        EXPECT_EQ(g.width, a.width);
        EXPECT_EQ(g.height, a.height);
        EXPECT_EQ(g.frameColours, a.kind == Kind::Digit ? 64 : 256);
        EXPECT_EQ(g.transparency, a.kind == Kind::Mascot);
        EXPECT_TRUE(g.trailer);
    }
}

TEST_P(CommittedPicture, DecodesToTheExpectedPicture)
{
    const Asset& a = GetParam();
    const DecodeResult r = decodeAsset(a);
    ASSERT_TRUE(r.ok()) << r.error;
    const Picture& p = r.picture;
    ASSERT_EQ(p.width, a.width);
    ASSERT_EQ(p.height, a.height);
    ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(a.width) * a.height);
    EXPECT_TRUE(std::all_of(p.pixels.begin(), p.pixels.end(), [](std::uint32_t px) { return alpha(px) == 0 || alpha(px) == 255; }));

    switch (a.kind) {
    case Kind::Task: {
        const std::uint32_t corner = p.at(0, 0);
        EXPECT_GE(std::min({red(corner), green(corner), blue(corner)}), 245) << std::hex << corner;
        const auto darkest = *std::min_element(p.pixels.begin(), p.pixels.end(), [](std::uint32_t x, std::uint32_t y) {
            return red(x) + green(x) + blue(x) < red(y) + green(y) + blue(y);
        });
        EXPECT_LE(std::max({red(darkest), green(darkest), blue(darkest)}), 40) << std::hex << darkest;
        EXPECT_TRUE(std::all_of(p.pixels.begin(), p.pixels.end(), [](std::uint32_t px) { return alpha(px) == 255; }));
        break;
    }
    case Kind::Digit: {
        const std::uint32_t ground = p.at(0, 0);
        EXPECT_EQ(alpha(ground), 255);
        for (int channel : {red(ground), green(ground), blue(ground)}) {
            EXPECT_GE(channel, 236) << std::hex << ground;
            EXPECT_LE(channel, 244) << std::hex << ground;
        }
        EXPECT_NE(std::find(p.pixels.begin(), p.pixels.end(), 0xFF040204u), p.pixels.end()) << "no ink";
        break;
    }
    case Kind::Mascot:
        EXPECT_EQ(alpha(p.at(0, 0)), 0);
        EXPECT_EQ(alpha(p.at(p.width / 2, p.height / 2)), 255);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, CommittedPicture, testing::ValuesIn(committedAssets()),
                         [](const testing::TestParamInfo<Asset>& info) {
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(EmbeddedPictures, NumbersOutsideTheRangeGiveNoBytes)
{
    EXPECT_TRUE(fd::assets::taskPictureBytes(0).empty());
    EXPECT_TRUE(fd::assets::taskPictureBytes(fd::assets::kTaskPictureCount + 1).empty());
    EXPECT_TRUE(fd::assets::taskPictureBytes(-1).empty());
    EXPECT_TRUE(fd::assets::digitGlyphBytes(-1).empty());
    EXPECT_TRUE(fd::assets::digitGlyphBytes(fd::assets::kDigitGlyphCount).empty());
}

// --- Damaged input: an error the caller sees, never a crash. ---

enum class Format { Jpeg, Gif };

enum class Expect {
    Error,       // clearly broken: must be refused
    NoCrash,     // damage the format cannot always detect: decode or refuse, but stay sane
};

struct Damaged {
    std::string name;
    Format format;
    std::function<Bytes()> make;
    Expect expect = Expect::Error;
    std::string inError = {}; // when set, the error must mention this
};

Bytes task1() { return assetFile("task01.jpg"); }
Bytes mascot() { return assetFile("mascot.gif"); }

Bytes truncated(Bytes b, std::size_t length)
{
    b.resize(std::min(length, b.size()));
    return b;
}

Bytes withJpegSize(Bytes b, int width, int height)
{
    const JpegHeader h = readJpegHeader(b);
    // SOF: FF C0, length (2), precision, height (2), width (2)
    for (std::size_t p = 2; p + 9 < b.size(); ++p)
        if (b[p] == 0xFF && b[p + 1] == h.frameMarker) {
            b[p + 5] = static_cast<std::uint8_t>(height >> 8);
            b[p + 6] = static_cast<std::uint8_t>(height);
            b[p + 7] = static_cast<std::uint8_t>(width >> 8);
            b[p + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    return b;
}

Bytes withGifScreen(Bytes b, int width, int height)
{
    b[6] = static_cast<std::uint8_t>(width);
    b[7] = static_cast<std::uint8_t>(width >> 8);
    b[8] = static_cast<std::uint8_t>(height);
    b[9] = static_cast<std::uint8_t>(height >> 8);
    return b;
}

// Flips bits across the middle of the compressed data, leaving every header intact.
Bytes scrambled(Bytes b, std::size_t dataStart)
{
    for (std::size_t p = dataStart + (b.size() - dataStart) / 3; p < dataStart + (b.size() - dataStart) / 2; p += 7)
        if (b[p] != 0xFF && b[p] != 0x00)
            b[p] ^= 0x5A;
    return b;
}

std::vector<Damaged> damagedInputs()
{
    std::vector<Damaged> cases = {
        {"jpeg_empty", Format::Jpeg, [] { return Bytes{}; }},
        {"jpeg_garbage", Format::Jpeg, [] { return Bytes{'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'}; }},
        {"jpeg_signature_then_garbage", Format::Jpeg, [] { return Bytes{0xFF, 0xD8, 0xFF, 0x13, 0x37, 0x00, 0x42}; }},
        {"jpeg_broken_signature", Format::Jpeg, [] { Bytes b = task1(); b[1] ^= 0xFF; return b; }},
        {"jpeg_truncated_to_10", Format::Jpeg, [] { return truncated(task1(), 10); }},
        {"jpeg_truncated_to_half", Format::Jpeg, [] { Bytes b = task1(); return truncated(b, b.size() / 2); }},
        {"jpeg_truncated_by_20", Format::Jpeg, [] { Bytes b = task1(); return truncated(b, b.size() - 20); }},
        {"jpeg_truncated_by_1", Format::Jpeg, [] { Bytes b = task1(); return truncated(b, b.size() - 1); }},
        {"jpeg_early_end_marker_in_scan", Format::Jpeg, [] {
             Bytes b = task1();
             const std::size_t mid = readJpegHeader(b).scanStart + (b.size() - readJpegHeader(b).scanStart) / 2;
             b[mid] = 0xFF;
             b[mid + 1] = 0xD9;
             return b;
         }},
        {"jpeg_scrambled_scan", Format::Jpeg, [] { Bytes b = task1(); return scrambled(b, readJpegHeader(b).scanStart); },
         Expect::NoCrash},
        {"jpeg_huge_dimensions", Format::Jpeg, [] { return withJpegSize(task1(), 16000, 16000); }, Expect::Error,
         "16000x16000"},

        {"gif_empty", Format::Gif, [] { return Bytes{}; }},
        {"gif_garbage", Format::Gif, [] { return Bytes{'n', 'o', 't', ' ', 'a', ' ', 'G', 'I', 'F'}; }},
        {"gif_signature_then_garbage", Format::Gif, [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 0x13, 0x37}; }},
        {"gif_broken_signature", Format::Gif, [] { Bytes b = mascot(); b[0] = 'J'; return b; }},
        {"gif_truncated_to_10", Format::Gif, [] { return truncated(mascot(), 10); }},
        {"gif_truncated_to_half", Format::Gif, [] { Bytes b = mascot(); return truncated(b, b.size() / 2); }},
        {"gif_truncated_by_20", Format::Gif, [] { Bytes b = mascot(); return truncated(b, b.size() - 20); }},
        {"gif_truncated_by_1", Format::Gif, [] { Bytes b = mascot(); return truncated(b, b.size() - 1); }},
        {"gif_digit_truncated_to_half", Format::Gif, [] { Bytes b = assetFile("digit0.gif"); return truncated(b, b.size() / 2); }},
        {"gif_scrambled_lzw", Format::Gif, [] { Bytes b = mascot(); return scrambled(b, readGifHeader(b).lzwStart + 2); },
         Expect::NoCrash},
        {"gif_bad_lzw_code_size", Format::Gif, [] { Bytes b = mascot(); b[readGifHeader(b).lzwStart] = 12; return b; }},
        {"gif_zero_screen", Format::Gif, [] { return withGifScreen(mascot(), 0, 0); }},
        {"gif_huge_screen", Format::Gif, [] { return withGifScreen(mascot(), 16000, 16000); }, Expect::Error, "16000x16000"},
        // A 2-colour table but a pixel written as index 3.
        {"gif_index_beyond_colour_table", Format::Gif, [] {
             GifShape s;
             s.screenWidth = s.width = 2;
             s.global = {{0, 0, 0}, {255, 255, 255}};
             s.indices = {1, 3};
             return makeGif(s);
         }},
    };
    return cases;
}

void PrintTo(const Damaged& d, std::ostream* os) { *os << d.name; }

class DamagedInput : public testing::TestWithParam<Damaged> {};

TEST_P(DamagedInput, GivesAnErrorOrASanePicture)
{
    const Damaged& d = GetParam();
    const Bytes bytes = d.make();
    const DecodeResult r = d.format == Format::Jpeg ? fd::assets::decodeJpeg(bytes) : fd::assets::decodeGif(bytes);
    if (d.expect == Expect::Error || !r.ok()) {
        EXPECT_FALSE(r.ok());
        EXPECT_THAT(r.error, testing::StartsWith(d.format == Format::Jpeg ? "JPEG: " : "GIF: "));
        EXPECT_GT(r.error.size(), 6u);
        EXPECT_TRUE(r.picture.empty()) << "an error and a picture at once";
        if (!d.inError.empty()) {
            EXPECT_THAT(r.error, testing::HasSubstr(d.inError));
        }
    } else {
        EXPECT_FALSE(r.picture.empty());
        EXPECT_EQ(r.picture.pixels.size(), static_cast<std::size_t>(r.picture.width) * r.picture.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Decoders, DamagedInput, testing::ValuesIn(damagedInputs()),
                         [](const testing::TestParamInfo<Damaged>& info) { return info.param.name; });

// --- Shapes the committed pictures do not exercise. ---

TEST(GifDecoder, PutsInterlacedRowsInPlace)
{
    const std::vector<Rgb> palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    GifShape s;
    s.screenWidth = s.width = 2;
    s.screenHeight = s.height = 10; // all four passes, with a short last one
    s.global = palette;
    s.interlaced = true;
    for (int y = 0; y < s.height; ++y)
        s.indices.insert(s.indices.end(), 2, static_cast<std::uint8_t>(y % 4));

    const DecodeResult r = fd::assets::decodeGif(makeGif(s));
    ASSERT_TRUE(r.ok()) << r.error;
    for (int y = 0; y < s.height; ++y)
        EXPECT_EQ(r.picture.at(1, y), argb(palette[static_cast<std::size_t>(y % 4)])) << "row " << y;
}

TEST(GifDecoder, PlacesAFrameWithItsOwnColoursOnTheScreen)
{
    const Rgb blue{0, 0, 255}, white{255, 255, 255};
    GifShape s;
    s.screenWidth = 4;
    s.screenHeight = 3;
    s.global = {{255, 0, 0}, {0, 255, 0}};
    s.left = 2; // three columns wide, so the last one hangs over the right edge
    s.top = 1;
    s.width = 3;
    s.height = 2;
    s.local = {blue, white};
    s.indices = {0, 1, 1, 1, 0, 0};

    const DecodeResult r = fd::assets::decodeGif(makeGif(s));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.picture.width, 4);
    ASSERT_EQ(r.picture.height, 3);
    EXPECT_EQ(r.picture.at(2, 1), argb(blue));
    EXPECT_EQ(r.picture.at(3, 1), argb(white));
    EXPECT_EQ(r.picture.at(2, 2), argb(white));
    EXPECT_EQ(r.picture.at(3, 2), argb(blue));
    for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {1, 1}, {0, 2}})
        EXPECT_EQ(alpha(r.picture.at(x, y)), 0) << x << "," << y << " is outside the frame";
}

// Small pictures in the JPEG variants the committed ones avoid: a flat colour on
// each half, sampled well away from the seam.
struct JpegVariantCase {
    const char* file;
    Rgb left;
    Rgb right;
};

void PrintTo(const JpegVariantCase& c, std::ostream* os) { *os << c.file; }

class JpegVariant : public testing::TestWithParam<JpegVariantCase> {};

TEST_P(JpegVariant, DecodesToRgb)
{
    const JpegVariantCase& c = GetParam();
    const DecodeResult r = fd::assets::decodeJpeg(fixtureFile(c.file));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.picture.width, 32);
    ASSERT_EQ(r.picture.height, 16);
    for (auto [x, expected] : {std::pair{3, c.left}, {28, c.right}}) {
        const std::uint32_t px = r.picture.at(x, 8);
        EXPECT_EQ(alpha(px), 255);
        EXPECT_NEAR(red(px), expected.r, 12) << std::hex << px;
        EXPECT_NEAR(green(px), expected.g, 12) << std::hex << px;
        EXPECT_NEAR(blue(px), expected.b, 12) << std::hex << px;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JpegVariant,
                         testing::Values(JpegVariantCase{"progressive.jpg", {255, 0, 0}, {0, 0, 255}}, // and 4:2:0
                                         JpegVariantCase{"gray.jpg", {0x20, 0x20, 0x20}, {0xE0, 0xE0, 0xE0}}),
                         [](const testing::TestParamInfo<JpegVariantCase>& info) {
                             const std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
