#include "maths/simd_level.h"

#include <atomic>
#include <cstdlib>

namespace kestrova {
namespace {

constexpr int kUnforced = -1;
std::atomic<int> forcedLevel{kUnforced};

bool Runs(SimdLevel level) {
    __builtin_cpu_init();
    switch (level) {
        case SimdLevel::kSse2:
            return true;
        case SimdLevel::kAvx2:
            return __builtin_cpu_supports("avx2") != 0;
        case SimdLevel::kAvx512:
            return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512dq") != 0;
    }
    return false;
}

SimdLevel Best() {
    return SimdLevelRuns(SimdLevel::kAvx512) ? SimdLevel::kAvx512
           : SimdLevelRuns(SimdLevel::kAvx2) ? SimdLevel::kAvx2
                                             : SimdLevel::kSse2;
}

// a and b equal but for the case of ASCII letters.
bool SameName(const char* a, const char* b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    return *a == *b;
}

}  // namespace

SimdLevel RequestedSimdLevel(const char* name, SimdLevel best) {
    if (name == nullptr) return best;
    for (SimdLevel level : kSimdLevels)
        if (SameName(name, SimdLevelName(level))) return level < best ? level : best;
    return best;
}

const char* SimdLevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::kSse2:
            return "sse2";
        case SimdLevel::kAvx2:
            return "avx2";
        case SimdLevel::kAvx512:
            return "avx512";
    }
    return "?";
}

bool SimdLevelRuns(SimdLevel level) {
    static const bool runs[] = {Runs(SimdLevel::kSse2), Runs(SimdLevel::kAvx2), Runs(SimdLevel::kAvx512)};
    return runs[static_cast<int>(level)];
}

SimdLevel ActiveSimdLevel() {
    const int forced = forcedLevel.load(std::memory_order_relaxed);
    if (forced != kUnforced) return static_cast<SimdLevel>(forced);
    static const SimdLevel chosen = RequestedSimdLevel(std::getenv("KESTROVA_SIMD"), Best());
    return chosen;
}

bool ForceSimdLevel(SimdLevel level) {
    if (!SimdLevelRuns(level)) return false;
    forcedLevel.store(static_cast<int>(level), std::memory_order_relaxed);
    return true;
}

void UnforceSimdLevel() { forcedLevel.store(kUnforced, std::memory_order_relaxed); }

}  // namespace kestrova
