// libFuzzer entry for the GIF decoder.

#include "check_result.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fd::fuzz::checkResult(fd::assets::decodeGif({data, size}), "GIF: ", false);
    return 0;
}
