// JPEG decoding through libjpeg's decompression interface.
//
// libjpeg reports errors by calling error_exit, which must not return. We leave
// through longjmp back into decodeInto(); that function and the libjpeg frames
// below it hold only trivially destructible objects, so the jump skips no
// destructor. The pixel vector lives in the caller and survives the jump.

#include "decode_limits.h"
#include "picture.h"

#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdio> // jpeglib.h uses FILE and size_t without including anything
#include <new>
#include <string>
#include <type_traits>

#include <jpeglib.h>

namespace fd::assets {
namespace {

struct ErrorManager {
    jpeg_error_mgr base; // first, so libjpeg's cinfo->err points at the whole struct
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct Session {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
};

static_assert(std::is_trivially_destructible_v<Session>);

[[noreturn]] void leaveWithMessage(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are how libjpeg reports damaged data it papers over: a premature end of
// the file is padded with an EOI and decodes to grey. For us any of them means the
// bytes are not the picture they claim to be.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        leaveWithMessage(cinfo);
}

void discardMessage(j_common_ptr) {}

void setMessage(Session& s, const char* text)
{
    std::snprintf(s.err.message, sizeof s.err.message, "%s", text);
}

bool decodeInto(Session& s, const std::uint8_t* data, std::size_t size, Picture& out)
{
    s.cinfo.err = jpeg_std_error(&s.err.base);
    s.err.base.error_exit = leaveWithMessage;
    s.err.base.emit_message = onMessage;
    s.err.base.output_message = discardMessage;
    if (setjmp(s.err.jump))
        return false;

    jpeg_create_decompress(&s.cinfo);
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&s.cinfo, TRUE) != JPEG_HEADER_OK) {
        setMessage(s, "no image in the data");
        return false;
    }
    if (!detail::sanePictureSize(s.cinfo.image_width, s.cinfo.image_height)) {
        std::snprintf(s.err.message, sizeof s.err.message, "picture size %ux%u is empty or too large",
                      static_cast<unsigned>(s.cinfo.image_width), static_cast<unsigned>(s.cinfo.image_height));
        return false;
    }

#if defined(JCS_EXTENSIONS)
    // libjpeg-turbo writes 0xAARRGGBB words itself on a little-endian machine, opaque.
    constexpr bool direct = std::endian::native == std::endian::little;
#else
    constexpr bool direct = false;
#endif
#if defined(JCS_EXTENSIONS)
    s.cinfo.out_color_space = direct ? JCS_EXT_BGRA : JCS_RGB;
#else
    s.cinfo.out_color_space = JCS_RGB;
#endif
    jpeg_start_decompress(&s.cinfo);
    if (s.cinfo.output_components != (direct ? 4 : 3)) {
        setMessage(s, "cannot convert the picture to RGB");
        return false;
    }

    const std::size_t width = s.cinfo.output_width;
    const std::size_t height = s.cinfo.output_height;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.assign(width * height, 0); // may throw; decodeJpeg catches it
    // From libjpeg's pool, so jpeg_destroy_decompress frees it however we leave.
    JSAMPARRAY row = direct ? nullptr
                            : (*s.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.cinfo), JPOOL_IMAGE,
                                                           static_cast<JDIMENSION>(width * 3), 1);
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        const std::size_t y = s.cinfo.output_scanline;
        std::uint32_t* dst = out.pixels.data() + y * width;
        JSAMPROW target = direct ? reinterpret_cast<JSAMPROW>(dst) : row[0];
        if (jpeg_read_scanlines(&s.cinfo, &target, 1) != 1) {
            setMessage(s, "no scanline returned");
            return false;
        }
        if (direct)
            continue;
        const JSAMPLE* src = row[0];
        for (std::size_t x = 0; x < width; ++x, src += 3)
            dst[x] = 0xFF000000u | (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
    }
    jpeg_finish_decompress(&s.cinfo);
    return true;
}

} // namespace

DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes)
{
    DecodeResult result;
    if (bytes.empty()) {
        result.error = "JPEG: no data";
        return result;
    }

    Session s{}; // zeroed: jpeg_destroy_decompress is then safe even if creation failed
    bool ok = false;
    try {
        ok = decodeInto(s, bytes.data(), bytes.size(), result.picture);
    } catch (const std::bad_alloc&) {
        setMessage(s, "out of memory");
    }
    jpeg_destroy_decompress(&s.cinfo);

    if (!ok) {
        result.picture = {};
        result.error = std::string("JPEG: ") + (s.err.message[0] ? s.err.message : "decoding failed");
    }
    return result;
}

} // namespace fd::assets
