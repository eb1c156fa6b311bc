# Cross build of the 64-bit Kestrova.dll with mingw-w64 on Linux.
#
#   cmake -S . -B build-w64 -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
#
# The -posix compilers use the POSIX thread model, so std::thread works in
# the tests. The tests run under wine, which CTest and test discovery start
# as the emulator of every test program.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_mingw_triple x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
