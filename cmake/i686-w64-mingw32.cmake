# Cross build of the 32-bit Kestrova.dll with mingw-w64 on Linux.
#
#   cmake -S . -B build-w32 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
#
# The -posix compilers use the POSIX thread model, so std::thread works in
# the tests. The tests run under wine, which CTest and test discovery start
# as the emulator of every test program.
# CompilerFlags.cmake turns on SSE2 arithmetic for this processor.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(_mingw_triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
