# Script mode (cmake -DEXPORTS=cmake/KestrovaExports.cmake -DWORK=DIR -P):
# runs the export list's generator on small lists that each break one rule
# and requires that it stops with a message naming the fault, and on one
# valid list that it accepts. The parameters are the real parameter table's.
set(_valid "kestrova_placeholder(1 \"?a@@3HA\" \"?a@@3HA\" a DATA)
kestrova_export(2 int32 First \"int32 count\" \"series series\")
")
# Each case: its name, the list's extra line, the text the refusal names.
set(_cases
  "name listed twice|kestrova_export(3 int32 First \"int32 count\")|First is listed twice"
  "ordinal of an export taken|kestrova_export(2 int32 Second \"int32 count\")|Second: ordinal 2 is taken already"
  "ordinal of a placeholder taken|kestrova_export(1 int32 Second)|Second: ordinal 1 is taken already"
  "placeholder ordinal taken|kestrova_placeholder(2 \"?b@@3HA\" \"?b@@3HA\" b)|ordinal 2 is taken already"
  "unknown type|kestrova_export(3 float Second)|Second: unknown type 'float'"
  "parameter without a name|kestrova_export(3 int32 Second \"int32\")|'int32' is not 'TYPE name'"
  "parameter named twice|kestrova_export(3 int32 Second \"int32 a\" \"double a\")|parameter 'a' is named twice"
  "ordinal not a number|kestrova_export(x int32 Second)|ordinal 'x' is not a positive number"
  "parameter without a row|kestrova_export(3 int32 Second \"double count\")|'double count' has no row")

set(_failures "")
function(_run name list expect_failure expected)
  file(MAKE_DIRECTORY ${WORK}/generated)
  file(WRITE ${WORK}/list.cmake "${list}")
  file(WRITE ${WORK}/run.cmake "cmake_minimum_required(VERSION 3.25)\ninclude(${EXPORTS})\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DKESTROVA_EXPORT_LIST=${WORK}/list.cmake
            -DKESTROVA_GENERATED_DIR=${WORK}/generated -P ${WORK}/run.cmake
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(expect_failure AND rc EQUAL 0)
    set(problem "accepted")
  elseif(expect_failure AND NOT err MATCHES "export list: .*${expected}")
    set(problem "refused without naming '${expected}':\n${err}")
  elseif(NOT expect_failure AND NOT rc EQUAL 0)
    set(problem "refused:\n${err}")
  else()
    return()
  endif()
  set(_failures "${_failures}${name}: ${problem}\n" PARENT_SCOPE)
endfunction()

_run("valid list" "${_valid}" FALSE "")
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _fields "${_case}")
  list(GET _fields 0 _name)
  list(GET _fields 1 _line)
  list(GET _fields 2 _expected)
  string(REGEX REPLACE "([][()?*+.^$])" "\\\\\\1" _pattern "${_expected}")
  _run("${_name}" "${_valid}${_line}\n" TRUE "${_pattern}")
endforeach()
if(_failures)
  message(FATAL_ERROR "${_failures}")
endif()
