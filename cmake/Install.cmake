# What `cmake --install` puts under the prefix, and the package files that let
# other projects find it there. Included at the end of the top-level
# CMakeLists.txt, once every target exists.
#
#   include/kestrova.h                     the C API
#   lib/libkestrova.so.1.0.0.1 (+ .so.1, .so), lib/libkestrova.a
#                                          (Windows: bin/Kestrova.dll, lib/libKestrova.dll.a, lib/libkestrova.a)
#   lib/cmake/Kestrova/                    find_package(Kestrova): Kestrova::kestrova, Kestrova::kestrova_static
#   lib/pkgconfig/kestrova.pc              pkg-config kestrova
#   bin/kestrova                           the command-line tool (native builds)
#   share/doc/Kestrova/                    README, licence, notices, guides
#
# Both package files locate the prefix relative to themselves, so an installed
# tree still works after it has been moved or unpacked elsewhere.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KESTROVA_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kestrova)

# The Linux shared library carries its ABI version: libkestrova.so.1 is the
# SONAME programs record, libkestrova.so.1.0.0.1 the file.
if(NOT WIN32)
  set_target_properties(kestrova PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

# src/CMakeLists.txt gives the libraries the source tree's include/ (and the
# static library also src/, for the internal tests) as plain paths. They hold
# in the build tree only: an installed target must name the prefix's include/
# and nothing else, so each plain path becomes build-only here. Entries that
# are already generator expressions are kept as they are.
function(kestrova_install_interface_includes target)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(NOT dirs)
    set(dirs "")
  endif()
  set(result "")
  foreach(dir IN LISTS dirs)
    if(dir MATCHES "^\\$<")
      list(APPEND result "${dir}")
    else()
      list(APPEND result "$<BUILD_INTERFACE:${dir}>")
    endif()
  endforeach()
  if(NOT dirs MATCHES "INSTALL_INTERFACE")
    list(APPEND result "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
  endif()
  set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${result}")
endfunction()

kestrova_install_interface_includes(kestrova)
kestrova_install_interface_includes(kestrova_static)
set_target_properties(kestrova_static PROPERTIES EXPORT_NAME kestrova_static)

# The static library is C++ inside. A consumer whose program CMake links with
# the C driver (a project of C alone) needs the C++ runtime and libm named.
set_property(TARGET kestrova_static APPEND PROPERTY INTERFACE_LINK_LIBRARIES
  "$<INSTALL_INTERFACE:$<$<NOT:$<LINK_LANGUAGE:CXX>>:stdc++$<SEMICOLON>m>>")

install(TARGETS kestrova kestrova_static
  EXPORT KestrovaTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/kestrova.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

if(TARGET kestrova_tool)
  install(TARGETS kestrova_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# CMake package.
install(EXPORT KestrovaTargets
  NAMESPACE Kestrova::
  DESTINATION ${KESTROVA_CMAKE_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KestrovaConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/KestrovaConfig.cmake
  INSTALL_DESTINATION ${KESTROVA_CMAKE_PACKAGE_DIR})
# A 1.x request accepts any 1.y.z.w; the file also refuses a consumer whose
# pointer size differs (a 32-bit project finds no 64-bit package).
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/KestrovaConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/KestrovaConfig.cmake
  ${PROJECT_BINARY_DIR}/package/KestrovaConfigVersion.cmake
  DESTINATION ${KESTROVA_CMAKE_PACKAGE_DIR})

# pkg-config file. The prefix is found from the file's own folder
# (${pcfiledir}), as the CMake package does.
set(KESTROVA_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH KESTROVA_PC_PREFIX_FROM_PCFILEDIR
  /prefix/${KESTROVA_PKGCONFIG_DIR} /prefix)
string(REGEX REPLACE "/$" "" KESTROVA_PC_PREFIX_FROM_PCFILEDIR "${KESTROVA_PC_PREFIX_FROM_PCFILEDIR}")
if(WIN32)
  # The import library libKestrova.dll.a, and the declarations marked
  # dllimport, as for Kestrova::kestrova.
  set(KESTROVA_PC_LIBRARY Kestrova)
  set(KESTROVA_PC_CFLAGS " -DKESTROVA_DLL_IMPORT")
else()
  set(KESTROVA_PC_LIBRARY kestrova)
  set(KESTROVA_PC_CFLAGS "")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/kestrova.pc.in
  ${PROJECT_BINARY_DIR}/package/kestrova.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/kestrova.pc
  DESTINATION ${KESTROVA_PKGCONFIG_DIR})

# Documents. The README's links to docs/ and data/README.md keep working in
# the installed folder.
install(FILES
  ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/packaging/THIRD-PARTY-NOTICES.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
  FILES_MATCHING PATTERN "*.md")
install(FILES ${PROJECT_SOURCE_DIR}/data/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/data)

# The installed tree, moved to a fresh place, used by a project of its own
# through find_package and through pkg-config (tests/consumer). Sanitizer and
# fuzzing builds install instrumented libraries that a plain consumer cannot
# link, so they leave it out.
if(BUILD_TESTING AND NOT CMAKE_CROSSCOMPILING AND NOT KESTROVA_SANITIZE AND NOT KESTROVA_FUZZ)
  add_test(NAME installed_package_serves_cmake_and_pkg_config_consumers
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DWORK_DIR=${PROJECT_BINARY_DIR}/consumer-test
      -DVERSION=${PROJECT_VERSION}
      "-DFORBIDDEN=${PROJECT_SOURCE_DIR}|${PROJECT_BINARY_DIR}"
      -DGENERATOR=${CMAKE_GENERATOR}
      -P ${PROJECT_SOURCE_DIR}/tests/consumer/check_installed.cmake)
endif()
