# Reads the export list (src/frame/exports.cmake) and generates from it what
# names the exports: the Linux version script and the C table that the export
# tests walk. Every generated file lands in KESTROVA_GENERATED_DIR.

set(KESTROVA_EXPORT_NAMES "")

# Map a table type to its C type and to its size on the 32-bit stack, which
# gives the @N suffix of a __stdcall symbol.
function(_kestrova_type_info type c_type_var bytes_var)
  if(type STREQUAL "int32")
    set(${c_type_var} "int32_t" PARENT_SCOPE)
    set(${bytes_var} 4 PARENT_SCOPE)
  elseif(type STREQUAL "double")
    set(${c_type_var} "double" PARENT_SCOPE)
    set(${bytes_var} 8 PARENT_SCOPE)
  elseif(type STREQUAL "series")
    set(${c_type_var} "double*" PARENT_SCOPE)
    set(${bytes_var} 4 PARENT_SCOPE)
  else()
    message(FATAL_ERROR "export table: unknown type '${type}'")
  endif()
endfunction()

macro(kestrova_export ordinal result name)
  _kestrova_type_info(${result} _result_c _unused)
  set(_params_c "")
  set(_stack 0)
  set(_count 0)
  foreach(_param IN ITEMS ${ARGN})
    string(REGEX MATCH "^([a-z0-9]+) +([A-Za-z0-9]+)$" _ok "${_param}")
    if(NOT _ok)
      message(FATAL_ERROR "export table: ${name}: bad parameter '${_param}'")
    endif()
    _kestrova_type_info(${CMAKE_MATCH_1} _c _bytes)
    list(APPEND _params_c "${_c}")
    math(EXPR _stack "${_stack} + ${_bytes}")
    math(EXPR _count "${_count} + 1")
  endforeach()
  list(JOIN _params_c ", " _params_joined)
  if(name IN_LIST KESTROVA_EXPORT_NAMES)
    message(FATAL_ERROR "export table: ${name} listed twice")
  endif()
  list(APPEND KESTROVA_EXPORT_NAMES ${name})
  set(KESTROVA_EXPORT_${name}_ORDINAL ${ordinal})
  set(KESTROVA_EXPORT_${name}_STACK ${_stack})
  string(APPEND _table_rows
    "  X(${ordinal}, ${name}, ${_result_c}, (${_params_joined}), ${_count}, ${_stack}) \\\n")
endmacro()

set(_table_rows "")
include(${PROJECT_SOURCE_DIR}/src/frame/exports.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/frame/exports.cmake)

# Linux: export exactly the listed names, hide everything else.
set(_map "{\n  global:\n")
foreach(_name IN LISTS KESTROVA_EXPORT_NAMES)
  string(APPEND _map "    ${_name};\n")
endforeach()
string(APPEND _map "  local:\n    *;\n};\n")
file(CONFIGURE OUTPUT ${KESTROVA_GENERATED_DIR}/kestrova.map CONTENT "${_map}")

# C table for tests: X(ordinal, name, result type, (parameter types),
# parameter count, 32-bit stack bytes).
file(CONFIGURE OUTPUT ${KESTROVA_GENERATED_DIR}/kestrova_export_table.h CONTENT
"/* Generated from src/frame/exports.cmake; do not edit. */
#ifndef KESTROVA_EXPORT_TABLE_H
#define KESTROVA_EXPORT_TABLE_H
#define KESTROVA_EXPORT_TABLE(X) \\
${_table_rows}
#endif
")
