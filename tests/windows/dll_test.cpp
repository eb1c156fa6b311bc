// Kestrova.dll as a Windows host sees it: loaded from a file, every listed
// export found by its plain name and called through a pointer of the type
// kestrova.h declares, the placeholders found under their decorated names,
// and the version block read back through the version API.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kestrova.h"
#include "kestrova_export_table.h"

namespace {

// The DLL beside this program.
std::wstring DllPath() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    dir.resize(dir.find_last_of(L"\\/") + 1);
    return dir + L"Kestrova.dll";
}

HMODULE Dll() {
    static const HMODULE module = LoadLibraryW(DllPath().c_str());
    return module;
}

// GetProcAddress's result as a pointer of type F. The cast goes through
// void (*)(), which converts to and from every function pointer type.
template <typename F>
F Resolve(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(Dll(), name)));
}

// Every listed export, resolved by its plain name; null when it is missing.
struct Exports {
#define KESTROVA_EXPORT_POINTER(ordinal, name, ...) \
    decltype(&::name) name = Resolve<decltype(&::name)>(#name);
    KESTROVA_EXPORT_TABLE(KESTROVA_EXPORT_POINTER)
#undef KESTROVA_EXPORT_POINTER
};

TEST(Dll, Loads) {
    ASSERT_NE(Dll(), nullptr) << "LoadLibrary failed with error " << GetLastError();
}

TEST(Dll, ExportsEveryListedNameUnderItsOrdinal) {
    ASSERT_NE(Dll(), nullptr);
    std::set<FARPROC> distinct;
#define KESTROVA_CHECK_EXPORT(ordinal, name, ...)                                   \
    {                                                                               \
        const FARPROC byName = GetProcAddress(Dll(), #name);                        \
        EXPECT_NE(byName, nullptr) << #name " is not exported";                     \
        EXPECT_EQ(GetProcAddress(Dll(), MAKEINTRESOURCEA(ordinal)), byName) << #name; \
        distinct.insert(byName);                                                    \
    }
    KESTROVA_EXPORT_TABLE(KESTROVA_CHECK_EXPORT)
#undef KESTROVA_CHECK_EXPORT
    // No two names may lead to the same function.
#define KESTROVA_COUNT(...) +1
    EXPECT_EQ(distinct.size(), 0u KESTROVA_EXPORT_TABLE(KESTROVA_COUNT));
#undef KESTROVA_COUNT
}

// ---- Calls through the plain names -------------------------------------

constexpr double kSentinel = -123456.789;

// The series a case works on, fresh for every case: four inputs, five
// outputs holding the sentinel, and ten constant pair series for the cluster
// functions.
enum Series { kRamp, kNegated, kFlat, kZeros, kOut, kOut1, kOut2, kOut3, kOut4 };

struct Arrays {
    static constexpr int kSize = 32;
    double ramp[kSize];     // i + 1
    double negated[kSize];  // -(i + 1)
    double flat[kSize];     // 5
    double zeros[kSize];    // 0
    double out[kSize], out1[kSize], out2[kSize], out3[kSize], out4[kSize];
    double pairs[10][kSize];  // pair p holds p + 1
    // Ten varying pair series at levels like the pairs' own: a drift and a
    // saw-tooth, formed with exactly rounded operations only, so that every
    // platform starts from the same bits.
    double prices[10][kSize];
    Arrays() {
        const double levels[10] = {1.1, 1.3, 0.95, 110.0, 0.85, 1.1, 130.0, 1.25, 150.0, 115.0};
        for (int i = 0; i < kSize; ++i) {
            for (int p = 0; p < 10; ++p)
                prices[p][i] = levels[p] * (1.0 + static_cast<double>(i * (p % 3 - 1)) / 1024.0 +
                                            static_cast<double>((i * (p + 3) + 2 * p) % 13 - 6) / 2048.0);
            ramp[i] = i + 1.0;
            negated[i] = -(i + 1.0);
            flat[i] = 5.0;
            zeros[i] = 0.0;
            out[i] = out1[i] = out2[i] = out3[i] = out4[i] = kSentinel;
            for (int p = 0; p < 10; ++p) pairs[p][i] = p + 1.0;
        }
    }
    const double* Get(Series s) const {
        const double* all[] = {ramp, negated, flat, zeros, out, out1, out2, out3, out4};
        return all[s];
    }
};

// An element of one series after the call.
struct Probe {
    Series series;
    int index;
    double value;
};

struct Case {
    const char* name;
    // Calls the export on d; empty when it was not resolved.
    std::optional<double> (*call)(const Exports& dll, Arrays& d);
    double expected;  // the result, as a double
    std::vector<Probe> probes = {};
    double tolerance = 0.0;  // for the result and the probes
};

// CASE(export, (arguments, series taken from d), expected result
//      [, {probes} [, tolerance]])
#define CASE(name, args, expected, ...)                                      \
    Case {                                                                   \
        #name,                                                               \
            [](const Exports& dll, Arrays& d) -> std::optional<double> {     \
                if (!dll.name) return std::nullopt;                          \
                return dll.name args;                                        \
            },                                                               \
            (expected), __VA_ARGS__                                          \
    }

// Argument lists of the cluster functions.
#define PAIRS                                                                                    \
    d.pairs[0], d.pairs[1], d.pairs[2], d.pairs[3], d.pairs[4], d.pairs[5], d.pairs[6], d.pairs[7], \
        d.pairs[8], d.pairs[9]
#define PRICES                                                                                       \
    d.prices[0], d.prices[1], d.prices[2], d.prices[3], d.prices[4], d.prices[5], d.prices[6],           \
        d.prices[7], d.prices[8], d.prices[9]
#define FIVE_OUTPUTS d.out, d.out1, d.out2, d.out3, d.out4
#define FOUR_OUTPUTS d.out, d.out1, d.out2, d.out3
#define THREE_OUTPUTS d.out, d.out1, d.out2

// The ten per-pair functions share one parameter list and the same cases.
#define PER_PAIR_CASES(name)                                                                  \
    CASE(name, (10, 0, 0.0, 0.0, 1.0, PAIRS, THREE_OUTPUTS), KESTROVA_E_NOT_NORMALISABLE,     \
         {{kOut, 0, 0.0}, {kOut1, 9, 0.0}, {kOut2, 9, 0.0}, {kOut2, 10, kSentinel}}),         \
        CASE(name, (10, 1, -1.0, 1.0, 1.0, PAIRS, THREE_OUTPUTS), KESTROVA_E_WIDTH_NEGATIVE, \
             {{kOut, 0, kSentinel}})

// Cluster values on the varying prices are those of the native library, to
// the bit: every operation is exactly rounded, the library's own cos, sin
// and exp included.

// Each export's cases show that every argument arrives where it belongs
// (window bounds, the order of the doubles, which series is read and which
// is written) and that the result comes back: the statuses of the
// validation rules, and results worked out by hand.
const Case kCases[] = {
    // ramp[5 ... 14] = 6 ... 15 maps to 1 ... 10 with gain 1 and offset -5.
    CASE(NormRange, (5, 15, 10.0, 1.0, d.ramp), 0,
         {{kRamp, 4, 5.0}, {kRamp, 5, 1.0}, {kRamp, 14, 10.0}, {kRamp, 15, 16.0}}),
    CASE(NormRange, (15, 5, 10.0, 1.0, d.ramp), KESTROVA_E_WINDOW_REVERSED, {{kRamp, 5, 6.0}}),
    CASE(NormRange, (0, 10, 1.0, 0.0, d.flat), KESTROVA_E_NOT_NORMALISABLE, {{kFlat, 0, 5.0}}),

    CASE(NormToTrueMax, (0, 10, d.negated), 10.0,
         {{kNegated, 0, -0.1}, {kNegated, 9, -1.0}, {kNegated, 10, -11.0}}),
    CASE(NormToTrueMax, (4, 4, d.ramp), 999999999.0, {{kRamp, 4, 5.0}}),
    CASE(NormToTrueMax, (0, 751, d.ramp), KESTROVA_E_TOO_LONG),

    CASE(NormToHypTan, (2, 14, d.ramp), 12,
         {{kRamp, 1, 2.0}, {kRamp, 2, std::tanh(3.0)}, {kRamp, 13, std::tanh(14.0)}, {kRamp, 14, 15.0}},
         1e-15),
    CASE(NormToHypTan, (0, 3, d.ramp), KESTROVA_E_TOO_SHORT),

    // The sums over ramp[3 ... 12] are exact: r is exactly -1.
    CASE(GetPairCorrLinear, (3, 13, d.ramp, d.negated, d.out), -1.0,
         {{kOut, 2, kSentinel}, {kOut, 3, 16.0}, {kOut, 12, 169.0}, {kOut, 13, kSentinel}}),
    CASE(GetPairCorrLinear, (0, 10, d.ramp, d.flat, d.out), KESTROVA_E_CORRELATION,
         {{kOut, 0, kSentinel}}),
    // product in first's own array: each element written after it is read.
    CASE(GetPairCorrLinear, (5, 25, d.ramp, d.negated, d.ramp), -1.0,
         {{kRamp, 4, 5.0}, {kRamp, 5, 36.0}, {kRamp, 24, 625.0}, {kRamp, 25, 26.0}}),

    // Scaled copies i / 10 and -i / 10: rms of the difference sqrt(1.54).
    CASE(GetPairCorrShape, (0, 10, d.ramp, d.negated, d.out), 1.0 - std::sqrt(1.54),
         {{kOut, 0, -(1.0 - std::sqrt(1.54)) / 100.0}, {kOut, 9, -(1.0 - std::sqrt(1.54))},
          {kOut, 10, kSentinel}},
         1e-14),
    CASE(GetPairCorrShape, (0, 10, d.ramp, d.zeros, d.out), KESTROVA_E_CORRELATION,
         {{kOut, 0, kSentinel}}),
    // Values from the native library, bit for bit (square roots are exact
    // to the last bit on every platform): a ramp against a constant, and the
    // negated ramp against the ramp with product in first's array.
    CASE(GetPairCorrShape, (0, 20, d.ramp, d.flat, d.out), 0.44434723072767834,
         {{kOut, 0, 0.022217361536383918}, {kOut, 19, 0.44434723072767834}, {kOut, 20, kSentinel}}),
    CASE(GetPairCorrShape, (6, 26, d.negated, d.ramp, d.negated), -0.3445044840729643,
         {{kNegated, 5, -6.0}, {kNegated, 6, 0.024971478875111315}, {kNegated, 25, 0.3445044840729643},
          {kNegated, 26, -27.0}}),

    // The derivative of 2 * (a ramp of slope 1) is exactly 2.
    CASE(GetFirstDeriv, (3, 13, 2.0, d.ramp, d.out), 10,
         {{kOut, 2, kSentinel}, {kOut, 3, 2.0}, {kOut, 12, 2.0}, {kOut, 13, kSentinel}}),
    CASE(GetFirstDeriv, (0, 9, 2.0, d.ramp, d.out), KESTROVA_E_TOO_SHORT, {{kOut, 0, kSentinel}}),
    // 0.3 * ramp is not exact, so the rows' rounding shows: native values,
    // bit for bit, with the output in the input's own array.
    CASE(GetFirstDeriv, (7, 27, 0.3, d.ramp, d.ramp), 20,
         {{kRamp, 6, 7.0}, {kRamp, 7, 0.29999999999999982}, {kRamp, 8, 0.29999999999999993},
          {kRamp, 25, 0.30000000000000104}, {kRamp, 26, 0.30000000000000154}, {kRamp, 27, 28.0}}),

    // The five-point smoother leaves a straight line as it is.
    CASE(GetSmoothing, (12, 0, 0.0, 0.0, d.ramp), 12,
         {{kRamp, 0, 1.0}, {kRamp, 11, 12.0}, {kRamp, 12, 13.0}}),
    CASE(GetSmoothing, (751, 1, 1.0, 1.0, d.ramp), KESTROVA_E_TOO_LONG),
    CASE(GetSmoothing, (10, 1, 0.5, 0.0, d.ramp), KESTROVA_E_DAMPING_ZERO, {{kRamp, 0, 1.0}}),
    CASE(GetSmoothing, (10, 1, -1.0, 1.0, d.ramp), KESTROVA_E_WIDTH_NEGATIVE),
    CASE(GetSmoothing, (10, 1, 1.0, -1.0, d.ramp), KESTROVA_E_DAMPING_NEGATIVE),
    // The spectral mode (7 acts as 1): native values, bit for bit, since the
    // library's cosine and sine are its own and correctly rounded.
    CASE(GetSmoothing, (20, 1, 1.5, 0.1, d.ramp), 20,
         {{kRamp, 0, 0.73389168476445299}, {kRamp, 9, 9.1042194589546632}, {kRamp, 19, 18.35701740102137},
          {kRamp, 20, 21.0}}),
    CASE(GetSmoothing, (32, 7, 0.0, 0.25, d.negated), 32,
         {{kNegated, 0, -1.1413462597781046}, {kNegated, 15, -12.799999240833063},
          {kNegated, 31, -25.258653729166014}}),

    // f = 2 * ramp: the first term is 3 * 2, the second is zero.
    CASE(GetTaylorSum, (3, 13, 3.0, 2.0, d.ramp, d.out), 2,
         {{kOut, 2, kSentinel}, {kOut, 3, 6.0}, {kOut, 12, 6.0}, {kOut, 13, kSentinel}}),
    CASE(GetTaylorSum, (0, 10, 0.0, 2.0, d.ramp, d.out), 0, {{kOut, 0, kSentinel}}),
    CASE(GetTaylorSum, (0, 10, 21.0, 1.0, d.ramp, d.out), KESTROVA_E_SHIFT_TOO_HIGH),
    CASE(GetTaylorSum, (0, 10, -21.0, 1.0, d.ramp, d.out), KESTROVA_E_SHIFT_TOO_LOW),
    // At this scale the rounding of scale * ramp keeps 33 terms above the
    // threshold: native values, bit for bit.
    CASE(GetTaylorSum, (2, 30, 20.0, 1e15 / 3, d.ramp, d.out), 33,
         {{kOut, 1, kSentinel}, {kOut, 2, 6666666666666668.0}, {kOut, 15, 6666666666666612.0},
          {kOut, 29, 6666666666665920.0}, {kOut, 30, kSentinel}}),
    CASE(GetTaylorSum, (0, 20, -2.5, 0.1, d.negated, d.negated), 2,
         {{kNegated, 0, 0.25000000000000006}, {kNegated, 10, 0.25000000000000006},
          {kNegated, 19, 0.24999999999999975}, {kNegated, 20, -21.0}}),

    // Constant pairs stay constant under the five-point smoother, so every
    // shape similarity is exactly 1 and every raw index exactly 1 after
    // scaling; their derivatives are exactly 0, which cannot be scaled (-7).
    CASE(GetRawClusterIndexes, (10, 0, 0.0, 0.0, PAIRS, FIVE_OUTPUTS), 1.0,
         {{kOut, 0, 1.0}, {kOut, 9, 1.0}, {kOut, 10, kSentinel}, {kOut4, 9, 1.0}, {kOut4, 10, kSentinel}}),
    CASE(GetRawClusterIndexes, (9, 0, 0.0, 0.0, PAIRS, FIVE_OUTPUTS), KESTROVA_E_TOO_SHORT,
         {{kOut, 0, kSentinel}}),
    CASE(GetRawClusterIndexes, (10, 1, 0.5, 0.0, PAIRS, FIVE_OUTPUTS), KESTROVA_E_DAMPING_ZERO),
    CASE(GetRawClusterIndexes, (10, 1, 1.0, -1.0, PAIRS, FIVE_OUTPUTS), KESTROVA_E_DAMPING_NEGATIVE),

    CASE(GetNDClusterIndexes, (10, 0, 0.0, 0.0, 0.0, 1.0, PAIRS, FIVE_OUTPUTS), KESTROVA_E_NOT_NORMALISABLE,
         {{kOut, 0, 0.0}, {kOut4, 9, 0.0}, {kOut4, 10, kSentinel}}),
    CASE(GetNDClusterIndexes, (751, 0, 0.0, 0.0, 0.0, 1.0, PAIRS, FIVE_OUTPUTS), KESTROVA_E_TOO_LONG),
    CASE(GetNDClusterIndexes, (10, 1, -1.0, 1.0, 0.0, 1.0, PAIRS, FIVE_OUTPUTS), KESTROVA_E_WIDTH_NEGATIVE),
    CASE(GetNDClusterIndexes, (10, 0, 0.0, 0.0, 21.0, 1.0, PAIRS, FIVE_OUTPUTS), KESTROVA_E_SHIFT_TOO_HIGH),
    CASE(GetNDClusterIndexes, (10, 0, 0.0, 0.0, -21.0, 1.0, PAIRS, FIVE_OUTPUTS), KESTROVA_E_SHIFT_TOO_LOW),

    // The layer below fails with -7 before this one writes anything.
    CASE(GetNormDiffIndexPair, (1, 10, 0, 0.0, 0.0, 0.0, 1.0, PAIRS, FOUR_OUTPUTS),
         KESTROVA_E_NOT_NORMALISABLE, {{kOut, 0, kSentinel}, {kOut3, 0, kSentinel}}),
    CASE(GetNormDiffIndexPair, (0, 10, 0, 0.0, 0.0, 0.0, 1.0, PAIRS, FOUR_OUTPUTS), KESTROVA_E_CHANNEL),
    CASE(GetNormDiffIndexPair, (11, 10, 0, 0.0, 0.0, 30.0, 1.0, PAIRS, FOUR_OUTPUTS), KESTROVA_E_SHIFT_TOO_HIGH),
    CASE(GetNormDiffIndexPair, (1, 9, 0, 0.0, 0.0, 0.0, 1.0, PAIRS, FOUR_OUTPUTS), KESTROVA_E_TOO_SHORT),
    CASE(GetNormDiffIndexPair, (1, 10, 1, 0.5, 0.0, 0.0, 1.0, PAIRS, FOUR_OUTPUTS), KESTROVA_E_DAMPING_ZERO),

    // base, quote and pair are all written with the zero derivatives.
    PER_PAIR_CASES(GetNormDiffIndexEURUSD),
    PER_PAIR_CASES(GetNormDiffIndexGBPUSD),
    PER_PAIR_CASES(GetNormDiffIndexUSDCHF),
    PER_PAIR_CASES(GetNormDiffIndexUSDJPY),
    PER_PAIR_CASES(GetNormDiffIndexEURGBP),
    PER_PAIR_CASES(GetNormDiffIndexEURCHF),
    PER_PAIR_CASES(GetNormDiffIndexEURJPY),
    PER_PAIR_CASES(GetNormDiffIndexGBPCHF),
    PER_PAIR_CASES(GetNormDiffIndexGBPJPY),
    PER_PAIR_CASES(GetNormDiffIndexCHFJPY),

    CASE(GetNDIRHTSignals, (1, 10, 0, 0.0, 0.0, 0.0, 1.0, 1.0, PAIRS, THREE_OUTPUTS),
         KESTROVA_E_NOT_NORMALISABLE, {{kOut, 0, kSentinel}, {kOut2, 0, kSentinel}}),
    CASE(GetNDIRHTSignals, (1, 10, 0, 0.0, 0.0, 0.0, 1.0, 0.0, PAIRS, THREE_OUTPUTS), KESTROVA_E_SOFTENING),
    CASE(GetNDIRHTSignals, (0, 10, 0, 0.0, 0.0, 0.0, 1.0, 1.0, PAIRS, THREE_OUTPUTS), KESTROVA_E_CHANNEL),
    CASE(GetNDIRHTSignals, (1, 10, 0, 0.0, 0.0, -21.0, 1.0, 1.0, PAIRS, THREE_OUTPUTS), KESTROVA_E_SHIFT_TOO_LOW),
    CASE(GetNDIRHTSignals, (1, 751, 0, 0.0, 0.0, 0.0, 1.0, 1.0, PAIRS, THREE_OUTPUTS), KESTROVA_E_TOO_LONG),
    CASE(GetNDIRHTSignals, (1, 10, 1, 1.0, -1.0, 0.0, 1.0, 1.0, PAIRS, THREE_OUTPUTS), KESTROVA_E_DAMPING_NEGATIVE),
    // The rolling functions over the 32 varying prices, count 20: bars 19
    // ... 31 each from its own window (native values), bar 18 untouched; a
    // refused count writes nothing.
    CASE(GetRollingRawClusterIndexes, (32, 0, 0, 20, 0, 0.0, 0.0, PRICES, FIVE_OUTPUTS), 0.0,
         {{kOut, 18, kSentinel}, {kOut1, 19, 0.99129215389516701}, {kOut2, 19, 0.99939973380197888},
          {kOut3, 25, 0.96998724159276861}, {kOut3, 31, 0.97061135960628375}}),
    CASE(GetRollingRawClusterIndexes, (32, 0, 0, 9, 0, 0.0, 0.0, PRICES, FIVE_OUTPUTS), KESTROVA_E_TOO_SHORT,
         {{kOut, 31, kSentinel}}),
    CASE(GetRollingNDClusterIndexes, (32, 24, 2, 20, 0, 0.0, 0.0, 2.5, 0.5, PRICES, FIVE_OUTPUTS), 0.0,
         {{kOut, 23, kSentinel}, {kOut, 25, 0.46059666887414641}, {kOut, 31, -0.25997745277607731},
          {kOut2, 25, 0.97524268750405163}, {kOut3, 31, -1.0}}),
    CASE(GetRollingNDClusterIndexes, (32, 0, 0, 20, 0, 0.0, 0.0, 21.0, 0.5, PRICES, FIVE_OUTPUTS),
         KESTROVA_E_SHIFT_TOO_HIGH, {{kOut, 31, kSentinel}}),
    CASE(GetRollingNormDiffIndexPair, (32, 0, 0, 3, 20, 0, 0.0, 0.0, 0.0, 1.0, PRICES, FOUR_OUTPUTS), 0.0,
         {{kOut3, 18, kSentinel}, {kOut, 19, 0.84469095861288046}, {kOut1, 31, -0.04331201580032816},
          {kOut2, 19, -0.5494029083394163}, {kOut3, 25, 0.80722747743441414}}),
    CASE(GetRollingNormDiffIndexPair, (32, 0, 0, 11, 20, 0, 0.0, 0.0, 0.0, 1.0, PRICES, FOUR_OUTPUTS),
         KESTROVA_E_CHANNEL, {{kOut, 31, kSentinel}}),
    CASE(GetRollingNormDiffIndexFamily, (32, 0, 0, 7, 20, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.0,
         {{kOut, 18, kSentinel}, {kOut, 19, -0.26800822705349747}, {kOut, 31, -0.72460258371350006},
          {kOut1, 25, 1.0}, {kOut2, 19, -0.77374041186292997}}),
    CASE(GetRollingNormDiffIndexFamily, (32, 0, 0, 0, 20, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS),
         KESTROVA_E_CHANNEL, {{kOut, 31, kSentinel}}),
    CASE(GetRollingNDIRHTSignals, (32, 0, 0, 9, 20, 0, 0.0, 0.0, 0.0, 1.0, 0.1, PRICES, THREE_OUTPUTS), 0.0,
         {{kOut, 18, kSentinel}, {kOut, 19, -0.88959267603929792}, {kOut1, 25, 0.82863675221781441},
          {kOut2, 31, 0.82758600766741086}}),
    CASE(GetRollingNDIRHTSignals, (32, 0, 0, 9, 20, 0, 0.0, 0.0, 0.0, 1.0, 0.0, PRICES, THREE_OUTPUTS),
         KESTROVA_E_SOFTENING, {{kOut, 31, kSentinel}}),
    // Every cluster function on the varying prices, count 30 (element 30
    // keeps its sentinel).
    CASE(GetRawClusterIndexes, (30, 0, 0.0, 0.0, PRICES, FIVE_OUTPUTS), 0.7172356439065104,
         {{kOut, 0, 0.98686719077852914}, {kOut1, 17, 0.99176414224524934},
          {kOut2, 29, 1}, {kOut3, 29, 0.95811426161770263},
          {kOut4, 0, 0.97093250381770257}, {kOut4, 30, kSentinel}}),
    CASE(GetRawClusterIndexes, (30, 1, 2.0, 0.05, PRICES, FIVE_OUTPUTS), 0.71228601657218216,
         {{kOut, 0, 0.98544552217299741}, {kOut3, 29, 0.95653535540341561},
          {kOut4, 17, 0.98697714208531184}, {kOut4, 30, kSentinel}}),
    CASE(GetNDClusterIndexes, (30, 0, 0.0, 0.0, 0.0, 1.0, PRICES, FIVE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, 0.29371244246059874}, {kOut1, 0, -0.83751751273395714},
          {kOut3, 17, -0.56673287357895663}, {kOut4, 29, 0.68521408492829849},
          {kOut4, 30, kSentinel}}),
    CASE(GetNDClusterIndexes, (30, 0, 0.0, 0.0, 2.5, 0.5, PRICES, FIVE_OUTPUTS), 0.7172356439065104,
         {{kOut, 0, -0.024532110109710573}, {kOut2, 29, 0.70401695888882121},
          {kOut3, 17, -0.64547928456514603}, {kOut4, 30, kSentinel}}),
    CASE(GetNormDiffIndexPair, (3, 30, 0, 0.0, 0.0, 0.0, 1.0, PRICES, FOUR_OUTPUTS), 0.7172356439065104,
         {{kOut, 0, 0.73636014423012319}, {kOut, 17, 0.57520808293670134},
          {kOut1, 17, 0.29371244246059874}, {kOut2, 29, -0.72812876251913139},
          {kOut3, 0, 0.74104085889108062}, {kOut3, 30, kSentinel}}),
    CASE(GetNormDiffIndexEURUSD, (30, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, -0.42089458922352702}, {kOut1, 29, 1},
          {kOut2, 0, -0.29208124451632123}, {kOut2, 17, -0.35402138360963492},
          {kOut2, 29, -1}, {kOut2, 30, kSentinel}}),
    CASE(GetNormDiffIndexGBPUSD, (30, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, 0.1889444014427204}, {kOut1, 29, 1},
          {kOut2, 0, 1}, {kOut2, 17, 0.0073136794687055371},
          {kOut2, 29, -0.20863604942228919}, {kOut2, 30, kSentinel}}),
    CASE(GetNormDiffIndexUSDCHF, (30, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, 0.29371244246059874}, {kOut1, 29, -0.72812876251913139},
          {kOut2, 0, 0.73636014423012319}, {kOut2, 17, 0.57520808293670134},
          {kOut2, 29, 1}, {kOut2, 30, kSentinel}}),
    CASE(GetNormDiffIndexUSDJPY, (30, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, 0.29371244246059874}, {kOut1, 29, 0.68521408492829849},
          {kOut2, 0, -1}, {kOut2, 17, -0.50194194177927953},
          {kOut2, 29, 0.1072536206231671}, {kOut2, 30, kSentinel}}),
    CASE(GetNormDiffIndexEURGBP, (30, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, -0.42089458922352702}, {kOut1, 29, 0.38881280064107482},
          {kOut2, 0, -1}, {kOut2, 17, -0.27160993018879082},
          {kOut2, 29, -0.5925903541280706}, {kOut2, 30, kSentinel}}),
    CASE(GetNormDiffIndexEURCHF, (30, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, -0.42089458922352702}, {kOut1, 29, -0.72812876251913139},
          {kOut2, 0, 1}, {kOut2, 17, 0.61885421393771367},
          {kOut2, 29, 0.59804258857212067}, {kOut2, 30, kSentinel}}),
    CASE(GetNormDiffIndexEURJPY, (30, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, -0.42089458922352702}, {kOut1, 29, 0.68521408492829849},
          {kOut2, 0, -0.99356628635962352}, {kOut2, 17, -0.67606607441191735},
          {kOut2, 29, -0.80474751091042152}, {kOut2, 30, kSentinel}}),
    CASE(GetNormDiffIndexGBPCHF, (30, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, 0.1889444014427204}, {kOut1, 29, -0.72812876251913139},
          {kOut2, 0, 1}, {kOut2, 17, 0.42502063422985298},
          {kOut2, 29, 0.63207543336984406}, {kOut2, 30, kSentinel}}),
    CASE(GetNormDiffIndexGBPJPY, (30, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, 0.1889444014427204}, {kOut1, 29, 0.68521408492829849},
          {kOut2, 0, 0.48624762744326061}, {kOut2, 17, -0.88918371847301469},
          {kOut2, 29, -0.27693072835236249}, {kOut2, 30, kSentinel}}),
    CASE(GetNormDiffIndexCHFJPY, (30, 0, 0.0, 0.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 17, -0.56673287357895663}, {kOut1, 29, 0.68521408492829849},
          {kOut2, 0, -1}, {kOut2, 17, -0.63134539537166356},
          {kOut2, 29, -0.67689352607232145}, {kOut2, 30, kSentinel}}),
    CASE(GetNDIRHTSignals, (10, 30, 0, 0.0, 0.0, -1.5, 1.0, 1.0, PRICES, THREE_OUTPUTS), 0.7172356439065104,
         {{kOut, 0, 0.45310070940390595}, {kOut, 17, 0.15248561682670053},
          {kOut1, 29, 0.29276051482612919}, {kOut2, 17, -0.19938145157086498},
          {kOut2, 30, kSentinel}}),
    CASE(GetNDIRHTSignals, (5, 30, 1, 2.0, 0.05, 0.0, 1.0, 1.0, PRICES, THREE_OUTPUTS), 0.71228601657218216,
         {{kOut, 29, -0.18633114648125657}, {kOut1, 0, -0.078780298244342795},
          {kOut2, 17, 0.036470337120277939}, {kOut2, 30, kSentinel}}),
};

#undef CASE
#undef PER_PAIR_CASES
#undef PAIRS
#undef PRICES
#undef FIVE_OUTPUTS
#undef FOUR_OUTPUTS
#undef THREE_OUTPUTS

bool Near(double actual, double expected, double tolerance) {
    return tolerance == 0.0 ? actual == expected : std::fabs(actual - expected) <= tolerance;
}

TEST(Dll, EveryListedExportHasACase) {
    std::set<std::string> covered;
    for (const Case& c : kCases) covered.insert(c.name);
#define KESTROVA_CHECK_COVERED(ordinal, name, ...) \
    EXPECT_TRUE(covered.count(#name)) << #name " has no case in kCases";
    KESTROVA_EXPORT_TABLE(KESTROVA_CHECK_COVERED)
#undef KESTROVA_CHECK_COVERED
}

TEST(Dll, CallsThroughThePlainNamesGiveTheExpectedResults) {
    ASSERT_NE(Dll(), nullptr);
    const Exports dll;
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(testing::Message() << c.name << ", case " << i);
        Arrays d;
        const std::optional<double> result = c.call(dll, d);
        ASSERT_TRUE(result.has_value()) << c.name << " is not exported";
        EXPECT_TRUE(Near(*result, c.expected, c.tolerance))
            << "result " << *result << ", expected " << c.expected;
        for (const Probe& p : c.probes) {
            const double value = d.Get(p.series)[p.index];
            EXPECT_TRUE(Near(value, p.value, c.tolerance))
                << "series " << p.series << "[" << p.index << "] = " << value << ", expected "
                << p.value;
        }
    }
}

// ---- The caller's x87 state (32-bit) ------------------------------------

#ifndef _WIN64

// The x87 status word's exception flags, stack fault and stack top (the
// condition codes, which any load changes, left out).
unsigned X87Status() {
    std::uint16_t sw = 0;
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    return sw & ~0x4700u;
}

unsigned X87Control() {
    std::uint16_t cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

void LoadX87Control(unsigned value) {
    const std::uint16_t cw = static_cast<std::uint16_t>(value);
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw));
}

std::uint64_t BitsOf(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Runs call() with the x87 control word `cw` and no exception flag raised;
// the control word and the status word must come back unchanged. An x87
// instruction in the DLL that raises an unmasked exception traps and ends
// the program instead.
template <class Call>
auto UnderX87(unsigned cw, Call call) {
    const unsigned own = X87Control();
    LoadX87Control(cw);
    const unsigned before = X87Status();
    const auto result = call();
    const unsigned controlAfter = X87Control(), statusAfter = X87Status();
    LoadX87Control(own);
    EXPECT_EQ(controlAfter, cw) << "x87 control word changed";
    EXPECT_EQ(statusAfter, before) << "x87 status word changed";
    return result;
}

// The control words of hosts that unmask x87 exceptions: the denormal one;
// invalid operation, division by zero and overflow; all six.
constexpr unsigned kUnmaskedControlWords[] = {0x27D, 0x272, 0x240};

// exp of arguments in (-745, -708) is subnormal, which once passed through
// the x87 unit inside the DLL and trapped with the denormal exception
// unmasked.
TEST(DllX87, TanhNearExpsUnderflowRaisesNothingInTheCaller) {
    ASSERT_NE(Dll(), nullptr);
    const Exports dll;
    ASSERT_NE(dll.NormToHypTan, nullptr);
    for (unsigned cw : kUnmaskedControlWords) {
        SCOPED_TRACE(testing::Message() << "control word " << std::hex << cw);
        double series[10] = {-720.0, -709.5, -744.9, -1e-310, 5e-324, 0.5, -0.5, 20.0, -20.0, 1e300};
        const int32_t status = UnderX87(cw, [&] { return dll.NormToHypTan(0, 10, series); });
        EXPECT_EQ(status, 10);  // the window length
        EXPECT_EQ(series[0], -1.0);
        EXPECT_EQ(series[2], -1.0);
        EXPECT_EQ(series[7], 1.0);
    }
}

// A double result reaches the caller's ST(0) with every bit, subnormals and
// infinity included, and raises nothing: NormToTrueMax returns the largest
// magnitude of its window. (The denormal exception unmasked alone: with the
// underflow exception unmasked, this program's own store of a subnormal
// result would trap.)
TEST(DllX87, DoubleResultsKeepEveryBitAndRaiseNothing) {
    ASSERT_NE(Dll(), nullptr);
    const Exports dll;
    ASSERT_NE(dll.NormToTrueMax, nullptr);
    const std::uint64_t magnitudes[] = {
        0x0000000000000001,  // the smallest subnormal
        0x000FFFFFFFFFFFFF,  // the largest subnormal
        0x0000000080000001,  // a subnormal whose bits span both words
        0x0010000000000000,  // the smallest normal
        0x3FF8000000000000,  // 1.5
        0x7FEFFFFFFFFFFFFF,  // the largest double
        0x7FF0000000000000,  // infinity
    };
    for (std::uint64_t bits : magnitudes) {
        SCOPED_TRACE(testing::Message() << "magnitude bits " << std::hex << bits);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        double series[10];
        for (int i = 0; i < 10; ++i) series[i] = i % 2 ? -v : v;
        const double result = UnderX87(0x27D, [&] { return dll.NormToTrueMax(0, 10, series); });
        EXPECT_EQ(BitsOf(result), bits);
    }
}

#endif

// ---- Placeholders -------------------------------------------------------

#ifdef _WIN64
#define KESTROVA_TEST_THISCALL
#else
#define KESTROVA_TEST_THISCALL __thiscall
#endif

// The placeholders of the export list, by ordinal: 1 the constructor, 2 the
// assignment, 25 the function, 26 the variable.
struct Placeholder {
    int ordinal;
    const char* name;  // as this architecture's Microsoft compiler decorates it
};
#ifdef _WIN64
#define KESTROVA_PLACEHOLDER_ROW(ordinal, name32, name64) {ordinal, name64},
#else
#define KESTROVA_PLACEHOLDER_ROW(ordinal, name32, name64) {ordinal, name32},
#endif
constexpr Placeholder kPlaceholders[] = {KESTROVA_EXPORT_PLACEHOLDERS(KESTROVA_PLACEHOLDER_ROW)};
#undef KESTROVA_PLACEHOLDER_ROW

const char* PlaceholderName(int ordinal) {
    for (const auto& p : kPlaceholders)
        if (p.ordinal == ordinal) return p.name;
    return "(no placeholder of this ordinal in the export list)";
}

// The members as plain function pointers with the member calling convention.
// gcc's -Wpedantic reports thiscall on a non-member function type, but
// applies it, and it is exactly what the callers of these entries use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
using Construct = void*(KESTROVA_TEST_THISCALL*)(void* self);
using Assign = void*(KESTROVA_TEST_THISCALL*)(void* self, const void* other);
#pragma GCC diagnostic pop

TEST(Dll, PlaceholdersAreExportedUnderTheirNamesAndOrdinals) {
    ASSERT_NE(Dll(), nullptr);
    for (const auto& p : kPlaceholders) {
        const FARPROC byName = GetProcAddress(Dll(), p.name);
        EXPECT_NE(byName, nullptr) << p.name << " is not exported";
        EXPECT_EQ(GetProcAddress(Dll(), MAKEINTRESOURCEA(p.ordinal)), byName) << p.name;
    }
}

TEST(Dll, PlaceholdersBehaveAsDeclared) {
    ASSERT_NE(Dll(), nullptr);
    const auto fn = Resolve<int (*)()>(PlaceholderName(25));
    const auto n = reinterpret_cast<const int*>(GetProcAddress(Dll(), PlaceholderName(26)));
    const auto construct = Resolve<Construct>(PlaceholderName(1));
    const auto assign = Resolve<Assign>(PlaceholderName(2));
    ASSERT_NE(fn, nullptr);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(construct, nullptr);
    ASSERT_NE(assign, nullptr);

    EXPECT_EQ(fn(), 42);
    EXPECT_EQ(*n, 0);

    // The class has no data: both members return the object and touch no
    // byte of it.
    unsigned char object[16], other[16], before[16];
    std::memset(object, 0xA5, sizeof object);
    std::memset(other, 0x5A, sizeof other);
    std::memcpy(before, object, sizeof object);
    EXPECT_EQ(construct(object), object);
    EXPECT_EQ(std::memcmp(object, before, sizeof object), 0);
    EXPECT_EQ(assign(object, other), object);
    EXPECT_EQ(std::memcmp(object, before, sizeof object), 0);
    EXPECT_EQ(fn(), 42);
    EXPECT_EQ(*n, 0);
}

// ---- Version block ------------------------------------------------------

constexpr WORD kVersion[] = {KESTROVA_TEST_VERSION};

std::wstring VersionText() {
    return std::to_wstring(kVersion[0]) + L", " + std::to_wstring(kVersion[1]) + L", " +
           std::to_wstring(kVersion[2]) + L", " + std::to_wstring(kVersion[3]);
}

struct VersionString {
    const wchar_t* key;
    std::wstring value;
};

const VersionString kStrings[] = {
    {L"Comments", L"Currency Cluster Math Library for MetaTrader 4.0 build 190 and later"},
    {L"CompanyName", L"Kestrova"},
    {L"FileDescription", L"Kestrova Differential Indexes"},
    {L"FileVersion", VersionText()},
    {L"InternalName", L"Kestrova"},
    {L"LegalCopyright", L"Copyright (C) 2026 Kestrova"},
    {L"OriginalFilename", L"Kestrova.dll"},
    {L"PrivateBuild", L"Kestrova Library Beta Version"},
    {L"ProductName", L"Kestrova"},
    {L"ProductVersion", VersionText()},
    {L"SpecialBuild", L"Kestrova Library Beta Version"},
};

std::vector<BYTE> ReadVersionBlock() {
    const std::wstring path = DllPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data())) block.clear();
    return block;
}

// A node of the block as the resource stores it: length, value length and
// type words, a UTF-16 key, then the value and the children, each starting
// on a 32-bit boundary. Only the keys are kept: the version API cannot list
// them, and a block must carry exactly the expected ones.
struct VersionNode {
    std::wstring key;
    std::vector<VersionNode> children;
};

std::size_t Align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

VersionNode ParseVersionNode(const std::vector<BYTE>& block, std::size_t at, std::size_t limit) {
    auto word = [&](std::size_t offset) -> WORD {
        if (offset + 2 > limit) return 0;
        WORD w;
        std::memcpy(&w, block.data() + offset, sizeof w);
        return w;
    };
    const std::size_t end = std::min(limit, at + word(at));
    const std::size_t valueLength = word(at + 2);
    const bool text = word(at + 4) == 1;
    VersionNode node;
    std::size_t p = at + 6;
    for (; p < end && word(p) != 0; p += 2) node.key.push_back(static_cast<wchar_t>(word(p)));
    p = Align4(Align4(p + 2) + valueLength * (text ? 2 : 1));
    while (p + 6 <= end && word(p) != 0) {
        node.children.push_back(ParseVersionNode(block, p, end));
        p = Align4(p + word(p));
    }
    return node;
}

std::vector<std::wstring> Keys(const VersionNode& node) {
    std::vector<std::wstring> keys;
    for (const VersionNode& child : node.children) keys.push_back(child.key);
    return keys;
}

TEST(Dll, VersionBlockFixedPart) {
    std::vector<BYTE> block = ReadVersionBlock();
    ASSERT_FALSE(block.empty()) << "no version block, error " << GetLastError();
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD high = MAKELONG(kVersion[1], kVersion[0]);
    const DWORD low = MAKELONG(kVersion[3], kVersion[2]);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->dwFileFlags, static_cast<DWORD>(VS_FF_PRIVATEBUILD | VS_FF_SPECIALBUILD));
    EXPECT_EQ(fixed->dwFileFlags, 0x28u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
}

TEST(Dll, VersionBlockStringsAndTranslation) {
    std::vector<BYTE> block = ReadVersionBlock();
    ASSERT_FALSE(block.empty()) << "no version block, error " << GetLastError();

    for (const VersionString& s : kStrings) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + s.key;
        wchar_t* value = nullptr;
        UINT length = 0;
        const bool found =
            VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length);
        EXPECT_TRUE(found) << "no " << s.key;
        if (found) {
            EXPECT_EQ(std::wstring(value), s.value);
        }
    }

    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 2 * sizeof(WORD));  // exactly one language and code page
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1200);

    // Exactly these blocks and keys, nothing else.
    const VersionNode root = ParseVersionNode(block, 0, block.size());
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    ASSERT_EQ(Keys(root), (std::vector<std::wstring>{L"StringFileInfo", L"VarFileInfo"}));
    const VersionNode& strings = root.children[0];
    ASSERT_EQ(Keys(strings), std::vector<std::wstring>{L"040904b0"});
    std::vector<std::wstring> expectedKeys;
    for (const VersionString& s : kStrings) expectedKeys.push_back(s.key);
    std::vector<std::wstring> keys = Keys(strings.children[0]);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(Keys(root.children[1]), std::vector<std::wstring>{L"Translation"});
}

}  // namespace
