# Reads the export list (src/abi/exports.cmake) and generates from it what
# names the exports: the Linux version script, the Windows module-definition
# files and the C tables that the tests and tools/generate walk. Every
# generated file lands in KESTROVA_GENERATED_DIR. A name or an ordinal
# listed twice stops the configuration.

set(KESTROVA_EXPORT_NAMES "")        # the plain-named exports, in list order
set(KESTROVA_LAYER_EXPORT_NAMES "")  # those with a LAYER, in list order
set(KESTROVA_PLACEHOLDER_ORDINALS "")
set(_kestrova_ordinals "")
set(_kestrova_table_rows "")
set(_kestrova_param_rows "")
set(_kestrova_list_rows "")
set(_kestrova_placeholder_rows "")

# Map a list type to its C type and to its size on the 32-bit stack, which
# gives the @N suffix of a __stdcall symbol.
function(_kestrova_type_info where type c_type_var bytes_var)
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
    message(FATAL_ERROR "export list: ${where}: unknown type '${type}' (int32, double or series)")
  endif()
endfunction()

# A text as the body of a C string literal.
function(_kestrova_c_string text var)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(_kestrova_claim_ordinal ordinal what)
  if(NOT ordinal MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "export list: ${what}: ordinal '${ordinal}' is not a positive number")
  endif()
  list(FIND _kestrova_ordinals ${ordinal} _at)
  if(NOT _at EQUAL -1)
    message(FATAL_ERROR "export list: ${what}: ordinal ${ordinal} is taken already")
  endif()
  list(APPEND _kestrova_ordinals ${ordinal})
  set(_kestrova_ordinals "${_kestrova_ordinals}" PARENT_SCOPE)
endfunction()

function(kestrova_section title)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DOC" "")
  _kestrova_c_string("${title}" _title)
  _kestrova_c_string("${arg_DOC}" _doc)
  string(APPEND _kestrova_list_rows "  S(${_title}, ${_doc}) \\\n")
  set(_kestrova_list_rows "${_kestrova_list_rows}" PARENT_SCOPE)
endfunction()

function(kestrova_export ordinal result name)
  cmake_parse_arguments(PARSE_ARGV 3 arg "ROLLING" "DOC;LAYER" "")
  if(NOT name MATCHES "^[A-Za-z][A-Za-z0-9]*$")
    message(FATAL_ERROR "export list: '${name}' is not a plain name")
  endif()
  if(name IN_LIST KESTROVA_EXPORT_NAMES)
    message(FATAL_ERROR "export list: ${name} is listed twice")
  endif()
  _kestrova_claim_ordinal(${ordinal} ${name})
  _kestrova_type_info(${name} "${result}" _result_c _unused)
  set(_types "")
  set(_names "")
  set(_typed "")
  set(_stack 0)
  set(_count 0)
  foreach(_param IN LISTS arg_UNPARSED_ARGUMENTS)
    if(NOT _param MATCHES "^([a-z0-9]+) +([A-Za-z][A-Za-z0-9]*)$")
      message(FATAL_ERROR "export list: ${name}: '${_param}' is not 'TYPE name'")
    endif()
    set(_type ${CMAKE_MATCH_1})
    set(_param_name ${CMAKE_MATCH_2})
    if("\"${_param_name}\"" IN_LIST _names)
      message(FATAL_ERROR "export list: ${name}: parameter '${_param_name}' is named twice")
    endif()
    _kestrova_type_info("${name}" ${_type} _c _bytes)
    list(APPEND _types "${_c}")
    list(APPEND _names "\"${_param_name}\"")
    list(APPEND _typed "${_type} ${_param_name}")
    math(EXPR _stack "${_stack} + ${_bytes}")
    math(EXPR _count "${_count} + 1")
  endforeach()
  list(JOIN _types ", " _types)
  list(JOIN _names ", " _names)
  if(_names)
    set(_names ", ${_names}")
  endif()
  list(JOIN _typed ", " _typed)
  _kestrova_c_string("${arg_DOC}" _doc)
  string(APPEND _kestrova_table_rows
    "  X(${ordinal}, ${name}, ${_result_c}, (${_types}), ${_count}, ${_stack}) \\\n")
  string(APPEND _kestrova_param_rows "  X(${name}${_names}) \\\n")
  string(APPEND _kestrova_list_rows
    "  E(${ordinal}, ${name}, \"${result}\", \"${_typed}\", ${_doc}) \\\n")
  list(APPEND KESTROVA_EXPORT_NAMES ${name})
  foreach(_var _kestrova_ordinals _kestrova_table_rows _kestrova_param_rows _kestrova_list_rows
               KESTROVA_EXPORT_NAMES)
    set(${_var} "${${_var}}" PARENT_SCOPE)
  endforeach()
  set(KESTROVA_EXPORT_${name}_ORDINAL ${ordinal} PARENT_SCOPE)
  set(KESTROVA_EXPORT_${name}_STACK ${_stack} PARENT_SCOPE)
  set(KESTROVA_EXPORT_${name}_PARAMS "${arg_UNPARSED_ARGUMENTS}" PARENT_SCOPE)
  if(arg_LAYER)
    # The name is checked where it is compiled: Layer::<name> of
    # src/layers/cluster_layers.h.
    if(NOT arg_LAYER MATCHES "^[A-Z][A-Za-z]*$")
      message(FATAL_ERROR "export list: ${name}: LAYER '${arg_LAYER}' is not a layer's name")
    endif()
    list(APPEND KESTROVA_LAYER_EXPORT_NAMES ${name})
    set(KESTROVA_LAYER_EXPORT_NAMES "${KESTROVA_LAYER_EXPORT_NAMES}" PARENT_SCOPE)
    set(KESTROVA_EXPORT_${name}_LAYER ${arg_LAYER} PARENT_SCOPE)
    set(KESTROVA_EXPORT_${name}_ROLLING "${arg_ROLLING}" PARENT_SCOPE)
  elseif(arg_ROLLING)
    message(FATAL_ERROR "export list: ${name}: ROLLING needs a LAYER")
  endif()
endfunction()

function(kestrova_placeholder ordinal name32 name64 symbol)
  cmake_parse_arguments(PARSE_ARGV 4 arg "DATA" "" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "export list: placeholder ${name32}: unexpected '${arg_UNPARSED_ARGUMENTS}'")
  endif()
  _kestrova_claim_ordinal(${ordinal} ${name32})
  list(APPEND KESTROVA_PLACEHOLDER_ORDINALS ${ordinal})
  set(_kestrova_ordinals "${_kestrova_ordinals}" PARENT_SCOPE)
  set(KESTROVA_PLACEHOLDER_ORDINALS "${KESTROVA_PLACEHOLDER_ORDINALS}" PARENT_SCOPE)
  set(KESTROVA_PLACEHOLDER_${ordinal}_NAME32 "${name32}" PARENT_SCOPE)
  set(KESTROVA_PLACEHOLDER_${ordinal}_NAME64 "${name64}" PARENT_SCOPE)
  set(KESTROVA_PLACEHOLDER_${ordinal}_SYMBOL "${symbol}" PARENT_SCOPE)
  set(KESTROVA_PLACEHOLDER_${ordinal}_DATA ${arg_DATA} PARENT_SCOPE)
  string(APPEND _kestrova_placeholder_rows "  X(${ordinal}, \"${name32}\", \"${name64}\") \\\n")
  set(_kestrova_placeholder_rows "${_kestrova_placeholder_rows}" PARENT_SCOPE)
endfunction()

# The list; a test runs this file in script mode on lists of its own
# (cmake -DKESTROVA_EXPORT_LIST=... -DKESTROVA_GENERATED_DIR=... -P).
if(NOT DEFINED KESTROVA_EXPORT_LIST)
  set(KESTROVA_EXPORT_LIST ${PROJECT_SOURCE_DIR}/src/abi/exports.cmake)
endif()
include(${KESTROVA_EXPORT_LIST})
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KESTROVA_EXPORT_LIST})
endif()

# Writes CONTENT to the generated file NAME, touching it only when it
# changes, so that an unchanged list rebuilds and relinks nothing. Written
# without file(CONFIGURE), which would read the @ of the decorated names as
# variable references.
function(_kestrova_write_generated name content)
  set(_path ${KESTROVA_GENERATED_DIR}/${name})
  file(WRITE ${_path}.new "${content}")
  file(COPY_FILE ${_path}.new ${_path} ONLY_IF_DIFFERENT)
  file(REMOVE ${_path}.new)
endfunction()

# Linux: export exactly the listed names, hide everything else.
set(_map "{\n  global:\n")
foreach(_name IN LISTS KESTROVA_EXPORT_NAMES)
  string(APPEND _map "    ${_name};\n")
endforeach()
string(APPEND _map "  local:\n    *;\n};\n")
_kestrova_write_generated(kestrova.map "${_map}")

# The tables, one row per export in list order:
#   KESTROVA_EXPORT_TABLE(X)  X(ordinal, name, C result type, (C parameter
#                             types), parameter count, 32-bit stack bytes)
#   KESTROVA_EXPORT_PARAMS(X) X(name, "parameter name", ...)
#   KESTROVA_EXPORT_LIST(S, E) the list as written, for generating text:
#                             S("title", "doc") per section and
#                             E(ordinal, name, "result", "type name, ...", "doc")
#   KESTROVA_EXPORT_PLACEHOLDERS(X) X(ordinal, "32-bit name", "64-bit name")
_kestrova_write_generated(kestrova_export_table.h
"/* Generated from src/abi/exports.cmake; do not edit. */
#ifndef KESTROVA_EXPORT_TABLE_H
#define KESTROVA_EXPORT_TABLE_H
#define KESTROVA_EXPORT_TABLE(X) \\
${_kestrova_table_rows}
#define KESTROVA_EXPORT_PARAMS(X) \\
${_kestrova_param_rows}
#define KESTROVA_EXPORT_LIST(S, E) \\
${_kestrova_list_rows}
#define KESTROVA_EXPORT_PLACEHOLDERS(X) \\
${_kestrova_placeholder_rows}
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
# defines for it.
foreach(_bits 32 64)
  set(_def "; Generated from src/abi/exports.cmake; do not edit.\nLIBRARY Kestrova.dll\nEXPORTS\n")
  foreach(_ordinal IN LISTS KESTROVA_PLACEHOLDER_ORDINALS)
    set(_kind "")
    if(KESTROVA_PLACEHOLDER_${_ordinal}_DATA)
      set(_kind " DATA")
    endif()
    string(APPEND _def "  ${KESTROVA_PLACEHOLDER_${_ordinal}_NAME${_bits}} = "
                       "${KESTROVA_PLACEHOLDER_${_ordinal}_SYMBOL} @${_ordinal}${_kind}\n")
  endforeach()
  foreach(_name IN LISTS KESTROVA_EXPORT_NAMES)
    set(_symbol ${_name})
    if(_bits EQUAL 32)
      set(_symbol "${_name}@${KESTROVA_EXPORT_${_name}_STACK}")
    endif()
    string(APPEND _def "  ${_symbol} @${KESTROVA_EXPORT_${_name}_ORDINAL}\n")
  endforeach()
  _kestrova_write_generated(Kestrova${_bits}.def "${_def}")
endforeach()

# The parameter table, beside the export list; the test's lists use the
# real one.
include(${CMAKE_CURRENT_LIST_DIR}/KestrovaParameters.cmake)
