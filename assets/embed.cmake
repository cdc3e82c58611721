# The built-in pictures and how they become C++ arrays.
#
# include()d from assets/CMakeLists.txt it only names the files (FD_EMBEDDED_PICTURES).
# Run as a script it writes the source of fd_assets_data:
#   cmake -DIMG_DIR=<folder with the pictures> -DOUT=<file.cpp> -P embed.cmake

set(FD_EMBEDDED_PICTURES
  task01.jpg task02.jpg task03.jpg task04.jpg task05.jpg
  task06.jpg task07.jpg task08.jpg task09.jpg task10.jpg
  digit0.gif digit1.gif digit2.gif digit3.gif digit4.gif
  digit5.gif digit6.gif digit7.gif digit8.gif digit9.gif
  mascot.gif)

if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

if(NOT IMG_DIR OR NOT OUT)
  message(FATAL_ERROR "embed.cmake: pass -DIMG_DIR=... and -DOUT=...")
endif()

# One array per picture. Sixteen bytes a line keeps the generated file readable
# and the compiler's line handling cheap.
function(fd_embed_array file symbol out_var)
  file(READ "${IMG_DIR}/${file}" hex HEX)
  string(LENGTH "${hex}" hex_len)
  if(hex_len EQUAL 0)
    # A zero-length array is not C++, and an empty picture is a broken build anyway.
    message(FATAL_ERROR "embed.cmake: ${IMG_DIR}/${file} is empty; regenerate it with "
                        "build/dev/tools/fd-assetgen assets/img")
  endif()
  string(REGEX REPLACE "(................................)" "\\1\n    " hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(STRIP "${bytes}" bytes)
  math(EXPR size "${hex_len} / 2")
  set(${out_var}
      "// ${file}, ${size} bytes\nalignas(16) static const std::uint8_t ${symbol}[] = {\n    ${bytes}\n};\n\n"
      PARENT_SCOPE)
endfunction()

set(arrays "")
set(task_list "")
set(digit_list "")
foreach(file IN LISTS FD_EMBEDDED_PICTURES)
  string(REGEX REPLACE "[^A-Za-z0-9]" "_" symbol "k_${file}")
  fd_embed_array(${file} ${symbol} text)
  string(APPEND arrays "${text}")
  if(file MATCHES "^task")
    string(APPEND task_list "    std::span<const std::uint8_t>(${symbol}),\n")
  elseif(file MATCHES "^digit")
    string(APPEND digit_list "    std::span<const std::uint8_t>(${symbol}),\n")
  endif()
endforeach()

set(source "// Generated at build time by assets/embed.cmake from assets/img. Do not edit.
#include \"embedded.h\"

#include <cstdint>
#include <span>

namespace fd::assets {

${arrays}static const std::span<const std::uint8_t> kTaskPictures[kTaskPictureCount] = {
${task_list}};

static const std::span<const std::uint8_t> kDigitGlyphs[kDigitGlyphCount] = {
${digit_list}};

std::span<const std::uint8_t> taskPictureBytes(int n)
{
    if (n < 1 || n > kTaskPictureCount)
        return {};
    return kTaskPictures[n - 1];
}

std::span<const std::uint8_t> digitGlyphBytes(int d)
{
    if (d < 0 || d >= kDigitGlyphCount)
        return {};
    return kDigitGlyphs[d];
}

std::span<const std::uint8_t> mascotBytes()
{
    return k_mascot_gif;
}

} // namespace fd::assets
")

# Write through a temporary so an interrupted run never leaves a half file that
# looks up to date.
file(WRITE "${OUT}.tmp" "${source}")
file(RENAME "${OUT}.tmp" "${OUT}")
