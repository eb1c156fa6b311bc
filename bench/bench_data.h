// Price-like series for the benchmarks: a seeded random walk around a level.
#pragma once

#include <cstdint>
#include <vector>

namespace kestrova_bench {

inline std::vector<double> PriceWalk(int n, double level, std::uint64_t seed) {
    std::vector<double> v(static_cast<std::size_t>(n));
    double x = level;
    for (auto& e : v) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        x *= 1.0 + 0.002 * (static_cast<double>(seed >> 11) * 0x1.0p-53 - 0.5);
        e = x;
    }
    return v;
}

}  // namespace kestrova_bench
