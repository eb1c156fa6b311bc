// Helpers of the fast smoothing tests: the library's direct evaluation to
// compare with, and a way to run a check on every instruction set the
// processor has.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/storage.h"
#include "series/smoothing.h"
#include "series/spectral/filter.h"

namespace kestrova_fast_test {

using Series = std::vector<double>;

// GetSmoothing as the direct transforms evaluate it.
inline Series DirectSmoothing(Series s, int mode, double width, double damping) {
    const auto ws = std::make_unique<kestrova::SmoothingScratch>();
    kestrova::GetSmoothingDirectly(static_cast<int>(s.size()), mode, width, damping, s.data(), *ws);
    return s;
}

inline std::vector<kestrova::SimdLevel> AvailableLevels() {
    std::vector<kestrova::SimdLevel> levels;
    for (auto level : kestrova::kSimdLevels)
        if (kestrova::SimdLevelRuns(level)) levels.push_back(level);
    return levels;
}

inline const char* Name(kestrova::SimdLevel level) { return kestrova::SimdLevelName(level); }

// Makes the fast transforms use one instruction set while it lives.
class ForcedLevel {
public:
    explicit ForcedLevel(kestrova::SimdLevel level) : trace_(__FILE__, __LINE__, Name(level)) {
        EXPECT_TRUE(kestrova::ForceSimdLevel(level));
    }
    ~ForcedLevel() { kestrova::UnforceSimdLevel(); }
    ForcedLevel(const ForcedLevel&) = delete;
    ForcedLevel& operator=(const ForcedLevel&) = delete;

private:
    testing::ScopedTrace trace_;
};

}  // namespace kestrova_fast_test
