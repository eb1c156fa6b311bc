# Turns the kestrova shared target into Kestrova.dll: the entry point, the
# placeholder exports, the version block, the exports of the generated
# module-definition file and a runtime linked in statically, so that the DLL
# needs nothing beyond the system DLLs. Included from src/CMakeLists.txt.

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(KESTROVA_DEF_FILE ${KESTROVA_GENERATED_DIR}/Kestrova32.def)
else()
  set(KESTROVA_DEF_FILE ${KESTROVA_GENERATED_DIR}/Kestrova64.def)
endif()

configure_file(${PROJECT_SOURCE_DIR}/src/abi/version.rc.in
               ${KESTROVA_GENERATED_DIR}/version.rc @ONLY)

target_sources(kestrova PRIVATE
  ${PROJECT_SOURCE_DIR}/src/abi/dllmain.cpp
  ${PROJECT_SOURCE_DIR}/src/abi/placeholders.cpp
  ${KESTROVA_GENERATED_DIR}/version.rc
  ${KESTROVA_DEF_FILE})

# Kestrova.dll under both architectures; the import library keeps the usual
# libKestrova.dll.a.
set_target_properties(kestrova PROPERTIES OUTPUT_NAME Kestrova PREFIX "")

# libgcc, libstdc++ and winpthread are linked in; the C runtime is the
# system's msvcrt.dll.
target_link_options(kestrova PRIVATE -static -static-libgcc -static-libstdc++)

# The PE header and the export directory carry a time stamp: zero, so that
# two builds of the same sources give the same bytes. (Stripping writes
# SOURCE_DATE_EPOCH there, or the current time: scripts/bundle.sh sets it.)
target_link_options(kestrova PRIVATE -Wl,--no-insert-timestamp)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # Export NormRange@28 as NormRange. The import library that ld writes then
  # holds the plain names only, which code compiled against kestrova.h (it
  # calls _NormRange@28) cannot link with; dlltool makes it from the same
  # module-definition file with the decorated symbols kept.
  target_link_options(kestrova PRIVATE -Wl,--kill-at)
  add_custom_command(TARGET kestrova POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${KESTROVA_DEF_FILE}
            --dllname $<TARGET_FILE_NAME:kestrova>
            --output-lib $<TARGET_LINKER_FILE:kestrova>
    VERBATIM)
endif()

# Code that links the import library declares the exports dllimport (see
# kestrova.h).
target_compile_definitions(kestrova INTERFACE KESTROVA_DLL_IMPORT)
