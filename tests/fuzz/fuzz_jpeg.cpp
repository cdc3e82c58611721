// libFuzzer entry for the JPEG decoder.

#include "check_result.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fd::fuzz::checkResult(fd::assets::decodeJpeg({data, size}), "JPEG: ", true);
    return 0;
}
