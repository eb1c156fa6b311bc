# Reads the export list (src/abi/exports.cmake) and generates from it what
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
include(${PROJECT_SOURCE_DIR}/src/abi/exports.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/abi/exports.cmake)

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
"/* Generated from src/abi/exports.cmake; do not edit. */
#ifndef KESTROVA_EXPORT_TABLE_H
#define KESTROVA_EXPORT_TABLE_H
#define KESTROVA_EXPORT_TABLE(X) \\
${_table_rows}
#endif
")

# Windows: one module-definition file per architecture, naming every export
# with its ordinal.
#
# 32-bit: each listed export is named by its stdcall symbol (NormRange@28).
# The DLL is linked with --kill-at, which exports it as plain NormRange, and
# the import library made from the same file keeps the decorated symbol that
# code compiled against kestrova.h calls. Since the symbol exists only for a
# stdcall function with exactly that argument block, a function whose
# parameters differ from the list fails the link. 64-bit symbols carry no
# decoration.
#
# The placeholders are exported only under the names a Microsoft compiler
# gives them, each an alias of the gcc symbol that src/abi/placeholders.cpp
# defines for it. Rows: ordinal|32-bit name|64-bit name|gcc symbol|DATA or
# nothing.
set(_placeholders
  "1|??0CKestrova@@QAE@XZ|??0CKestrova@@QEAA@XZ|_ZN9CKestrova9ConstructEv|"
  "2|??4CKestrova@@QAEAAV0@ABV0@@Z|??4CKestrova@@QEAAAEAV0@AEBV0@@Z|_ZN9CKestrovaaSERKS_|"
  "25|?fnKestrova@@YAHXZ|?fnKestrova@@YAHXZ|_Z10fnKestrovav|"
  "26|?nKestrova@@3HA|?nKestrova@@3HA|nKestrova|DATA")

foreach(_bits 32 64)
  set(_def "; Generated from src/abi/exports.cmake; do not edit.\nLIBRARY Kestrova.dll\nEXPORTS\n")
  foreach(_row IN LISTS _placeholders)
    string(REPLACE "|" ";" _fields "${_row}")
    list(GET _fields 0 _ordinal)
    if(_bits EQUAL 32)
      list(GET _fields 1 _decorated)
    else()
      list(GET _fields 2 _decorated)
    endif()
    list(GET _fields 3 _symbol)
    list(GET _fields 4 _kind)
    if(_kind)
      set(_kind " ${_kind}")
    endif()
    string(APPEND _def "  ${_decorated} = ${_symbol} @${_ordinal}${_kind}\n")
  endforeach()
  foreach(_name IN LISTS KESTROVA_EXPORT_NAMES)
    set(_symbol ${_name})
    if(_bits EQUAL 32)
      set(_symbol "${_name}@${KESTROVA_EXPORT_${_name}_STACK}")
    endif()
    string(APPEND _def "  ${_symbol} @${KESTROVA_EXPORT_${_name}_ORDINAL}\n")
  endforeach()
  # Written without file(CONFIGURE), which would read the @ of the decorated
  # names as variable references; copied only when changed, so that an
  # unchanged list does not relink the DLL.
  file(WRITE ${KESTROVA_GENERATED_DIR}/Kestrova${_bits}.def.new "${_def}")
  file(COPY_FILE ${KESTROVA_GENERATED_DIR}/Kestrova${_bits}.def.new
       ${KESTROVA_GENERATED_DIR}/Kestrova${_bits}.def ONLY_IF_DIFFERENT)
  file(REMOVE ${KESTROVA_GENERATED_DIR}/Kestrova${_bits}.def.new)
endforeach()
