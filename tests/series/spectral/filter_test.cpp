// GetSmoothing and GetSmoothingMany on the cosine tables, on every
// instruction set the processor has, against the direct evaluation bit for
// bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "spectral_support.h"
#include "series/spectral/table.h"
#include "series/smoothing.h"
#include "test_support.h"

namespace {

using kestrova::SmoothingScratch;
using kestrova_fast_test::AvailableLevels;
using kestrova_fast_test::DirectSmoothing;
using kestrova_fast_test::ForcedLevel;
using kestrova_fast_test::Series;
using kestrova_test::Guarded;
using kestrova_test::Random;
using kestrova_test::RandomWalk;
using kestrova_test::SameBits;

struct Weighting {
    double width, damping;
};
// No weighting, the pure low pass, ordinary sinc widths, a wide sinc with a
// heavy damping and one that hardly damps at all.
const Weighting kWeightings[] = {{0.0, 0.0}, {0.0, 0.3}, {1.5, 0.2}, {4.0, 0.05}, {20.0, 5.0}, {0.5, 1e-6}};

// Lengths whose rows and coefficients leave every remainder of the row
// blocks and panels.
const int kLengths[] = {10, 11, 12, 13, 16, 17, 100, 749, 750};

bool Same(const Series& a, const double* b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameBits(a[i], b[i])) return false;
    return true;
}

// The spectral stage alone: the five-point smoother after it could round a
// one-bit difference away.
Series DirectFilter(Series s, double width, double damping) {
    const auto ws = std::make_unique<SmoothingScratch>();
    kestrova::FilterDirectly(static_cast<int>(s.size()), width, damping, s.data(), *ws);
    return s;
}

// Arrays for the inverse sums of a filtering, n doubles each between
// sentinels: the filtering must stay inside them.
struct SumArrays {
    std::vector<Guarded> arrays;
    std::vector<double*> pointers;
    SumArrays(int n, int count) {
        for (int s = 0; s < count; ++s) arrays.emplace_back(n);
        for (auto& a : arrays) pointers.push_back(a.data());
    }
    bool Inside(int n) const {
        const Series none(static_cast<std::size_t>(n), kestrova_test::kSentinel);
        for (const auto& a : arrays)
            if (!a.UntouchedOutside(0, n, none)) return false;
        return true;
    }
};

TEST(FastSmoothing, TheSpectralStageIsTheDirectTransformsForOneSeriesAndForMany) {
    Random rng(4);
    for (auto level : AvailableLevels()) {
        const ForcedLevel forced(level);
        for (int n : kLengths)
            for (const Weighting& w : kWeightings) {
                const Series walk = RandomWalk(rng, n, 1.3, 0.01);
                Series series = walk;
                double* const one[] = {series.data()};
                SumArrays sums(n, 1);
                ASSERT_TRUE(kestrova::FilterSpectrally(n, w.width, w.damping, one, sums.pointers.data(), 1));
                EXPECT_TRUE(sums.Inside(n)) << n;
                EXPECT_TRUE(Same(DirectFilter(walk, w.width, w.damping), series.data()))
                    << n << " " << w.width << " " << w.damping;
            }
        // Up to a pass and a half: every way of cutting a pass into groups.
        for (int n : {13, 750})
            for (int count = 2; count <= 15; ++count) {
                if (n == 750 && count != 10 && count != 15) continue;
                std::vector<Series> walks;
                std::vector<double*> pointers;
                for (int s = 0; s < count; ++s) walks.push_back(RandomWalk(rng, n, 0.5 + s, 0.01));
                const std::vector<Series> originals = walks;
                for (auto& walk : walks) pointers.push_back(walk.data());
                SumArrays sums(n, kestrova::kSeriesPerPass);
                ASSERT_TRUE(kestrova::FilterSpectrally(n, 4.0, 0.05, pointers.data(), sums.pointers.data(), count));
                EXPECT_TRUE(sums.Inside(n)) << n;
                for (int s = 0; s < count; ++s)
                    EXPECT_TRUE(Same(DirectFilter(originals[static_cast<std::size_t>(s)], 4.0, 0.05),
                                     walks[static_cast<std::size_t>(s)].data()))
                        << n << " count " << count << " series " << s;
            }
    }
}

TEST(FastSmoothing, GetSmoothingIsTheDirectEvaluation) {
    auto ws = std::make_unique<SmoothingScratch>();
    Random rng(5);
    for (auto level : AvailableLevels()) {
        const ForcedLevel forced(level);
        for (int n : kLengths)
            for (const Weighting& w : kWeightings) {
                const Series walk = RandomWalk(rng, n, 1.3, 0.01);
                Guarded series(walk);
                ASSERT_EQ(kestrova::GetSmoothing(n, 1, w.width, w.damping, series.data(), *ws), n);
                const Series expected = DirectSmoothing(walk, 1, w.width, w.damping);
                EXPECT_TRUE(Same(expected, series.data())) << n << " " << w.width << " " << w.damping;
                EXPECT_TRUE(Same(expected, ws->WorkSpectrum)) << n;
                EXPECT_TRUE(series.UntouchedOutside(0, n, walk)) << n;
            }
    }
}

TEST(FastSmoothing, InfinitiesAndNaNsGiveTheDirectBits) {
    // One odd element: every NaN that arises is that element's NaN or the
    // one the processor makes of infinity minus infinity, so the bits agree.
    // A NaN and an infinity together make two different NaNs meet, and which
    // of them an addition passes on depends on the order the compiler gives
    // its operands, so there only the places of the NaNs must agree.
    auto ws = std::make_unique<SmoothingScratch>();
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double first, second;
        bool exact;
    } const cases[] = {{inf, 1.0, true}, {-inf, 1.0, true}, {nan, 1.0, true}, {-nan, 1.0, true},
                       {1e308, 1.0, true}, {nan, inf, false}, {inf, -inf, true}};
    Random rng(6);
    for (auto level : AvailableLevels()) {
        const ForcedLevel forced(level);
        for (const Case& c : cases)
            for (int n : {10, 100}) {
                Series walk = RandomWalk(rng, n, 1.3);
                walk[static_cast<std::size_t>(n / 3)] = c.first;
                if (c.second != 1.0) walk[static_cast<std::size_t>(n / 2)] = c.second;
                Series series = walk;
                kestrova::GetSmoothing(n, 1, 1.5, 0.2, series.data(), *ws);
                const Series expected = DirectSmoothing(walk, 1, 1.5, 0.2);
                for (int i = 0; i < n; ++i) {
                    const double e = expected[static_cast<std::size_t>(i)], g = series[static_cast<std::size_t>(i)];
                    if (c.exact)
                        EXPECT_TRUE(SameBits(e, g)) << c.first << " " << c.second << " " << n << " " << i;
                    else
                        EXPECT_TRUE(SameBits(e, g) || (std::isnan(e) && std::isnan(g))) << n << " " << i;
                }
            }
    }
}

// Ten separate calls against one call for all: every series count up to
// ten, so every way of cutting them into groups.
TEST(FastSmoothing, GetSmoothingManyIsSeparateCallsOneAfterTheOther) {
    auto ws = std::make_unique<SmoothingScratch>();
    Random rng(7);
    for (auto level : AvailableLevels()) {
        const ForcedLevel forced(level);
        for (int n : {11, 100, 750})
            for (int count = 1; count <= 10; ++count) {
                if (n == 750 && count != 10) continue;
                for (int mode : {1, 0}) {
                    std::vector<Series> walks, expected;
                    std::vector<double*> pointers;
                    for (int s = 0; s < count; ++s) {
                        walks.push_back(RandomWalk(rng, n, 0.5 + s, 0.01));
                        expected.push_back(DirectSmoothing(walks.back(), mode, 1.5, 0.2));
                    }
                    for (auto& w : walks) pointers.push_back(w.data());
                    kestrova::GetSmoothingMany(n, mode, 1.5, 0.2, pointers.data(), count, *ws);
                    for (int s = 0; s < count; ++s)
                        EXPECT_TRUE(Same(expected[static_cast<std::size_t>(s)], walks[static_cast<std::size_t>(s)].data()))
                            << n << " count " << count << " mode " << mode << " series " << s;
                    EXPECT_TRUE(Same(expected.back(), ws->WorkSpectrum)) << n << " " << count;
                }
            }
    }
}

TEST(FastSmoothing, OverlappingSeriesAreSmoothedOneAfterTheOther) {
    // The same array twice is smoothed twice; a series that starts inside
    // another sees what smoothing that one wrote.
    auto ws = std::make_unique<SmoothingScratch>();
    Random rng(8);
    const int n = 40;
    const Series walk = RandomWalk(rng, 2 * n, 1.1, 0.01);
    for (int offset : {0, 5, n - 1}) {
        Series expected = walk;
        for (int first : {0, offset}) {
            const Series part(expected.begin() + first, expected.begin() + first + n);
            const Series smoothed = DirectSmoothing(part, 1, 0.5, 0.3);
            std::copy(smoothed.begin(), smoothed.end(), expected.begin() + first);
        }
        Series got = walk;
        double* const series[] = {got.data(), got.data() + offset};
        kestrova::GetSmoothingMany(n, 1, 0.5, 0.3, series, 2, *ws);
        EXPECT_TRUE(Same(expected, got.data())) << offset;
    }
}

TEST(FastSmoothing, EachNewLengthAfterAnotherIsTheDirectEvaluation) {
    // More lengths of the largest sizes than the arena holds, twice round:
    // most calls take the place of a table built for another length.
    auto ws = std::make_unique<SmoothingScratch>();
    Random rng(9);
    for (int round = 0; round < 2; ++round)
        for (int n : {750, 749, 748, 747, 746, 745, 10}) {
            const Series walk = RandomWalk(rng, n, 1.2, 0.01);
            Series series = walk;
            kestrova::GetSmoothing(n, 1, 2.0, 0.1, series.data(), *ws);
            EXPECT_TRUE(Same(DirectSmoothing(walk, 1, 2.0, 0.1), series.data())) << round << " " << n;
        }
}

TEST(FastSmoothing, WithEveryWeightSetHeldTheWeightsAreComputedToTheSameBits) {
    const int n = 321;
    const kestrova::PinnedCosineTable table(n);
    std::vector<std::unique_ptr<kestrova::PinnedWeights>> held;
    for (int i = 0; i < kestrova::kWeightSets; ++i)
        held.push_back(std::make_unique<kestrova::PinnedWeights>(table, 10.0 + i, 0.5));
    ASSERT_FALSE(kestrova::PinnedWeights(table, 2.5, 0.7));

    auto ws = std::make_unique<SmoothingScratch>();
    Random rng(11);
    const Series walk = RandomWalk(rng, n, 1.2, 0.01);
    Series series = walk;
    kestrova::GetSmoothing(n, 1, 2.5, 0.7, series.data(), *ws);
    EXPECT_TRUE(Same(DirectSmoothing(walk, 1, 2.5, 0.7), series.data()));
}

}  // namespace
