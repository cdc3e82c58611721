# The pupil's window, every control's place and size, is written once, in app/form.json.
# This reads it at configure time into build/form/form_layout.h, constexpr values the C++ uses;
# the tests read the JSON itself (FD_FORM_JSON). A mistake in the file stops the configure
# with the key it is about.
set(FD_FORM_JSON ${PROJECT_SOURCE_DIR}/app/form.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FD_FORM_JSON})
file(READ ${FD_FORM_JSON} fd_form)

# A whole number at the JSON path, into out; anything else stops the configure.
function(fd_form_int out)
  string(JSON value ERROR_VARIABLE error GET "${fd_form}" ${ARGN})
  if(error OR NOT value MATCHES "^-?[0-9]+$")
    string(REPLACE ";" "." where "${ARGN}")
    message(FATAL_ERROR "app/form.json: ${where} must be a whole number ${error}")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# snake_case to CamelCase, for the numbers' C++ names.
function(fd_camel out name)
  string(REPLACE "_" ";" words "${name}")
  set(camel "")
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 0 1 first)
    string(SUBSTRING "${word}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND camel "${first}${rest}")
  endforeach()
  set(${out} ${camel} PARENT_SCOPE)
endfunction()

fd_form_int(fd_form_width window width)
fd_form_int(fd_form_height window height)

string(JSON fd_form_count ERROR_VARIABLE fd_form_error LENGTH "${fd_form}" controls)
if(fd_form_error)
  message(FATAL_ERROR "app/form.json: no \"controls\" object: ${fd_form_error}")
endif()
set(fd_form_names "")
set(fd_form_places "")
math(EXPR fd_form_last "${fd_form_count} - 1")
foreach(i RANGE ${fd_form_last})
  string(JSON name MEMBER "${fd_form}" controls ${i})
  list(APPEND fd_form_names ${name})
endforeach()
foreach(name IN LISTS fd_form_names)
  fd_form_int(x controls ${name} x)
  fd_form_int(y controls ${name} y)
  # Without width and height the control is as large as its text.
  string(JSON width ERROR_VARIABLE no_width GET "${fd_form}" controls ${name} width)
  string(JSON height ERROR_VARIABLE no_height GET "${fd_form}" controls ${name} height)
  if(no_width AND no_height)
    set(width 0)
    set(height 0)
  else()
    fd_form_int(width controls ${name} width)
    fd_form_int(height controls ${name} height)
  endif()
  string(JSON parent ERROR_VARIABLE no_parent GET "${fd_form}" controls ${name} parent)
  if(no_parent)
    set(parent "")
  elseif(NOT parent IN_LIST fd_form_names)
    message(FATAL_ERROR "app/form.json: controls.${name}.parent \"${parent}\" is no control of the form")
  endif()
  string(APPEND fd_form_places "    {\"${name}\", \"${parent}\", ${x}, ${y}, ${width}, ${height}},\n")
endforeach()

set(fd_form_numbers "")
string(JSON fd_form_count ERROR_VARIABLE fd_form_error LENGTH "${fd_form}" numbers)
if(NOT fd_form_error AND fd_form_count GREATER 0)
  math(EXPR fd_form_last "${fd_form_count} - 1")
  foreach(i RANGE ${fd_form_last})
    string(JSON name MEMBER "${fd_form}" numbers ${i})
    fd_form_int(value numbers ${name})
    fd_camel(camel ${name})
    string(APPEND fd_form_numbers "inline constexpr int ${camel} = ${value};\n")
  endforeach()
endif()

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/form/form_layout.h CONTENT [[
#pragma once
// Generated from app/form.json by cmake/form.cmake: change the form there.

#include <string_view>

namespace fd::form {

// A control's place: x and y within its parent control, or within the window's
// client area where it has none; width and height 0 where its text sizes it.
struct Place {
    std::string_view name; // its object name
    std::string_view parent;
    int x, y, width, height;
};

inline constexpr int WindowWidth = @fd_form_width@;
inline constexpr int WindowHeight = @fd_form_height@;

inline constexpr Place Places[] = {
@fd_form_places@};

constexpr bool has(std::string_view name)
{
    for (const Place& p : Places)
        if (p.name == name)
            return true;
    return false;
}

// The place of the control by its object name; in a constant, a name not on the form does not compile.
constexpr Place place(std::string_view name)
{
    for (const Place& p : Places)
        if (p.name == name)
            return p;
    throw "no control of that name on the form";
}

@fd_form_numbers@
} // namespace fd::form
]] @ONLY)

add_library(fd_form INTERFACE)
target_include_directories(fd_form INTERFACE ${PROJECT_BINARY_DIR}/form)
