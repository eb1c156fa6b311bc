// Concurrency under load: many threads call every export of the list at
// once, each call on data of its own and at one of several bar counts, the
// cluster layers included. Every result and every series must match, bit for
// bit, what the same call gave when all calls ran one after another.
#include "concurrency.h"
#include "export_calls.h"

namespace {

using namespace kestrova_calls;
using namespace kestrova_test;

// Arguments of the kind a chart passes: price-like series, valid windows at
// small offsets, and parameters inside their documented ranges.
Call ChartCall(const Export& e, Random& rng) {
    // More lengths than the smoothing keeps cosine tables for, so that
    // threads also evict and rebuild tables while others read theirs.
    static constexpr std::int32_t kCounts[] = {10, 11, 64, 100, 250, 501, 750};
    const std::int32_t n = kCounts[rng.Next() % std::size(kCounts)];
    Call c;
    c.target = &e;
    for (std::size_t i = 0; i < e.roles.size(); ++i) {
        auto& integer = c.args.ints[i];
        auto& real = c.args.reals[i];
        switch (e.roles[i]) {
            case Role::Start: integer = static_cast<std::int32_t>(rng.Next() % 40); break;
            case Role::End: integer = c.args.ints[e.IndexOf(Role::Start)] + n; break;
            case Role::Count: integer = n; break;
            case Role::Mode: integer = static_cast<std::int32_t>(rng.Next() % 2); break;
            case Role::Channel: integer = 1 + static_cast<std::int32_t>(rng.Next() % 10); break;
            // A rolling export: up to eight windows, on up to four threads.
            case Role::Bars: integer = n + static_cast<std::int32_t>(rng.Next() % 8); break;
            case Role::FirstBar: integer = static_cast<std::int32_t>(rng.Next() % (n + 4)); break;
            case Role::Threads: integer = static_cast<std::int32_t>(rng.Next() % 5); break;
            case Role::Top: real = 1.0; break;
            case Role::Bottom: real = -1.0; break;
            case Role::Width: real = rng.Next() % 3 ? rng.Uniform(0.2, 3.0) : 0.0; break;
            case Role::Damping: real = rng.Uniform(0.01, 1.0); break;
            case Role::Shift: real = rng.Next() % 2 ? 0.0 : rng.Uniform(-20.0, 20.0); break;
            case Role::Scale: real = rng.Uniform(0.5, 2.0); break;
            case Role::Softening: real = rng.Uniform(1e-6, 1e-2); break;
            default: break;
        }
    }
    c.Settle();  // every argument lies in its range, so validation passes (status 0)
    for (std::size_t i = 0; i < e.roles.size(); ++i)
        if (KindOf(e.roles[i]) == Kind::Series)
            c.contents[i] = RandomWalk(rng, static_cast<int>(c.length), rng.Uniform(0.5, 150.0));
    return c;
}

// The result followed by every series after the call.
Observed RunCall(const Call& c) {
    BoundCall bound(c);
    if (!bound.Bind()) return {};
    Observed seen{bound.Run()};
    for (std::size_t i = 0; i < c.target->roles.size(); ++i)
        if (KindOf(c.target->roles[i]) == Kind::Series)
            seen.insert(seen.end(), bound.Window(i), bound.Window(i) + c.length);
    return seen;
}

std::vector<Job> EveryExport() {
    std::vector<Job> jobs;
    for (const auto& e : AllExports()) {
        jobs.push_back([&e](std::uint64_t seed) {
            Random rng(seed);
            return RunCall(ChartCall(e, rng));
        });
    }
    return jobs;
}

TEST(Load, EveryExportOnManyThreadsMatchesSerial) {
    ASSERT_EQ(TableProblems(), "");
    const std::vector<Job> jobs = EveryExport();
    // One thread first, so that a call whose result varies by itself is named
    // rather than counted among the mismatches of the threaded run.
    for (std::size_t j = 0; j < jobs.size(); ++j)
        for (std::uint64_t seed = 1; seed <= 5; ++seed)
            ASSERT_TRUE(SameObservation(jobs[j](seed), jobs[j](seed)))
                << AllExports()[j].name << " gives different results for equal calls (seed " << seed << ")";
    ExpectThreadsMatchSerial(jobs, 16, 4);
}

}  // namespace
