# Flags every target shares. Results must not depend on the compiler's
# freedom to fuse or reorder floating-point operations: no contraction into
# FMA, no fast-math, and SSE2 (never x87) on 32-bit x86, whose 80-bit
# registers would change the last bits of stored intermediates.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -ffp-contract=off -fno-fast-math)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
  add_compile_options(-msse2 -mfpmath=sse)
endif()
