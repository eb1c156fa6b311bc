// Argument checks of the cluster exports: order, NaN senses, and that a
// refused call writes nothing at all.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cluster_calls.h"

namespace {

using namespace kestrova_test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A marker that selects the branch in the test, never the value a call must return: a passing call
// is only required to give a result above 0.
constexpr int kPasses = 1;  // validation passes; the computation runs

// Expected result per layer; kPasses where validation lets the call run.
struct Expected {
    // Indexed by the integer value of an export's layer, so the order of the entries must match
    // the Layer enumerators.
    int byLayer[5];  // Raw, ND, Pair, PerPair, Signals
};
constexpr Expected All(int s) { return {{s, s, s, s, s}}; }
// The raw and per-pair exports take no shift, so a bad one must not stop them: they are expected
// to compute while the other three refuse.
constexpr Expected WithShift(int s) { return {{kPasses, s, s, kPasses, s}}; }
// A channel picks the pair in the Pair and Signals layers; a per-pair export has its pair fixed
// already.
constexpr Expected WithChannel(int s) { return {{kPasses, kPasses, s, kPasses, s}}; }
constexpr Expected WithSoftening(int s) { return {{kPasses, kPasses, kPasses, kPasses, s}}; }

struct ValidationCase {
    const char* what;
    // Edits default arguments in place. Fields it leaves alone keep their defaults, which must be
    // valid themselves or a case would report the wrong fault.
    void (*change)(ClusterArgs&);
    Expected expected;
};

// Cases with two faults pin the order of the checks: with shift 25 and channel 11, Pair and
// Signals must report the shift, ND sees just the shift, and Raw and PerPair run. The zero-damping
// check comes before the sign of the width, so width -1 with damping 0 gives
// KESTROVA_E_DAMPING_ZERO. NaN must be refused too, and its status depends on the check that meets
// it first: NaN damping counts as zero with width 1 but as negative with width 0. The nextafter
// cases use the adjacent double, which fixes the limits as inclusive.
const ValidationCase kCases[] = {
    {"count 751", [](ClusterArgs& a) { a.count = 751; }, All(KESTROVA_E_TOO_LONG)},
    {"count 750", [](ClusterArgs& a) { a.count = 750; }, All(kPasses)},
    {"count 10", [](ClusterArgs& a) { a.count = 10; }, All(kPasses)},
    {"count 9", [](ClusterArgs& a) { a.count = 9; }, All(KESTROVA_E_TOO_SHORT)},
    {"count 0", [](ClusterArgs& a) { a.count = 0; }, All(KESTROVA_E_TOO_SHORT)},
    {"count -5", [](ClusterArgs& a) { a.count = -5; }, All(KESTROVA_E_TOO_SHORT)},
    {"width 0, damping 0", [](ClusterArgs& a) { a.width = 0; a.damping = 0; }, All(kPasses)},
    {"width 0.5, damping 0", [](ClusterArgs& a) { a.width = 0.5; a.damping = 0; }, All(KESTROVA_E_DAMPING_ZERO)},
    {"width -1, damping 0", [](ClusterArgs& a) { a.width = -1; a.damping = 0; }, All(KESTROVA_E_DAMPING_ZERO)},
    {"width NaN", [](ClusterArgs& a) { a.width = kNaN; }, All(KESTROVA_E_WIDTH_NEGATIVE)},
    {"damping NaN, width 1", [](ClusterArgs& a) { a.width = 1; a.damping = kNaN; }, All(KESTROVA_E_DAMPING_ZERO)},
    {"damping NaN, width 0", [](ClusterArgs& a) { a.width = 0; a.damping = kNaN; }, All(KESTROVA_E_DAMPING_NEGATIVE)},
    {"width 0, damping -1", [](ClusterArgs& a) { a.width = 0; a.damping = -1; }, All(KESTROVA_E_DAMPING_NEGATIVE)},
    {"mode 0 still checks width", [](ClusterArgs& a) { a.mode = 0; a.width = -1; a.damping = 1; },
     All(KESTROVA_E_WIDTH_NEGATIVE)},
    {"shift 20", [](ClusterArgs& a) { a.shift = 20; }, All(kPasses)},
    {"shift -20", [](ClusterArgs& a) { a.shift = -20; }, All(kPasses)},
    {"shift just above 20", [](ClusterArgs& a) { a.shift = std::nextafter(20.0, 21.0); },
     WithShift(KESTROVA_E_SHIFT_TOO_HIGH)},
    {"shift just below -20", [](ClusterArgs& a) { a.shift = std::nextafter(-20.0, -21.0); },
     WithShift(KESTROVA_E_SHIFT_TOO_LOW)},
    {"shift NaN", [](ClusterArgs& a) { a.shift = kNaN; }, WithShift(KESTROVA_E_SHIFT_TOO_LOW)},
    {"count 5 before shift 30", [](ClusterArgs& a) { a.count = 5; a.shift = 30; }, All(KESTROVA_E_TOO_SHORT)},
    {"smoothing before shift 50", [](ClusterArgs& a) { a.width = -1; a.damping = 0; a.shift = 50; },
     All(KESTROVA_E_DAMPING_ZERO)},
    {"channel 0", [](ClusterArgs& a) { a.channel = 0; }, WithChannel(KESTROVA_E_CHANNEL)},
    {"channel 11", [](ClusterArgs& a) { a.channel = 11; }, WithChannel(KESTROVA_E_CHANNEL)},
    {"channel 10", [](ClusterArgs& a) { a.channel = 10; }, All(kPasses)},
    {"shift 25 before channel 11", [](ClusterArgs& a) { a.channel = 11; a.shift = 25; },
     WithShift(KESTROVA_E_SHIFT_TOO_HIGH)},
    {"count 5 before channel 0", [](ClusterArgs& a) { a.channel = 0; a.count = 5; }, All(KESTROVA_E_TOO_SHORT)},
    {"softening 1e-9", [](ClusterArgs& a) { a.softening = 1e-9; }, All(kPasses)},
    {"softening 0", [](ClusterArgs& a) { a.softening = 0; }, WithSoftening(KESTROVA_E_SOFTENING)},
    {"softening just below 1e-9", [](ClusterArgs& a) { a.softening = std::nextafter(1e-9, 0.0); },
     WithSoftening(KESTROVA_E_SOFTENING)},
    {"softening -1", [](ClusterArgs& a) { a.softening = -1; }, WithSoftening(KESTROVA_E_SOFTENING)},
    {"softening NaN", [](ClusterArgs& a) { a.softening = kNaN; }, WithSoftening(KESTROVA_E_SOFTENING)},
    {"channel 0 before softening 0", [](ClusterArgs& a) { a.channel = 0; a.softening = 0; },
     WithChannel(KESTROVA_E_CHANNEL)},
    {"count 5 before softening 0", [](ClusterArgs& a) { a.count = 5; a.softening = 0; },
     All(KESTROVA_E_TOO_SHORT)},
};

TEST(ClusterValidation, ChecksRunInOrderAndARefusedCallWritesNothing) {
    Random rng(7);
    // Longer than the largest count tried, 751, so that even with count 750 there are bars behind
    // the window in which a stray write would show.
    const Prices prices = RandomPrices(rng, 760);
    for (const auto& c : kCases) {
        for (const auto& e : AllClusterExports()) {
            // Fresh for each export, so no case inherits another's change.
            ClusterArgs args;
            c.change(args);
            const int expected = c.expected.byLayer[static_cast<int>(e.layer)];
            // Rebuilt for each run because a passing call smooths the pair series in place.
            ClusterCall call(prices, e.outputs);
            const double result = call.Run(e, args);
            if (expected == kPasses) {
                // Validation passed: the pair series were smoothed and the
                // call computed (exchange-rate walks give a product in (0, 1]).
                EXPECT_GT(result, 0.0) << c.what << ": " << e.name;
                // A positive result alone would not show that the smoothing reached the caller's
                // arrays.
                EXPECT_FALSE(call.PairsUntouched()) << c.what << ": " << e.name;
                EXPECT_TRUE(call.NothingWrittenFrom(args.count)) << c.what << ": " << e.name;
            } else {
                // The int status is converted to double and compared bit for bit, so a layer must
                // hand it up unaltered.
                EXPECT_TRUE(SameBits(result, expected)) << c.what << ": " << e.name << " gave " << result;
                // Inputs are checked as well as outputs, since smoothing before the last argument
                // check would already have changed them.
                EXPECT_TRUE(call.PairsUntouched()) << c.what << ": " << e.name;
                EXPECT_TRUE(call.OutputsUntouched()) << c.what << ": " << e.name;
            }
        }
    }
}

}  // namespace
