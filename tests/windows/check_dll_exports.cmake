# Reads the export directory and the imports of DLL with `OBJDUMP -p` and
# fails unless
#   - the DLL exports exactly EXPECTED ("ordinal:name" items joined by ","),
#     each name under its ordinal, and nothing by ordinal alone;
#   - it imports from system DLLs only, so that it loads on a machine without
#     the compiler's runtime DLLs.
#
#   cmake -DOBJDUMP=... -DDLL=... -DEXPECTED=... -P check_dll_exports.cmake

set(system_dlls KERNEL32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${DLL}
                OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p failed on ${DLL}")
endif()

# objdump numbers both tables from 0; the ordinal is that index plus the
# ordinal base.
if(NOT dump MATCHES "Ordinal Base[ \t]+([0-9]+)")
  message(FATAL_ERROR "no export directory in ${DLL}")
endif()
set(base ${CMAKE_MATCH_1})

string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[^\n]*\n)*)" names_block "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" name_rows "${CMAKE_MATCH_1}")
set(exported "")
foreach(row IN LISTS name_rows)
  string(REGEX MATCH "^\\[ *([0-9]+)\\] (.+)$" _ "${row}")
  math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
  list(APPEND exported "${ordinal}:${CMAKE_MATCH_2}")
endforeach()

# Every entry of the address table must be one of the named exports.
string(REGEX MATCH "Export Address Table -- Ordinal Base[^\n]*\n(([ \t]+\\[[^\n]*\n)*)" address_block "${dump}")
string(REGEX MATCHALL "\\+base\\[ *[0-9]+\\]" address_rows "${CMAKE_MATCH_1}")
set(addressed "")
foreach(row IN LISTS address_rows)
  string(REGEX MATCH "([0-9]+)" _ "${row}")
  list(APPEND addressed ${CMAKE_MATCH_1})
endforeach()

string(REPLACE "," ";" expected "${EXPECTED}")
set(expected_ordinals "")
foreach(item IN LISTS expected)
  string(REGEX MATCH "^[0-9]+" ordinal "${item}")
  list(APPEND expected_ordinals ${ordinal})
endforeach()

list(SORT exported)
list(SORT expected)
list(SORT addressed COMPARE NATURAL)
list(SORT expected_ordinals COMPARE NATURAL)
set(failures "")
if(NOT exported STREQUAL expected)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${exported})
  set(extra ${exported})
  list(REMOVE_ITEM extra ${expected})
  string(APPEND failures "named exports differ from the list\n  missing: ${missing}\n  extra:   ${extra}\n")
endif()
if(NOT addressed STREQUAL expected_ordinals)
  string(APPEND failures "export address table has ordinals ${addressed}, expected ${expected_ordinals}\n")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" import_rows "${dump}")
set(imports "")
foreach(row IN LISTS import_rows)
  string(REGEX REPLACE "^DLL Name: " "" dll_name "${row}")
  string(STRIP "${dll_name}" dll_name)
  list(APPEND imports ${dll_name})
  string(TOLOWER "${dll_name}" lower)
  set(allowed FALSE)
  foreach(system IN LISTS system_dlls)
    string(TOLOWER "${system}" system_lower)
    if(lower STREQUAL system_lower)
      set(allowed TRUE)
    endif()
  endforeach()
  if(NOT allowed)
    string(APPEND failures "imports from ${dll_name}, which is not a system DLL\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${DLL}:\n${failures}")
endif()
list(LENGTH exported n)
message(STATUS "${n} exports, exactly the list; imports only from ${imports}")
