# Flags every target shares. Results must not depend on the compiler's
# freedom to fuse or reorder floating-point operations: no contraction into
# FMA, no fast-math, and SSE2 (never x87) on 32-bit x86, whose 80-bit
# registers would change the last bits of stored intermediates. Without
# errno, sqrt is the one SSE2 instruction: with it, a negative argument takes
# a detour into the runtime's sqrt, which is x87 code in the 32-bit runtime.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -ffp-contract=off -fno-fast-math
                    -fno-math-errno)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

# For the files with AVX2 or AVX-512 code: on Windows GCC cannot keep the
# stack 32- or 64-byte aligned for the wide registers' spills (its bug
# 54412), so the assembler writes every aligned vector move, VEX and EVEX
# alike, as an unaligned one, which is as fast and cannot fault.
set(KESTROVA_WIDE_VECTOR_OPTIONS "")
if(WIN32)
  set(KESTROVA_WIDE_VECTOR_OPTIONS -Wa,-muse-unaligned-vector-move)
endif()
