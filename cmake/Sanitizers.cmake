# Sanitizer and fuzzing builds.
#
#   -DKESTROVA_SANITIZE=address,undefined   AddressSanitizer and UBSan
#   -DKESTROVA_SANITIZE=thread              ThreadSanitizer
#   -DKESTROVA_FUZZ=ON                      the libFuzzer targets (clang only)
#
# The flags go on every target, the library included: a memory access is only
# checked where the code that makes it was instrumented. Every finding stops
# the program, so a test or fuzz run that meets one fails.
#
# Whole test suites are built with gcc, which links its sanitizer runtime into
# the shared library as well. With clang the shared library cannot link with
# its sanitizer runtime left undefined, so a clang build (the fuzz build)
# builds only the target kestrova_fuzz.

set(KESTROVA_SANITIZE "" CACHE STRING
    "Sanitizers for every target, as for -fsanitize= (address,undefined or thread)")
option(KESTROVA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(KESTROVA_SANITIZE)
  set(_sanitize -fsanitize=${KESTROVA_SANITIZE})
  if(KESTROVA_SANITIZE MATCHES "undefined")
    # gcc leaves this out of "undefined": a double cast to an integer type
    # that cannot hold it (a NaN or a huge value turned into an index).
    list(APPEND _sanitize -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${_sanitize} -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # gcc's flow analysis misreads instrumented code and warns of values
    # "maybe used uninitialized" that are not (in libstdc++'s <regex>, for one).
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(${_sanitize})
  unset(_sanitize)
endif()

if(KESTROVA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KESTROVA_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage feedback from the library's code, not only from the harness.
  add_compile_options(-fsanitize=fuzzer-no-link)
  # The library's own targets keep the edge coverage but trace no
  # comparisons: its integer comparisons are loop bounds and indexes, whose
  # tracing took 58 % of the exports_cluster target's time, and the values
  # the fuzzer must hit (counts, windows, channels) are the harness's own
  # draws, whose comparisons stay traced.
  set(KESTROVA_LIBRARY_FUZZ_OPTIONS -fno-sanitize-coverage=trace-cmp)
  # A rolling call starts threads and filters its windows in batches only
  # once its estimated work pays for a thread (2 ms, src/rolling/policy.h):
  # at the fuzz targets' short counts, some 200 windows per call. At 50 us a
  # history of 8 to 25 windows takes those paths, which keeps each execution
  # cheap. The outputs are the same bits for any number of workers, with and
  # without batches, so the checks mean the same.
  add_compile_definitions(KESTROVA_MIN_MICROSECONDS_PER_WORKER=50.0)
endif()
