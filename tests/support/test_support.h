// Helpers shared by the tests: a seeded generator whose output is the same on
// every platform, named series shapes, and arrays guarded by sentinels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kestrova_test {

// splitmix64: portable and seedable, unlike rand().
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1) with 53 random bits.
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    std::uint64_t state_;
};

// A price-like random walk: positive, starting at `level`.
inline std::vector<double> RandomWalk(Random& rng, int n, double level, double step = 0.002) {
    std::vector<double> v(static_cast<std::size_t>(n));
    double x = level;
    for (auto& e : v) {
        x *= 1.0 + step * (rng.Uniform() - 0.5);
        e = x;
    }
    return v;
}

// Same bits, NaNs included.
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline constexpr double kSentinel = -123456.789;

// An array of `size` elements with `pad` sentinel elements on each side:
// data() points at element 0 of the usable part, and Intact() tells whether
// the pads (and any usable elements outside [from, to)) still hold the
// sentinel.
class Guarded {
public:
    explicit Guarded(int size, int pad = 16)
        : pad_(pad), store_(static_cast<std::size_t>(size + 2 * pad), kSentinel) {}
    Guarded(const std::vector<double>& values, int pad = 16)
        : Guarded(static_cast<int>(values.size()), pad) {
        std::copy(values.begin(), values.end(), store_.begin() + pad_);
    }
    double* data() { return store_.data() + pad_; }
    double& operator[](int i) { return store_[static_cast<std::size_t>(pad_ + i)]; }
    int size() const { return static_cast<int>(store_.size()) - 2 * pad_; }
    // True when every element outside [from, to) of the usable part still
    // holds its original value (`original`) and the pads their sentinel.
    bool UntouchedOutside(int from, int to, const std::vector<double>& original) const {
        for (int i = -pad_; i < size() + pad_; ++i) {
            if (i >= from && i < to) continue;
            const double expect = (i < 0 || i >= size()) ? kSentinel : original[static_cast<std::size_t>(i)];
            if (!SameBits(store_[static_cast<std::size_t>(pad_ + i)], expect)) return false;
        }
        return true;
    }
    std::vector<double> Values() const {
        return {store_.begin() + pad_, store_.end() - pad_};
    }

private:
    int pad_;
    std::vector<double> store_;
};

}  // namespace kestrova_test
