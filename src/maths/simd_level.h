// The instruction sets of the vectorised paths, and the one choice among
// them that every such path follows: the batch cosine and the spectral
// kernels. Results never depend on the level; only the speed does.
#pragma once

namespace kestrova {

enum class SimdLevel { kSse2, kAvx2, kAvx512 };

inline constexpr SimdLevel kSimdLevels[] = {SimdLevel::kSse2, SimdLevel::kAvx2, SimdLevel::kAvx512};

// "sse2", "avx2", "avx512": the names KESTROVA_SIMD takes.
const char* SimdLevelName(SimdLevel level);

// True where the processor and the system run `level` (the system saving
// the level's registers). SSE2 always; AVX-512 means F and DQ.
bool SimdLevelRuns(SimdLevel level);

// The level the vectorised paths use: the one forced by ForceSimdLevel;
// else the one the environment variable KESTROVA_SIMD names, read at the
// first call, lowered to the best the processor runs; else the best it
// runs.
SimdLevel ActiveSimdLevel();

// The level KESTROVA_SIMD's value `name` asks for: the level of that name
// in any case, lowered to `best`; `best` for no value or an unknown one.
SimdLevel RequestedSimdLevel(const char* name, SimdLevel best);

// For tests: makes the vectorised paths use `level`; false, changing
// nothing, when the processor lacks it. Results never depend on the level,
// so this is safe while other threads compute.
bool ForceSimdLevel(SimdLevel level);
void UnforceSimdLevel();

}  // namespace kestrova
