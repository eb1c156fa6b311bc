// Every window export of the series primitives, run on the same data at
// start 0, at a window further into a larger array, and with its output
// sharing an input's array: the numbers must not depend on where the window
// lies or on the aliasing, and nothing outside the window may change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kestrova.h"
#include "test_support.h"

namespace {

using kestrova_test::Guarded;
using kestrova_test::Random;
using kestrova_test::RandomWalk;
using kestrova_test::SameBits;

using Series = std::vector<double>;

// One export behind a common signature: (start, end, first, second, output).
// Exports with one input ignore `second`.
using WindowCall = std::function<double(int, int, double*, double*, double*)>;

struct Export {
    const char* name;
    WindowCall call;
};

const Export kExports[] = {
    {"GetPairCorrLinear", [](int s, int e, double* a, double* b, double* out) { return GetPairCorrLinear(s, e, a, b, out); }},
    {"GetPairCorrShape", [](int s, int e, double* a, double* b, double* out) { return GetPairCorrShape(s, e, a, b, out); }},
    {"GetFirstDeriv", [](int s, int e, double* a, double*, double* out) { return double(GetFirstDeriv(s, e, 2.5, a, out)); }},
    {"GetTaylorSum", [](int s, int e, double* a, double*, double* out) { return double(GetTaylorSum(s, e, -3.5, 7.0, a, out)); }},
};

struct Outcome {
    double result;
    Series output;
};

bool SameOutcome(const Outcome& a, const Outcome& b) {
    if (!SameBits(a.result, b.result) || a.output.size() != b.output.size()) return false;
    for (std::size_t i = 0; i < a.output.size(); ++i)
        if (!SameBits(a.output[i], b.output[i])) return false;
    return true;
}

// The export on x and y at start 0 in arrays of their own length.
Outcome AtZero(const Export& ex, const Series& x, const Series& y) {
    const int n = static_cast<int>(x.size());
    Series first = x, second = y, output(x.size(), 0.0);
    const double r = ex.call(0, n, first.data(), second.data(), output.data());
    EXPECT_EQ(first, x) << ex.name;
    EXPECT_EQ(second, y) << ex.name;
    return {r, output};
}

TEST(Placement, WindowAwayFromZeroGivesTheSameNumbersAndTouchesOnlyItself) {
    Random rng(99);
    for (int n : {10, 137, 750}) {
        const Series x = RandomWalk(rng, n, 1.25), y = RandomWalk(rng, n, 0.9);
        for (const auto& ex : kExports) {
            const Outcome expected = AtZero(ex, x, y);
            for (int start : {1, 23, 790 - n}) {
                // Surround the window with other data so that any read outside
                // it would show in the numbers.
                const int size = start + n + 9;
                const Series otherX = RandomWalk(rng, size, 3.0), otherY = RandomWalk(rng, size, 5.0);
                Series firstValues = otherX, secondValues = otherY;
                std::copy(x.begin(), x.end(), firstValues.begin() + start);
                std::copy(y.begin(), y.end(), secondValues.begin() + start);
                const Series outputValues = RandomWalk(rng, size, 2.0);
                Guarded first(firstValues), second(secondValues), output(outputValues);

                const double r = ex.call(start, start + n, first.data(), second.data(), output.data());
                const Series all = output.Values();
                const Outcome got{r, Series(all.begin() + start, all.begin() + start + n)};
                EXPECT_TRUE(SameOutcome(got, expected)) << ex.name << " n=" << n << " start=" << start;
                EXPECT_TRUE(output.UntouchedOutside(start, start + n, outputValues)) << ex.name << " " << start;
                EXPECT_TRUE(first.UntouchedOutside(0, 0, firstValues)) << ex.name << " " << start;
                EXPECT_TRUE(second.UntouchedOutside(0, 0, secondValues)) << ex.name << " " << start;
            }
        }
    }
}

enum class Sharing { kNone, kOutputIsFirst, kOutputIsSecond, kAllOne };

// The export over [start, end) of arrays holding x and y, with the output in
// an array of its own or in one of the inputs' arrays. kAllOne passes one
// array, holding x, as both inputs and the output.
Outcome RunSharing(const Export& ex, int start, int end, const Series& x, const Series& y, Sharing sharing) {
    Series a = x, b = sharing == Sharing::kAllOne ? x : y, own(x.size(), 0.0);
    double* first = a.data();
    double* second = sharing == Sharing::kAllOne ? a.data() : b.data();
    double* output = sharing == Sharing::kNone ? own.data() : sharing == Sharing::kOutputIsSecond ? second : first;
    const double r = ex.call(start, end, first, second, output);
    return {r, Series(output + start, output + end)};
}

TEST(Placement, OutputSharingAnInputGivesTheSameNumbers) {
    Random rng(4);
    const int start = 17, end = 217;
    const Series x = RandomWalk(rng, end + 5, 1.1), y = RandomWalk(rng, end + 5, 1.6);
    for (const auto& ex : kExports) {
        const Outcome distinct = RunSharing(ex, start, end, x, y, Sharing::kNone);
        EXPECT_TRUE(SameOutcome(RunSharing(ex, start, end, x, y, Sharing::kOutputIsFirst), distinct)) << ex.name;
        EXPECT_TRUE(SameOutcome(RunSharing(ex, start, end, x, y, Sharing::kOutputIsSecond), distinct)) << ex.name;
        EXPECT_TRUE(SameOutcome(RunSharing(ex, start, end, x, x, Sharing::kAllOne), RunSharing(ex, start, end, x, x, Sharing::kNone)))
            << ex.name;
    }
}

}  // namespace
