# What the two mingw-w64 toolchain files share; each sets
# CMAKE_SYSTEM_PROCESSOR and _mingw_triple before including this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian ships no wine64 command on the PATH: /usr/bin/wine starts 32-bit and
# 64-bit programs alike.
find_program(KESTROVA_WINE NAMES wine wine64 REQUIRED)
# CTest waits for every process that holds a test's output pipe. A wine
# program started cold also starts the wine server and its services, which
# inherit that pipe and stay up a few seconds after the program ends, so
# every test would wait for them. The emulator therefore first runs a no-op
# with its output detached, which brings them up (or finds them up, in a few
# milliseconds), and then the program itself. (No ";" in the script: the
# emulator is a CMake list.)
set(CMAKE_CROSSCOMPILING_EMULATOR /bin/sh -c
    "('${KESTROVA_WINE}' cmd /c exit </dev/null >/dev/null 2>&1 || true) && exec '${KESTROVA_WINE}' \"$0\" \"$@\"")
