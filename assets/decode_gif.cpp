// GIF decoding through giflib's record-by-record interface.
//
// Not DGifSlurp: it allocates every frame's raster from the frame header before
// we could apply a size limit, and decodes all frames of an animation when we
// want only the first. Reading record by record also keeps de-interlacing in our
// hands. The rest of the file is still walked to the trailer, so a truncated
// file is an error even when the first frame is intact.

#include "decode_limits.h"
#include "picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <gif_lib.h>

namespace fd::assets {
namespace {

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

// giflib treats a short count as a read failure, which is how the end of the
// data turns into D_GIF_ERR_READ_FAILED rather than a read past it.
int readFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    if (length <= 0)
        return 0;
    const std::size_t n = std::min(static_cast<std::size_t>(length), reader->size - reader->pos);
    std::memcpy(buffer, reader->data + reader->pos, n);
    reader->pos += n;
    return static_cast<int>(n);
}

std::string giflibError(int code)
{
    const char* text = GifErrorString(code);
    return std::string("GIF: ") + (text ? text : "error " + std::to_string(code));
}

// Closes the file on every path; close() lets the success path see its error.
class OpenGif {
public:
    explicit OpenGif(GifFileType* gif) : gif_(gif) {}
    OpenGif(const OpenGif&) = delete;
    OpenGif& operator=(const OpenGif&) = delete;
    ~OpenGif() { close(); }

    GifFileType* get() const { return gif_; }

    int close()
    {
        int error = D_GIF_SUCCEEDED;
        if (gif_ && DGifCloseFile(gif_, &error) == GIF_OK)
            error = D_GIF_SUCCEEDED;
        gif_ = nullptr;
        return error;
    }

private:
    GifFileType* gif_;
};

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint32_t> palette; // 0xFFRRGGBB
    std::vector<GifPixelType> indices;
};

// Copied out at once: giflib replaces gif->Image.ColorMap at the next image record.
std::string readFrame(GifFileType* gif, Frame& frame)
{
    const GifImageDesc& desc = gif->Image;
    if (!detail::sanePictureSize(static_cast<std::uint64_t>(std::max(desc.Width, 0)),
                                 static_cast<std::uint64_t>(std::max(desc.Height, 0))))
        return "GIF: frame size " + std::to_string(desc.Width) + "x" + std::to_string(desc.Height)
             + " is empty or too large";

    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0 || map->ColorCount > 256)
        return "GIF: the frame has no colour table";
    frame.palette.resize(static_cast<std::size_t>(map->ColorCount));
    for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        frame.palette[static_cast<std::size_t>(i)] =
            0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
    }

    frame.left = desc.Left;
    frame.top = desc.Top;
    frame.width = desc.Width;
    frame.height = desc.Height;
    frame.indices.assign(static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height), 0);

    // Interlaced rows arrive in four passes: every 8th row from 0, every 8th
    // from 4, every 4th from 2, every 2nd from 1.
    static constexpr int kPassStart[] = {0, 4, 2, 1};
    static constexpr int kPassStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? kPassStart[pass] : 0;
        const int step = desc.Interlace ? kPassStep[pass] : 1;
        for (int y = start; y < desc.Height; y += step) {
            GifPixelType* row = frame.indices.data() + static_cast<std::size_t>(y) * desc.Width;
            if (DGifGetLine(gif, row, desc.Width) == GIF_ERROR)
                return giflibError(gif->Error);
        }
    }
    return {};
}

std::string skipImageData(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        return giflibError(gif->Error);
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
            return giflibError(gif->Error);
    return {};
}

// Places the first frame on the logical screen; the screen outside it stays transparent.
std::string compose(const GifFileType* gif, const Frame& frame, int transparent, Picture& out)
{
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    const std::size_t colours = frame.palette.size();
    for (int fy = 0; fy < frame.height; ++fy) {
        const int y = frame.top + fy;
        for (int fx = 0; fx < frame.width; ++fx) {
            const GifPixelType index = frame.indices[static_cast<std::size_t>(fy) * frame.width + fx];
            std::uint32_t argb = 0;
            if (index != transparent) {
                if (index >= colours)
                    return "GIF: pixel index " + std::to_string(index) + " is outside the "
                         + std::to_string(colours) + "-colour table";
                argb = frame.palette[index];
            }
            const int x = frame.left + fx;
            if (x < out.width && y < out.height)
                out.pixels[static_cast<std::size_t>(y) * out.width + x] = argb;
        }
    }
    return {};
}

std::string decodeOpen(GifFileType* gif, Picture& out)
{
    if (!detail::sanePictureSize(static_cast<std::uint64_t>(std::max(gif->SWidth, 0)),
                                 static_cast<std::uint64_t>(std::max(gif->SHeight, 0))))
        return "GIF: screen size " + std::to_string(gif->SWidth) + "x" + std::to_string(gif->SHeight)
             + " is empty or too large";

    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    Frame frame;
    bool haveFrame = false;

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return giflibError(gif->Error);

        switch (type) {
        case IMAGE_DESC_RECORD_TYPE: {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                return giflibError(gif->Error);
            std::string error = haveFrame ? skipImageData(gif) : readFrame(gif, frame);
            if (!error.empty())
                return error;
            haveFrame = true;
            break;
        }
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return giflibError(gif->Error);
            // The control block that counts is the last one before the first frame;
            // its data is the first sub-block, length byte first.
            if (!haveFrame && code == GRAPHICS_EXT_FUNC_CODE && block
                && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR)
                return "GIF: malformed graphics control block";
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return giflibError(gif->Error);
            break;
        }
        case TERMINATE_RECORD_TYPE:
            if (!haveFrame)
                return "GIF: no image in the data";
            return compose(gif, frame, control.TransparentColor, out);
        default:
            return giflibError(D_GIF_ERR_WRONG_RECORD);
        }
    }
}

} // namespace

DecodeResult decodeGif(std::span<const std::uint8_t> bytes)
{
    DecodeResult result;
    if (bytes.empty()) {
        result.error = "GIF: no data";
        return result;
    }

    MemoryReader reader{bytes.data(), bytes.size(), 0};
    int openError = D_GIF_SUCCEEDED;
    OpenGif file(DGifOpen(&reader, readFromMemory, &openError));
    if (!file.get()) {
        result.error = giflibError(openError);
        return result;
    }

    try {
        result.error = decodeOpen(file.get(), result.picture);
    } catch (const std::bad_alloc&) {
        result.error = "GIF: out of memory";
    }
    const int closeError = file.close();
    if (result.error.empty() && closeError != D_GIF_SUCCEEDED)
        result.error = giflibError(closeError);
    if (!result.ok())
        result.picture = {};
    return result;
}

} // namespace fd::assets
