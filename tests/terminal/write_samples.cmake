# Writes the test-time sample folders (see CMakeLists.txt): FILES is
# kestrova_terminal_files, NOGAP and PREFIXED the folders.
foreach(args "${NOGAP};--bars;400;--suffix;.pro" "${PREFIXED};--bars;120;--prefix;fx;--tag;1440")
  execute_process(COMMAND ${FILES} sample ${args} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "kestrova_terminal_files sample ${args} failed")
  endif()
endforeach()
