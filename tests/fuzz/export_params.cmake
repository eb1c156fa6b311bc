# Script mode (cmake -DLIST=... -DOUTPUT=... -P export_params.cmake): reads the
# export list and writes every export's parameter names in call order,
#   X(NormRange, "start", "end", "top", "bottom", "series")
# It runs in a process of its own so that its kestrova_export differs from the
# build's without replacing it.
macro(kestrova_export ordinal result name)
  set(_names "")
  foreach(_param IN ITEMS ${ARGN})
    if(NOT _param MATCHES "^[a-z0-9]+ +([A-Za-z0-9]+)$")
      message(FATAL_ERROR "export parameters: ${name}: bad parameter '${_param}'")
    endif()
    list(APPEND _names "\"${CMAKE_MATCH_1}\"")
  endforeach()
  list(JOIN _names ", " _joined)
  string(APPEND _rows "  X(${name}, ${_joined}) \\\n")
endmacro()

set(_rows "")
include(${LIST})
file(WRITE ${OUTPUT}.new
"/* Generated from src/abi/exports.cmake; do not edit. */
#ifndef KESTROVA_EXPORT_PARAMS_H
#define KESTROVA_EXPORT_PARAMS_H
#define KESTROVA_EXPORT_PARAMS(X) \\
${_rows}
#endif
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
