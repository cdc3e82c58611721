# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads, which
# the Qt build uses too) against the Qt that scripts/windows-qt builds.
# FD_WINDOWS_QT: that Qt's prefix (the last line scripts/windows-qt prints),
# as a cache variable or in the environment.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(FD_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FD_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FD_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${FD_MINGW_TRIPLET}-windres)

if(NOT "$ENV{FD_WINDOWS_QT}" STREQUAL "")
  set(FD_WINDOWS_QT "$ENV{FD_WINDOWS_QT}")
endif()
if(NOT FD_WINDOWS_QT OR NOT EXISTS "${FD_WINDOWS_QT}/lib/cmake/Qt6/Qt6Config.cmake")
  message(FATAL_ERROR "No Qt for Windows at '${FD_WINDOWS_QT}'. Build it with\n"
                      "  export FD_WINDOWS_QT=$(bash scripts/windows-qt | tail -n 1)\n"
                      "then configure again (cmake --preset windows).")
endif()
set(FD_WINDOWS_QT "${FD_WINDOWS_QT}" CACHE PATH "Qt for Windows, built by scripts/windows-qt" FORCE)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FD_WINDOWS_QT)

set(CMAKE_FIND_ROOT_PATH /usr/${FD_MINGW_TRIPLET} ${FD_WINDOWS_QT})
list(APPEND CMAKE_PREFIX_PATH ${FD_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# moc, rcc and uic come from Debian's own Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
