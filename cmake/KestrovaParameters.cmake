# Reads the parameter table (src/abi/parameters.cmake) after the export list
# and writes kestrova_parameter_table.h into KESTROVA_GENERATED_DIR. An
# export parameter without a row, a row named twice, an unknown role or test,
# an array without a length that its exports can give, or a rule over a
# parameter without a row stops the configuration.

set(_kestrova_parameter_keys "")   # "type name" of every row, in table order
set(_kestrova_parameter_rows "")
set(_kestrova_value_rows "")
set(_kestrova_rule_rows "")
set(_kestrova_roles pairs input output inout count bar scalar)

function(kestrova_parameter type name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "ROLE;DEFAULT;KIT_DEFAULT;HELP" "LENGTH;FRONT")
  set(_key "${type} ${name}")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "parameter table: ${_key}: unexpected '${arg_UNPARSED_ARGUMENTS}'")
  endif()
  if(_key IN_LIST _kestrova_parameter_keys)
    message(FATAL_ERROR "parameter table: ${_key} has two rows")
  endif()
  _kestrova_type_info("parameter table: ${name}" "${type}" _c _bytes)
  if(NOT arg_ROLE IN_LIST _kestrova_roles)
    message(FATAL_ERROR "parameter table: ${_key}: role '${arg_ROLE}' is none of ${_kestrova_roles}")
  endif()
  set(_array FALSE)
  if(type STREQUAL "series")
    set(_array TRUE)
  endif()
  if(_array AND NOT arg_LENGTH)
    message(FATAL_ERROR "parameter table: ${_key}: an array needs a LENGTH")
  elseif(NOT _array AND (arg_LENGTH OR arg_ROLE MATCHES "^(pairs|input|output|inout)$"))
    message(FATAL_ERROR "parameter table: ${_key}: only a series has a LENGTH or an array's role")
  endif()
  set(_has_default 0)
  set(_default 0)
  if(DEFINED arg_DEFAULT)
    set(_has_default 1)
    set(_default ${arg_DEFAULT})
  endif()
  set(_has_kit 0)
  set(_kit ${_default})
  if(DEFINED arg_KIT_DEFAULT)
    set(_has_kit 1)
    set(_kit ${arg_KIT_DEFAULT})
  endif()
  set(_front None)
  set(_front_min 0)
  set(_front_max 0)
  if(arg_FRONT STREQUAL "finite")
    set(_front Finite)
  elseif(arg_FRONT MATCHES "^-?[0-9.e+-]+;-?[0-9.e+-]+$")
    set(_front Range)
    list(GET arg_FRONT 0 _front_min)
    list(GET arg_FRONT 1 _front_max)
  elseif(arg_FRONT)
    message(FATAL_ERROR "parameter table: ${_key}: FRONT '${arg_FRONT}' is neither 'finite' nor 'min max'")
  endif()
  string(SUBSTRING "${arg_ROLE}" 0 1 _first)
  string(SUBSTRING "${arg_ROLE}" 1 -1 _rest)
  string(TOUPPER "${_first}" _first)
  list(JOIN arg_LENGTH " " _length)
  _kestrova_c_string("${arg_HELP}" _help)
  string(APPEND _kestrova_parameter_rows
    "  X(${type}, \"${name}\", ${_first}${_rest}, \"${_length}\", ${_has_default}, ${_default}, ${_has_kit}, "
    "${_kit}, ${_front}, ${_front_min}, ${_front_max}, ${_help}) \\\n")
  list(APPEND _kestrova_parameter_keys "${_key}")
  set(_kestrova_parameter_keys "${_kestrova_parameter_keys}" PARENT_SCOPE)
  set(_kestrova_parameter_rows "${_kestrova_parameter_rows}" PARENT_SCOPE)
  set(KESTROVA_PARAMETER_${type}_${name}_LENGTH "${arg_LENGTH}" PARENT_SCOPE)
  set(KESTROVA_PARAMETER_${type}_${name}_ROLE "${_first}${_rest}" PARENT_SCOPE)
endfunction()

function(kestrova_value name value key label)
  cmake_parse_arguments(PARSE_ARGV 4 arg "FRONT_ONLY" "" "")
  if(NOT "int32 ${name}" IN_LIST _kestrova_parameter_keys)
    message(FATAL_ERROR "parameter table: value ${value} of '${name}', which has no int32 row")
  endif()
  if(NOT key MATCHES "^[A-Z][A-Za-z0-9]*$")
    message(FATAL_ERROR "parameter table: value ${value} of '${name}': '${key}' is not a name in CamelCase")
  endif()
  set(_front_only 0)
  if(arg_FRONT_ONLY)
    set(_front_only 1)
  endif()
  _kestrova_c_string("${label}" _label)
  string(APPEND _kestrova_value_rows "  X(\"${name}\", ${value}, \"${key}\", ${_label}, ${_front_only}) \\\n")
  set(_kestrova_value_rows "${_kestrova_value_rows}" PARENT_SCOPE)
endfunction()

# The row of a parameter a rule names: its only non-array row.
function(_kestrova_rule_parameter name var)
  foreach(_type int32 double)
    if("${_type} ${name}" IN_LIST _kestrova_parameter_keys)
      set(${var} ${_type} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "parameter table: a rule over '${name}', which has no int32 or double row")
endfunction()

set(_kestrova_failure_names "")
set(_kestrova_failure_default "")
set(_kestrova_failure_rule_rows "")
function(kestrova_failure name below bound)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "DOC" "EXPORTS")
  _kestrova_c_string("${arg_DOC}" _doc)
  string(APPEND _kestrova_failure_rule_rows "  X(\"${name}\", ${bound}, ${_doc}) \\\n")
  set(_kestrova_failure_rule_rows "${_kestrova_failure_rule_rows}" PARENT_SCOPE)
  if(NOT below STREQUAL "BELOW" OR NOT bound MATCHES "^-?[0-9.]+$" OR NOT name MATCHES "^[A-Z][A-Za-z]*$")
    message(FATAL_ERROR "parameter table: kestrova_failure(${name} ${below} ${bound}) is not NAME BELOW number")
  endif()
  list(APPEND _kestrova_failure_names ${name})
  set(_kestrova_failure_names "${_kestrova_failure_names}" PARENT_SCOPE)
  set(KESTROVA_FAILURE_${name}_BOUND ${bound} PARENT_SCOPE)
  if(NOT arg_EXPORTS)
    if(_kestrova_failure_default)
      message(FATAL_ERROR "parameter table: two failure rules without EXPORTS")
    endif()
    set(_kestrova_failure_default ${name} PARENT_SCOPE)
  endif()
  foreach(_export IN LISTS arg_EXPORTS)
    # The refusal test's lists of its own (script mode) lack the real
    # cluster exports.
    if(NOT _export IN_LIST KESTROVA_EXPORT_NAMES AND CMAKE_SCRIPT_MODE_FILE)
      continue()
    elseif(NOT KESTROVA_EXPORT_${_export}_LAYER)
      message(FATAL_ERROR "parameter table: failure rule ${name}: ${_export} is no cluster export")
    endif()
    set(KESTROVA_EXPORT_${_export}_FAILURE ${name} PARENT_SCOPE)
  endforeach()
endfunction()

function(kestrova_rule name test bound)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "WHILE;STATUS" "")
  _kestrova_rule_parameter(${name} _type)
  if(test STREQUAL "ABOVE")
    set(_test Above)
  elseif(test STREQUAL "BELOW")
    set(_test Below)
  elseif(test STREQUAL "ZERO_WHILE_NONZERO")
    set(_test ZeroWhileNonzero)
    if(NOT arg_WHILE)
      message(FATAL_ERROR "parameter table: rule ZERO_WHILE_NONZERO over '${name}' needs WHILE")
    endif()
  else()
    message(FATAL_ERROR "parameter table: rule over '${name}': test '${test}' is none of ABOVE, BELOW, "
                        "ZERO_WHILE_NONZERO")
  endif()
  if(arg_WHILE)
    _kestrova_rule_parameter(${arg_WHILE} _other_type)
  endif()
  if(NOT arg_STATUS MATCHES "^[A-Z_]+$")
    message(FATAL_ERROR "parameter table: rule over '${name}' needs STATUS NAME (KESTROVA_E_NAME)")
  endif()
  string(APPEND _kestrova_rule_rows
    "  X(\"${name}\", ${_test}, ${bound}, \"${arg_WHILE}\", KESTROVA_E_${arg_STATUS}, \"${arg_STATUS}\") \\\n")
  set(_kestrova_rule_rows "${_kestrova_rule_rows}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED KESTROVA_PARAMETER_LIST)
  set(KESTROVA_PARAMETER_LIST ${CMAKE_CURRENT_LIST_DIR}/../src/abi/parameters.cmake)
endif()
include(${KESTROVA_PARAMETER_LIST})
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KESTROVA_PARAMETER_LIST})
endif()

# Every export parameter has a row; every array a length its export gives.
set(_kestrova_role_rows "")
set(_kestrova_length_rows "")
foreach(_name IN LISTS KESTROVA_EXPORT_NAMES)
  set(_names "")
  set(_roles "")
  foreach(_param IN LISTS KESTROVA_EXPORT_${_name}_PARAMS)
    string(REGEX MATCH "[A-Za-z0-9]+$" _param_name "${_param}")
    list(APPEND _names ${_param_name})
  endforeach()
  foreach(_param IN LISTS KESTROVA_EXPORT_${_name}_PARAMS)
    if(NOT _param IN_LIST _kestrova_parameter_keys)
      message(FATAL_ERROR "export list: ${_name}: parameter '${_param}' has no row in the parameter table")
    endif()
    string(REPLACE " " "_" _var "${_param}")
    list(APPEND _roles ${KESTROVA_PARAMETER_${_var}_ROLE})
    if(NOT KESTROVA_PARAMETER_${_var}_LENGTH)
      continue()
    endif()
    set(_length "")
    foreach(_from IN LISTS KESTROVA_PARAMETER_${_var}_LENGTH)
      if(_from IN_LIST _names)
        set(_length ${_from})
        break()
      endif()
    endforeach()
    if(NOT _length)
      message(FATAL_ERROR "export list: ${_name}: '${_param}' takes its length from "
                          "${KESTROVA_PARAMETER_${_var}_LENGTH}, none of which ${_name} takes")
    endif()
    string(REGEX MATCH "[A-Za-z0-9]+$" _param_name "${_param}")
    string(APPEND _kestrova_length_rows "  X(${_name}, \"${_param_name}\", \"${_length}\") \\\n")
  endforeach()
  list(JOIN _roles ", " _roles)
  if(_roles)
    set(_roles ", ${_roles}")
  endif()
  string(APPEND _kestrova_role_rows "  X(${_name}${_roles}) \\\n")
endforeach()

# The definition of a cluster export (LAYER, one of kestrova_layers::Layer)
# or of its rolling form (ROLLING, whose first parameters are bars, first
# and threads): its parameters gathered by name and role into one call of
# LayerExport or RollingExport (src/abi/exports.cpp, rolling_exports.cpp).
# A member of the per-pair family takes its pair from its name.
function(_kestrova_layer_export name layer rolling params)
  set(_prototype "")
  set(_sets "")
  set(_pairs "")
  set(_outputs "")
  set(_rolling_names "")
  foreach(_param IN LISTS params)
    string(REGEX MATCH "^([a-z0-9]+) +([A-Za-z0-9]+)$" _ "${_param}")
    set(_type ${CMAKE_MATCH_1})
    set(_param_name ${CMAKE_MATCH_2})
    _kestrova_type_info(${name} ${_type} _c _bytes)
    list(APPEND _prototype "${_c} ${_param_name}")
    string(REPLACE " " "_" _var "${_param}")
    set(_role ${KESTROVA_PARAMETER_${_var}_ROLE})
    list(LENGTH _rolling_names _taken)
    if(rolling AND _taken LESS 3)
      list(APPEND _rolling_names ${_param_name})
    elseif(_role STREQUAL "Pairs")
      list(APPEND _pairs ${_param_name})
    elseif(_role STREQUAL "Output")
      list(APPEND _outputs ${_param_name})
    elseif(_type STREQUAL "series")
      message(FATAL_ERROR "export list: ${name}: '${_param}' is neither a pair series nor an output")
    else()
      string(APPEND _sets "    p.${_param_name} = ${_param_name};\n")
    endif()
  endforeach()
  if(rolling AND NOT _rolling_names STREQUAL "bars;first;threads")
    message(FATAL_ERROR "export list: ${name}: a ROLLING export starts with int32 bars, first, threads")
  endif()
  if(layer STREQUAL "PerPair" AND NOT rolling)
    string(REGEX MATCH "[A-Z]+$" _member "${name}")
    string(APPEND _sets "    p.channel = kestrova::k${_member} + 1;\n")
  endif()
  list(JOIN _prototype ", " _prototype)
  list(JOIN _pairs ", " _pairs)
  list(JOIN _outputs ", " _outputs)
  set(_body "KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL ${name}(${_prototype}) {\n    kestrova_layers::Params p;\n${_sets}")
  if(rolling)
    string(APPEND _kestrova_rolling_exports "${_body}    return RollingExport(Layer::${layer}, p, bars, first, threads, "
                                            "{${_pairs}}, {${_outputs}});\n}\n\n")
  else()
    string(APPEND _kestrova_layer_exports "${_body}    return LayerExport(Layer::${layer}, p, {${_pairs}}, "
                                          "{${_outputs}});\n}\n\n")
    set(_kestrova_layer_exports "${_kestrova_layer_exports}" PARENT_SCOPE)
  endif()
  set(_kestrova_rolling_exports "${_kestrova_rolling_exports}" PARENT_SCOPE)
endfunction()

set(_kestrova_failure_rows "")
set(_kestrova_layer_exports "")
set(_kestrova_rolling_exports "")
foreach(_name IN LISTS KESTROVA_LAYER_EXPORT_NAMES)
  set(_failure ${KESTROVA_EXPORT_${_name}_FAILURE})
  if(NOT _failure)
    set(_failure ${_kestrova_failure_default})
  endif()
  if(NOT _failure)
    message(FATAL_ERROR "parameter table: no failure rule holds for ${_name}")
  endif()
  string(APPEND _kestrova_failure_rows "  X(${_name}, ${KESTROVA_FAILURE_${_failure}_BOUND}, \"${_failure}\") \\\n")
  _kestrova_layer_export(${_name} ${KESTROVA_EXPORT_${_name}_LAYER} "${KESTROVA_EXPORT_${_name}_ROLLING}"
                         "${KESTROVA_EXPORT_${_name}_PARAMS}")
endforeach()
# The definitions of the cluster exports and of their rolling forms, for
# src/abi/exports.cpp and src/abi/rolling_exports.cpp to include.
_kestrova_write_generated(kestrova_layer_exports.inc
"/* Generated from src/abi/exports.cmake; do not edit. */
${_kestrova_layer_exports}")
_kestrova_write_generated(kestrova_rolling_exports.inc
"/* Generated from src/abi/exports.cmake; do not edit. */
${_kestrova_rolling_exports}")

# The tables:
#   KESTROVA_PARAMETERS(X)     X(type, "name", Role, "length from ...",
#                              has default, default, has kit default, kit
#                              default, front kind, front min, front max,
#                              "help"), one row per parameter
#   KESTROVA_PARAMETER_VALUES(X) X("name", value, "Key", "label", front only)
#   KESTROVA_RULES(X)          X("name", Test, bound, "other", status,
#                              "status name"), in check order
#   KESTROVA_EXPORT_ROLES(X)   X(export, Role, ...) in parameter order
#   KESTROVA_EXPORT_LENGTHS(X) X(export, "array", "parameter giving its
#                              length"), one row per array parameter
#   KESTROVA_FAILURE_BOUNDS(X) X(export, bound, "Name"): a cluster export's
#                              result is a failure when NaN or below bound
#   KESTROVA_FAILURE_RULES(X)  X("Name", bound, "why"), one row per rule
_kestrova_write_generated(kestrova_parameter_table.h
"/* Generated from src/abi/parameters.cmake; do not edit. */
#ifndef KESTROVA_PARAMETER_TABLE_H
#define KESTROVA_PARAMETER_TABLE_H
#define KESTROVA_PARAMETERS(X) \\
${_kestrova_parameter_rows}
#define KESTROVA_PARAMETER_VALUES(X) \\
${_kestrova_value_rows}
#define KESTROVA_RULES(X) \\
${_kestrova_rule_rows}
#define KESTROVA_EXPORT_ROLES(X) \\
${_kestrova_role_rows}
#define KESTROVA_EXPORT_LENGTHS(X) \\
${_kestrova_length_rows}
#define KESTROVA_FAILURE_BOUNDS(X) \\
${_kestrova_failure_rows}
#define KESTROVA_FAILURE_RULES(X) \\
${_kestrova_failure_rule_rows}
#endif
")
