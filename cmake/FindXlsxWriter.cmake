# Finds libxlsxwriter, the .xlsx writer, as the imported target XlsxWriter::XlsxWriter.
#
#   find_package(XlsxWriter REQUIRED)
#   target_link_libraries(app PRIVATE XlsxWriter::XlsxWriter)
#
# On Linux it is Debian's libxlsxwriter-dev (a shared library; pkg-config's
# xlsxwriter.pc, where pkg-config is there, only hints at the folders). For
# Windows it is the static library scripts/windows-qt builds into the Qt prefix,
# beside the static zlib it needs, which the target then brings along.
#
# Sets XlsxWriter_FOUND, XlsxWriter_VERSION (from xlsxwriter.h: Debian's .pc
# file gives the library's soname version there), XlsxWriter_INCLUDE_DIR and
# XlsxWriter_LIBRARY.
include(FindPackageHandleStandardArgs)

# A path cached from a prefix that is gone, or (cross-compiling) from outside
# the prefixes searched now, such as an older Qt for Windows build, is looked
# up again.
foreach(_fd_lxw_var IN ITEMS XlsxWriter_INCLUDE_DIR XlsxWriter_LIBRARY XlsxWriter_ZLIB_LIBRARY)
  if(NOT ${_fd_lxw_var})
    continue()
  endif()
  set(_fd_lxw_keep FALSE)
  if(EXISTS "${${_fd_lxw_var}}")
    set(_fd_lxw_keep TRUE)
    if(CMAKE_CROSSCOMPILING AND CMAKE_FIND_ROOT_PATH)
      set(_fd_lxw_keep FALSE)
      foreach(_fd_lxw_root IN LISTS CMAKE_FIND_ROOT_PATH)
        string(FIND "${${_fd_lxw_var}}" "${_fd_lxw_root}/" _fd_lxw_at)
        if(_fd_lxw_at EQUAL 0)
          set(_fd_lxw_keep TRUE)
        endif()
      endforeach()
    endif()
  endif()
  if(NOT _fd_lxw_keep)
    unset(${_fd_lxw_var} CACHE)
  endif()
endforeach()
unset(_fd_lxw_keep)
unset(_fd_lxw_at)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(PC_XlsxWriter QUIET xlsxwriter)
  endif()
endif()

find_path(XlsxWriter_INCLUDE_DIR NAMES xlsxwriter.h HINTS ${PC_XlsxWriter_INCLUDE_DIRS})
find_library(XlsxWriter_LIBRARY NAMES xlsxwriter HINTS ${PC_XlsxWriter_LIBRARY_DIRS})

if(XlsxWriter_INCLUDE_DIR AND EXISTS "${XlsxWriter_INCLUDE_DIR}/xlsxwriter.h")
  file(STRINGS "${XlsxWriter_INCLUDE_DIR}/xlsxwriter.h" _fd_lxw_version REGEX "^#define LXW_VERSION \"[^\"]+\"")
  string(REGEX REPLACE "^#define LXW_VERSION \"([^\"]+)\".*" "\\1" XlsxWriter_VERSION "${_fd_lxw_version}")
  unset(_fd_lxw_version)
endif()

# A static libxlsxwriter needs zlib at link time: the one beside it, never
# another that happens to be on the search path (for Windows, a zlib import
# library would add a DLL the program folder does not ship).
set(_fd_lxw_extra "")
if(XlsxWriter_LIBRARY MATCHES "\\.a$" AND NOT XlsxWriter_LIBRARY MATCHES "\\.dll\\.a$")
  get_filename_component(_fd_lxw_dir "${XlsxWriter_LIBRARY}" DIRECTORY)
  find_library(XlsxWriter_ZLIB_LIBRARY NAMES libz.a z PATHS "${_fd_lxw_dir}" NO_DEFAULT_PATH)
  mark_as_advanced(XlsxWriter_ZLIB_LIBRARY)
  set(_fd_lxw_extra XlsxWriter_ZLIB_LIBRARY)
  unset(_fd_lxw_dir)
endif()

find_package_handle_standard_args(XlsxWriter
  REQUIRED_VARS XlsxWriter_LIBRARY XlsxWriter_INCLUDE_DIR ${_fd_lxw_extra}
  VERSION_VAR XlsxWriter_VERSION)
mark_as_advanced(XlsxWriter_INCLUDE_DIR XlsxWriter_LIBRARY)

if(XlsxWriter_FOUND AND NOT TARGET XlsxWriter::XlsxWriter)
  add_library(XlsxWriter::XlsxWriter UNKNOWN IMPORTED)
  set_target_properties(XlsxWriter::XlsxWriter PROPERTIES
    IMPORTED_LOCATION "${XlsxWriter_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${XlsxWriter_INCLUDE_DIR}")
  if(_fd_lxw_extra)
    set_property(TARGET XlsxWriter::XlsxWriter APPEND PROPERTY INTERFACE_LINK_LIBRARIES "${XlsxWriter_ZLIB_LIBRARY}")
  endif()
endif()
unset(_fd_lxw_extra)
