// The committed picture files: format, size, palette and transparency, as the
// program and the generator agree on them. The sizes come from the task table
// and pictures.h, the same constants the program lays its window out with; each
// picture's @2x file is held to the same rules at exactly twice the size.
//
// The files are read with the small marker/block readers below, not with Qt, so
// a reader that is lenient in the same way as a broken file cannot hide it.
// test_resource_pictures.cpp loads the same pictures the way the program does,
// and checks that each @2x file shows what its 1x picture shows.

#include "form_layout.h"
#include "pictures.h"
#include "task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// --- An independent reader of the JPEG marker segments up to the scan. ---

struct JpegHeader {
    bool jfifFirst = false; // APP0 "JFIF" right after SOI
    int frameMarker = 0;    // 0xC0 baseline, 0xC2 progressive, ...
    int precision = 0;
    int width = 0;
    int height = 0;
    std::vector<std::pair<int, int>> sampling; // per component (h, v)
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
        if (marker == 0xDA)
            return h;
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
    int frameColours = 0;      // local table if present, else global
    bool transparency = false; // a control block before the first frame sets a transparent index
    int frameLeft = -1, frameTop = -1, frameWidth = 0, frameHeight = 0;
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

// --- The committed pictures. ---

enum class Kind { Task, Digit, Owl };

struct Asset {
    std::string file; // in assets/img
    Kind kind;
    int width;
    int height;
};

// ":/img/task01.jpg" is the resource alias of assets/img/task01.jpg.
std::string fileOf(std::string_view resourcePath)
{
    constexpr std::string_view prefix = ":/img/";
    if (!resourcePath.starts_with(prefix))
        return "not-under-img/" + std::string(resourcePath);
    return std::string(resourcePath.substr(prefix.size()));
}

std::vector<Asset> committedAssets()
{
    std::vector<Asset> all;
    // The picture, and its @2x file at twice the size.
    auto add = [&](std::string_view resource, Kind kind, int width, int height) {
        constexpr int s = fd::assets::HiDpiScale;
        all.push_back({fileOf(resource), kind, width, height});
        all.push_back({fileOf(fd::assets::hiDpiPath(resource)), kind, width * s, height * s});
    };
    for (const fd::assets::TaskPage& t : fd::assets::TaskPages)
        add(t.path, Kind::Task, fd::form::place("Img_zad").width, t.height);
    for (std::string_view digit : fd::assets::DigitPictures)
        add(digit, Kind::Digit, fd::assets::DigitSize.width, fd::assets::DigitSize.height);
    add(fd::assets::OwlPicture, Kind::Owl, fd::assets::OwlSize.width, fd::assets::OwlSize.height);
    return all;
}

void PrintTo(const Asset& a, std::ostream* os) { *os << a.file; }

class CommittedPicture : public testing::TestWithParam<Asset> {};

TEST_P(CommittedPicture, FileHasTheAgreedFormat)
{
    const Asset& a = GetParam();
    const Bytes file = readFile(std::string(FD_ASSET_DIR) + "/" + a.file);
    ASSERT_FALSE(file.empty()) << a.file << " is missing or empty";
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
        // One frame over the whole picture: nothing left for a viewer to fill in.
        EXPECT_EQ(g.frameLeft, 0);
        EXPECT_EQ(g.frameTop, 0);
        EXPECT_EQ(g.frameWidth, a.width);
        EXPECT_EQ(g.frameHeight, a.height);
        EXPECT_EQ(g.frameColours, a.kind == Kind::Digit ? 64 : 256);
        EXPECT_EQ(g.transparency, a.kind == Kind::Owl);
        EXPECT_TRUE(g.trailer);
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, CommittedPicture, testing::ValuesIn(committedAssets()),
                         [](const testing::TestParamInfo<Asset>& info) {
                             std::string name = info.param.file;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

} // namespace
