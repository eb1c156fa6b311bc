# Builds and runs the consumer project (this folder) against an installed
# Kestrova alone, and checks the package files on the way.
#
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<dir> -DVERSION=<x.y.z.w> -P check_installed.cmake
#       installs the build into <dir>/installed, moves that tree to
#       <dir>/prefix (the package must not depend on where it was installed)
#       and uses it;
#   cmake -DPREFIX=<tree> -DWORK_DIR=<dir> -DVERSION=<x.y.z.w> -P check_installed.cmake
#       uses a tree that is there already (an unpacked bundle).
#
# Optional: -DFORBIDDEN=<path>|<path>... paths that no package file may name
# (the source and build trees), -DGENERATOR=<CMake generator>.

foreach(var WORK_DIR VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_installed.cmake needs -D${var}=...")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

if(DEFINED BUILD_DIR)
  run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/installed)
  file(RENAME ${WORK_DIR}/installed ${WORK_DIR}/prefix)
  set(PREFIX ${WORK_DIR}/prefix)
elseif(NOT DEFINED PREFIX)
  message(FATAL_ERROR "check_installed.cmake needs -DBUILD_DIR=... or -DPREFIX=...")
endif()
file(REAL_PATH ${PREFIX} PREFIX)

# The package files: there, and naming neither the source nor the build tree.
file(GLOB config_files ${PREFIX}/lib*/cmake/Kestrova/*.cmake)
file(GLOB pc_files ${PREFIX}/lib*/pkgconfig/kestrova.pc)
if(NOT config_files OR NOT pc_files)
  message(FATAL_ERROR "no CMake package or no kestrova.pc under ${PREFIX}")
endif()
string(REPLACE "|" ";" FORBIDDEN "${FORBIDDEN}")
foreach(file IN LISTS config_files pc_files)
  file(READ ${file} text)
  foreach(path IN LISTS FORBIDDEN)
    string(FIND "${text}" "${path}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} names ${path}:\n${text}")
    endif()
  endforeach()
endforeach()

# Configure with nothing but the prefix to go by.
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
set(generator "")
if(GENERATOR)
  set(generator -G ${GENERATOR})
endif()
set(build ${WORK_DIR}/build)
run("configuring the consumer" ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${build} ${generator}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
    -DKESTROVA_EXPECTED_VERSION=${VERSION})
message(STATUS "${run_output}")

# Both ways of finding it must have found this prefix, not another copy.
file(STRINGS ${build}/CMakeCache.txt found REGEX "^(Kestrova_DIR|pkgcfg_lib_KESTROVA_PC_kestrova):")
list(LENGTH found n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "the consumer's cache lacks Kestrova_DIR or the pkg-config library: ${found}")
endif()
foreach(entry IN LISTS found)
  string(REGEX REPLACE "^[^=]*=" "" path "${entry}")
  file(REAL_PATH ${path} path)
  string(FIND "${path}" "${PREFIX}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "the consumer found ${entry}, outside ${PREFIX}")
  endif()
endforeach()

run("building the consumer" ${CMAKE_COMMAND} --build ${build})

# The shared consumers record the SONAME, the static one no Kestrova library.
string(REGEX MATCH "^[0-9]+" major "${VERSION}")
find_program(READELF readelf REQUIRED)
foreach(program consumer_cmake_shared consumer_pkg_config consumer_cmake_static)
  run("${program}" ${build}/${program})
  if(NOT run_output MATCHES "all checks passed")
    message(FATAL_ERROR "${program} said:\n${run_output}")
  endif()
  run("readelf" ${READELF} -d ${build}/${program})
  string(REGEX MATCHALL "Shared library: \\[libkestrova[^]]*\\]" needed "${run_output}")
  if(program STREQUAL consumer_cmake_static)
    set(expected "")
  else()
    set(expected "Shared library: [libkestrova.so.${major}]")
  endif()
  if(NOT "${needed}" STREQUAL "${expected}")
    message(FATAL_ERROR "${program} needs '${needed}', expected '${expected}'")
  endif()
  message(STATUS "${program}: all checks passed")
endforeach()

# The installed tool starts.
if(EXISTS ${PREFIX}/bin/kestrova)
  run("kestrova --help" ${PREFIX}/bin/kestrova --help)
endif()
