// Every sine of the spectral weighting and every exponential of the tanh
// paths over the fixed set of calls (tests/support/fixed_calls.h), checked
// against MPFR. The linker routes the library's calls of Sin and Exp through
// the recorders below (-Wl,--wrap, tests/maths/CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "fixed_calls.h"
#include "mpfr_reference.h"

// The linker's names for the library's own kestrova::maths::Sin and Exp.
extern "C" double __real__ZN8kestrova5maths3SinEd(double);
extern "C" double __real__ZN8kestrova5maths3ExpEd(double);

namespace {

// The rolling exports call from threads of their own.
std::mutex recorded;
std::vector<double> sineArguments, expArguments;

void Distinct(std::vector<double>& xs) {
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
}

void Record(std::vector<double>& xs, double x) {
    const std::lock_guard<std::mutex> lock(recorded);
    xs.push_back(x);
    if (xs.size() >= (std::size_t{1} << 22) && xs.size() == xs.capacity()) Distinct(xs);
}

}  // namespace

extern "C" double __wrap__ZN8kestrova5maths3SinEd(double x) {
    Record(sineArguments, x);
    return __real__ZN8kestrova5maths3SinEd(x);
}

extern "C" double __wrap__ZN8kestrova5maths3ExpEd(double x) {
    Record(expArguments, x);
    return __real__ZN8kestrova5maths3ExpEd(x);
}

namespace {

using namespace kestrova_test;

// Checks each distinct argument once.
long Misses(Fn f, std::vector<double> all, double (*ours)(double)) {
    Distinct(all);
    std::atomic<long> misses{0};
    ParallelFor(all.size(), [&](std::size_t i) {
        const double want = CorrectlyRounded(f, all[i]), got = ours(all[i]);
        if (!SameDouble(got, want) && misses++ < 5)
            ADD_FAILURE() << std::hexfloat << all[i] << ": " << got << ", not " << want;
    });
    return misses;
}

TEST(CorrectRounding, EverySineAndExponentialOfTheFixedCalls) {
    const auto closes = ReadCloses(KESTROVA_PRICES);
    ASSERT_GT(closes.size(), 6400u) << KESTROVA_PRICES;
    for (const auto& e : kestrova_calls::AllExports())
        ForEachCall(e, CiCallSet(), closes, [](const kestrova_calls::Call& c, const std::string&) {
            kestrova_calls::BoundCall bound(c);
            if (bound.Bind()) bound.Run();
        });
    // The recorders are live: the weighting and the tanh paths ran.
    ASSERT_GT(sineArguments.size(), 1000u);
    ASSERT_GT(expArguments.size(), 1000u);
    EXPECT_EQ(Misses(Fn::Sin, sineArguments, __real__ZN8kestrova5maths3SinEd), 0);
    EXPECT_EQ(Misses(Fn::Exp, expArguments, __real__ZN8kestrova5maths3ExpEd), 0);
}

}  // namespace
