// Calls of every export with the arguments a chart passes, as jobs for
// ExpectThreadsMatchSerial: the load test runs every export of the list, the
// concurrency tests the exports of their section.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "concurrency.h"
#include "export_calls.h"
#include "test_support.h"

namespace kestrova_calls {

// Arguments of the kind a chart passes: price-like series, valid windows at
// small offsets, and parameters inside their documented ranges.
inline Call ChartCall(const Export& e, kestrova_test::Random& rng) {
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
            c.contents[i] = kestrova_test::RandomWalk(rng, static_cast<int>(c.length), rng.Uniform(0.5, 150.0));
    return c;
}

// The result followed by every series after the call.
inline kestrova_test::Observed RunCall(const Call& c) {
    BoundCall bound(c);
    if (!bound.Bind()) return {};
    kestrova_test::Observed seen{bound.Run()};
    for (std::size_t i = 0; i < c.target->roles.size(); ++i)
        if (KindOf(c.target->roles[i]) == Kind::Series)
            seen.insert(seen.end(), bound.Window(i), bound.Window(i) + c.length);
    return seen;
}

// One job per export that `chosen` accepts, in list order: a chart's call
// drawn from the seed (for ExpectThreadsMatchSerial).
template <typename Chosen>
std::vector<kestrova_test::Job> ChartJobs(Chosen chosen) {
    std::vector<kestrova_test::Job> jobs;
    for (const auto& e : AllExports()) {
        if (!chosen(e)) continue;
        jobs.push_back([&e](std::uint64_t seed) {
            kestrova_test::Random rng(seed);
            return RunCall(ChartCall(e, rng));
        });
    }
    return jobs;
}

// The title of the export list's section that lists export `name`.
inline std::string SectionOf(std::string_view name) {
    std::string section, found;
#define KESTROVA_CALLS_SECTION(title, doc) section = title;
#define KESTROVA_CALLS_EXPORT(ordinal, fn, result, typed, doc) \
    if (name == #fn) found = section;
    KESTROVA_EXPORT_LIST(KESTROVA_CALLS_SECTION, KESTROVA_CALLS_EXPORT)
#undef KESTROVA_CALLS_SECTION
#undef KESTROVA_CALLS_EXPORT
    return found;
}

}  // namespace kestrova_calls
