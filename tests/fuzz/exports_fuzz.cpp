// Fuzz target: one export of a family per input, with arbitrary parameters
// and array contents. Built once per family (KESTROVA_FUZZ_CLUSTER 0: the
// series primitives, 1: the cluster exports, 2: the rolling exports), so
// that the slow cluster calls do not starve the fast primitives of
// executions.
//
// Every series gets an allocation of exactly the elements the call may
// touch (none when validation must refuse the call), so the sanitizers catch
// any access outside them. Beyond memory safety each input checks that
//   - a call the parameter rules refuse returns exactly the status of the
//     first rule that fails, in the order every export applies them;
//   - two runs on equal inputs, over stack memory filled with different
//     garbage and with the fast transforms on SSE2 and on AVX2 or AVX-512
//     (the input's last draw), give the same bits (any NaN counting as any other): no call reads scratch it
//     has not written, and the instruction set does not change a result;
//   - read-only inputs (first, second, input, a rolling export's prices) are
//     left as they were.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "abi/validate.h"
#include "export_calls.h"
#include "series/spectral/filter.h"
#include "test_support.h"

#ifndef KESTROVA_FUZZ_CLUSTER
#error "define KESTROVA_FUZZ_CLUSTER to 0 (series primitives), 1 (cluster exports) or 2 (rolling exports)"
#endif

namespace {

using namespace kestrova_calls;
using kestrova_test::Random;

const std::vector<const Export*>& Family() {
    static const std::vector<const Export*> family = [] {
        const std::string problems = TableProblems();
        if (!problems.empty()) {
            std::fprintf(stderr, "export table does not fit the header:\n%s", problems.c_str());
            std::abort();
        }
        std::vector<const Export*> f;
        for (const auto& e : AllExports()) {
            const int kind = e.Rolling() ? 2 : e.Has(Role::Pair) ? 1 : 0;
            if (kind == KESTROVA_FUZZ_CLUSTER) f.push_back(&e);
        }
        return f;
    }();
    return family;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values at and around every bound the parameter rules and the routines use.
const double kSpecial[] = {
    0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e-9, std::nextafter(1e-9, 0.0), 20.0, -20.0,
    std::nextafter(20.0, kInf), std::nextafter(-20.0, -kInf), kNaN, -kNaN, kInf, -kInf,
    DBL_MIN, std::numeric_limits<double>::denorm_min(), DBL_MAX, -DBL_MAX, 1e300, -1e300,
    1e-300, 999999999.0, -999999999.0, 750.0, 1e9, -1e-9,
};
constexpr int kSpecialCount = static_cast<int>(sizeof kSpecial / sizeof kSpecial[0]);

double Special(FuzzedDataProvider& in) { return kSpecial[in.ConsumeIntegralInRange(0, kSpecialCount - 1)]; }

double RawDouble(FuzzedDataProvider& in) {
    const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A parameter value: a special value, any bit pattern, or one from the range
// the parameter is meant to take.
double DrawReal(Role role, FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: return Special(in);
        case 1: return RawDouble(in);
        default: break;
    }
    switch (role) {
        case Role::Width: return in.ConsumeFloatingPointInRange(0.0, 4.0);
        case Role::Damping: return in.ConsumeFloatingPointInRange(0.0, 2.0);
        case Role::Shift: return in.ConsumeFloatingPointInRange(-21.0, 21.0);
        case Role::Scale: return in.ConsumeFloatingPointInRange(-1e4, 1e4);
        case Role::Softening: return in.ConsumeFloatingPointInRange(0.0, 2.0);
        default: return in.ConsumeFloatingPointInRange(-10.0, 10.0);
    }
}

std::int32_t DrawStart(FuzzedDataProvider& in) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return in.ConsumeIntegralInRange<std::int32_t>(0, 1000);
        case 1: return in.ConsumeIntegralInRange<std::int32_t>(-1000, -1);
        case 2: return in.ConsumeIntegral<std::int32_t>();
        default: {
            const std::int32_t d = in.ConsumeIntegralInRange<std::int32_t>(0, 800);
            return in.ConsumeBool() ? kMax - d : kMin + d;
        }
    }
}

// A call of the cluster and rolling families costs about the square of its
// bar count (a cluster call smooths ten pair series of that length, a
// rolling call makes one cluster call per window; 750 bars cost about 600
// times the 10 ... 40 bars drawn otherwise), so their valid counts are
// mostly short. One draw in 64 takes 97 ... 104 bars, past the 96 rows the
// filter sweeps the table in at a time, with every remainder of its
// eight-row blocks; one in 1024 takes 745 ... 750 bars, the bound and six
// tables of 4.4 MB, more than the tables' arena holds, so that tables are
// evicted and rebuilt. The series family draws every valid length alike.
// (An input that has run out of bytes draws the smallest value of every
// range: here, a short count.)
constexpr bool kShortCounts = KESTROVA_FUZZ_CLUSTER != 0;
constexpr std::int32_t kLongestShortCount = 40;

std::int32_t DrawValidLength(FuzzedDataProvider& in) {
    if (!kShortCounts) return in.ConsumeIntegralInRange<std::int32_t>(10, 750);
    const int shape = in.ConsumeIntegralInRange(0, 1023);
    if (shape < 1008) return in.ConsumeIntegralInRange<std::int32_t>(10, kLongestShortCount);
    if (shape < 1023) return in.ConsumeIntegralInRange<std::int32_t>(97, 104);
    return in.ConsumeIntegralInRange<std::int32_t>(745, 750);
}

// A window length or a bar count: mostly valid, often at a bound, sometimes
// anything. (749 and 750 are the series family's bounds; the other families
// draw them as valid lengths.)
std::int32_t DrawLength(FuzzedDataProvider& in) {
    static constexpr std::int32_t kBounds[] = {0, 1, 9, 10, 11, 751, -1, 749, 750};
    constexpr int kCheapBounds = kShortCounts ? 7 : 9;
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return DrawValidLength(in);
        case 1: return in.ConsumeIntegralInRange<std::int32_t>(-12, 12);
        case 2: return kBounds[in.ConsumeIntegralInRange(0, kCheapBounds - 1)];
        default: return in.ConsumeIntegral<std::int32_t>();
    }
}

// A rolling export's bar count: mostly one to three windows of its count
// (each window costs a cluster call), one draw in 32 for a short count a
// history of up to 25 windows, which reaches several workers and batches of
// windows (the fuzz build starts a thread for 50 us of estimated work,
// cmake/Sanitizers.cmake), else any count up to a few bars past one window
// of a short count, most of them too few for one. A long count gets one
// window at most.
std::int32_t DrawBars(FuzzedDataProvider& in, std::int32_t count) {
    const std::int64_t windowEnd = std::int64_t{count} - 1;
    const bool shortCount = windowEnd >= 0 && count <= kLongestShortCount;
    const int shape = in.ConsumeIntegralInRange(0, 511);
    if (shape >= 496 && shortCount)
        return static_cast<std::int32_t>(windowEnd + in.ConsumeIntegralInRange<std::int64_t>(0, 24));
    if (shape < 256 && windowEnd >= 0 && windowEnd <= 750)
        return static_cast<std::int32_t>(windowEnd + (shortCount ? in.ConsumeIntegralInRange<std::int64_t>(0, 2) : 0));
    return in.ConsumeIntegralInRange<std::int32_t>(-12, std::clamp(count, 0, kLongestShortCount) + 4);
}

std::int32_t DrawSmall(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int32_t>(-3, 12) : in.ConsumeIntegral<std::int32_t>();
}

// The end of a window of the drawn length; when start + length leaves the
// int32 range the window is moved to end at the range's bound instead.
void DrawEnd(Call& c, std::size_t startAt, std::size_t endAt, FuzzedDataProvider& in) {
    const std::int64_t length = DrawLength(in);
    std::int64_t start = c.args.ints[startAt];
    std::int64_t end = start + length;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    if (end > kMax) end = kMax, start = kMax - length;
    if (end < kMin) end = kMin, start = kMin - length;
    c.args.ints[startAt] = static_cast<std::int32_t>(start);
    c.args.ints[endAt] = static_cast<std::int32_t>(end);
}

std::vector<double> DrawContents(std::int64_t length, FuzzedDataProvider& in) {
    const auto n = static_cast<std::size_t>(length);
    std::vector<double> v(n, 0.0);
    const int kind = in.ConsumeIntegralInRange(0, 5);
    Random rng(in.ConsumeIntegral<std::uint64_t>());
    switch (kind) {
        case 0:  // a price-like walk
        case 4: {  // the same with a few special values in it
            double x = in.ConsumeFloatingPointInRange(1e-3, 1e3);
            const double step = in.ConsumeBool() ? 0.002 : 0.2;
            for (auto& e : v) e = x *= 1.0 + step * (rng.Uniform() - 0.5);
            if (kind == 4 && n > 0)
                for (int k = in.ConsumeIntegralInRange(1, 4); k > 0; --k)
                    v[rng.Next() % n] = Special(in);
            break;
        }
        case 1: {  // constant
            const double value = in.ConsumeBool() ? Special(in) : RawDouble(in);
            for (auto& e : v) e = value;
            break;
        }
        case 2:  // all zero
            break;
        case 3: {  // the input's own bytes, repeated
            const std::vector<std::uint8_t> bytes = in.ConsumeBytes<std::uint8_t>(n * sizeof(double));
            if (!bytes.empty())
                for (std::size_t i = 0; i < n; ++i) {
                    std::uint8_t b[sizeof(double)];
                    for (std::size_t k = 0; k < sizeof b; ++k) b[k] = bytes[(i * sizeof b + k) % bytes.size()];
                    std::memcpy(&v[i], b, sizeof b);
                }
            break;
        }
        default:  // special values everywhere
            for (auto& e : v) e = kSpecial[rng.Next() % kSpecialCount];
            break;
    }
    return v;
}

// The status validation must return, or 0. The rules themselves are the
// library's (checked against cases derived by hand in validate_test.cpp and
// per export in the status tests); what is checked here is that every
// export applies each rule its parameters call for, first failure first, in
// the order window or count, smoothing, shift, channel, softening.
int ExpectedStatus(const Export& e, const Args& a) {
    auto integer = [&](Role r) { return a.ints[e.IndexOf(r)]; };
    auto real = [&](Role r) { return a.reals[e.IndexOf(r)]; };
    const int statuses[] = {
        e.Has(Role::Start) ? kestrova::CheckWindow(integer(Role::Start), integer(Role::End)) : 0,
        e.Has(Role::Count) ? kestrova::CheckCount(integer(Role::Count)) : 0,
        e.Has(Role::Width) ? kestrova::CheckSmoothing(real(Role::Width), real(Role::Damping)) : 0,
        e.Has(Role::Shift) ? kestrova::CheckShift(real(Role::Shift)) : 0,
        e.Has(Role::Channel) ? kestrova::CheckChannel(integer(Role::Channel)) : 0,
        e.Has(Role::Softening) ? kestrova::CheckSoftening(real(Role::Softening)) : 0,
    };
    for (int status : statuses)
        if (status != 0) return status;
    return 0;
}

Call DrawCall(const Export& e, FuzzedDataProvider& in) {
    Call c;
    c.target = &e;
    for (std::size_t i = 0; i < e.roles.size(); ++i) {
        switch (e.roles[i]) {
            case Role::Start: c.args.ints[i] = DrawStart(in); break;
            case Role::End: DrawEnd(c, e.IndexOf(Role::Start), i, in); break;
            case Role::Count: c.args.ints[i] = DrawLength(in); break;
            case Role::Mode:
            case Role::Channel:
            case Role::Threads: c.args.ints[i] = DrawSmall(in); break;
            case Role::FirstBar: c.args.ints[i] = DrawStart(in); break;
            default:
                if (KindOf(e.roles[i]) == Kind::Real) c.args.reals[i] = DrawReal(e.roles[i], in);
                break;
        }
    }
    // The bars of a rolling export follow its count, drawn after it.
    if (e.Rolling()) c.args.ints[e.IndexOf(Role::Bars)] = DrawBars(in, c.args.ints[e.IndexOf(Role::Count)]);
    c.status = ExpectedStatus(e, c.args);
    c.Settle();
    // An output may be one of the read-only inputs where the export allows it.
    std::vector<int> inputs;
    for (std::size_t i = 0; i < e.roles.size(); ++i)
        if (e.roles[i] == Role::Input) inputs.push_back(static_cast<int>(i));
    for (std::size_t i = 0; i < e.roles.size(); ++i) {
        if (KindOf(e.roles[i]) != Kind::Series) continue;
        if (e.roles[i] == Role::Output && !inputs.empty() && in.ConsumeIntegralInRange(0, 3) == 0) {
            c.sharedWith[i] = inputs[in.ConsumeIntegralInRange<std::size_t>(0, inputs.size() - 1)];
            continue;
        }
        c.contents[i] = DrawContents(c.length, in);
    }
    return c;
}

std::string Describe(const Call& c) {
    std::string s = c.target->name;
    s += "(";
    for (std::size_t i = 0; i < c.target->roles.size(); ++i) {
        char value[64] = "series";
        if (KindOf(c.target->roles[i]) == Kind::Int) std::snprintf(value, sizeof value, "%" PRId32, c.args.ints[i]);
        if (KindOf(c.target->roles[i]) == Kind::Real) std::snprintf(value, sizeof value, "%.17g", c.args.reals[i]);
        if (c.sharedWith[i] >= 0) std::snprintf(value, sizeof value, "= %s", c.target->names[static_cast<std::size_t>(c.sharedWith[i])].data());
        s += (i ? ", " : "") + std::string(c.target->names[i]) + " " + value;
    }
    return s + ")";
}

[[noreturn]] void Fail(const Call& c, const char* what) {
    std::fprintf(stderr, "\n%s\n  in %s\n  first %" PRId64 ", length %" PRId64 ", expected status %d\n", what,
                 Describe(c).c_str(), c.first, c.length, c.status);
    std::abort();
}

// Overwrites the stack below the caller with `pattern`, where the export's
// working storage will lie.
[[gnu::noinline]] void DirtyStack(unsigned char pattern) {
    unsigned char area[512 * 1024];
    std::memset(area, pattern, sizeof area);
    asm volatile("" : : "r"(area) : "memory");
}

struct Outcome {
    double result;
    std::vector<std::vector<double>> series;  // per parameter, after the call
};

[[gnu::noinline]] bool RunOnce(const Call& c, unsigned char dirt, kestrova::SimdLevel level, Outcome& out) {
    BoundCall bound(c);
    if (!bound.Bind()) return false;
    if (!kestrova::ForceSimdLevel(level)) kestrova::UnforceSimdLevel();
    DirtyStack(dirt);
    out.result = bound.Run();
    out.series.assign(c.target->roles.size(), {});
    for (std::size_t i = 0; i < c.target->roles.size(); ++i)
        if (KindOf(c.target->roles[i]) == Kind::Series && c.sharedWith[i] < 0)
            out.series[i].assign(bound.Window(i), bound.Window(i) + c.length);
    return true;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// The same bits, except that any NaN equals any NaN. Which NaN an operation
// passes on (its sign and payload) depends on the order in which the
// compiler puts the operands of an addition or a multiplication, so it
// differs between the SSE2 and the AVX2 code and between builds.
bool SameValue(double a, double b) { return kestrova_test::SameBits(a, b) || (std::isnan(a) && std::isnan(b)); }

bool SameValues(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameValue(a[i], b[i])) return false;
    return true;
}

// `wide`: the level of the second run, AVX2 or AVX-512 (else the best the
// processor has).
void Check(const Call& c, kestrova::SimdLevel wide) {
    Outcome a, b;
    if (!RunOnce(c, 0x00, kestrova::SimdLevel::kSse2, a)) return;
    if (c.status != 0 && !(a.result == c.status)) Fail(c, "a refused call returned another result");
    RunOnce(c, 0xFF, wide, b);
    if (!SameValue(a.result, b.result))
        Fail(c, "the result depends on leftover stack contents or on the instruction set");
    for (std::size_t i = 0; i < a.series.size(); ++i) {
        if (!SameValues(a.series[i], b.series[i]))
            Fail(c, "a series depends on leftover stack contents or on the instruction set");
        bool shared = false;
        for (int s : c.sharedWith) shared = shared || s == static_cast<int>(i);
        const bool readOnly =
            c.target->roles[i] == Role::Input || (c.target->roles[i] == Role::Pair && c.target->Rolling());
        if (readOnly && !shared && !SameBits(a.series[i], c.contents[i]))
            Fail(c, "a read-only input was changed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& family = Family();
    FuzzedDataProvider in(data, size);
    const Export& e = *family[in.ConsumeIntegralInRange<std::size_t>(0, family.size() - 1)];
    const Call call = DrawCall(e, in);
    // Drawn last, so that an input's other draws do not depend on it.
    Check(call, in.ConsumeBool() ? kestrova::SimdLevel::kAvx2 : kestrova::SimdLevel::kAvx512);
    return 0;
}
