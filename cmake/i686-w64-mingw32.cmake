# Cross build of the 32-bit Kestrova.dll with mingw-w64 on Linux.
#
#   cmake -S . -B build-w32 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
#
# The -posix compilers use the POSIX thread model, so std::thread works in
# the tests. The tests run under wine, which CTest and test discovery start
# as the emulator of every test program.
set(CMAKE_SYSTEM_NAME Windows)
# CompilerFlags.cmake turns on SSE2 arithmetic for this processor.
set(CMAKE_SYSTEM_PROCESSOR i686)

set(_mingw_triple i686-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's /usr/bin/wine starts 32-bit and 64-bit programs alike.
find_program(KESTROVA_WINE NAMES wine REQUIRED)
# CTest waits for every process that holds a test's output pipe. A wine
# program started cold also starts the wine server and its services, which
# inherit that pipe and stay up a few seconds after the program ends, so
# every test would wait for them. The emulator therefore first runs a no-op
# with its output detached, which brings them up (or finds them up, in a few
# milliseconds), and then the program itself. (No ";" in the script: the
# emulator is a CMake list.)
set(CMAKE_CROSSCOMPILING_EMULATOR /bin/sh -c
    "('${KESTROVA_WINE}' cmd /c exit </dev/null >/dev/null 2>&1 || true) && exec '${KESTROVA_WINE}' \"$0\" \"$@\"")
