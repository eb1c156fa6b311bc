// A fixed set of calls of every export on windows of the real daily closes
// (data/ten-pairs-daily.csv): the identity test's and the correct-rounding
// test's. Each export runs every combination of the set's values for the
// scalar parameters it has (width and damping in pairs), on every window.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "export_calls.h"

namespace kestrova_test {

using CloseRow = std::array<double, 10>;

// The closes of the CSV in pair order, oldest first; empty when unreadable.
inline std::vector<CloseRow> ReadCloses(const std::string& path) {
    std::ifstream in(path);
    std::vector<CloseRow> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string field;
        std::getline(fields, field, ',');  // date
        CloseRow r{};
        for (double& v : r) {
            std::getline(fields, field, ',');
            v = std::strtod(field.c_str(), nullptr);
        }
        rows.push_back(r);
    }
    return rows;
}

struct CallSet {
    std::vector<int> counts, starts, modes, channels, windowsFrom;
    // The rolling exports: their counts, bars = count + rollingExtraBars
    // (so that rollingExtraBars + 1 windows run), their thread counts.
    std::vector<int> rollingCounts;
    int rollingExtraBars;
    std::vector<int> threads;
    std::vector<std::array<double, 2>> smoothing;  // width, damping
    std::vector<double> shifts, scales, softenings;
    std::vector<std::array<double, 2>> ranges;  // top, bottom
};

// The set CI runs: every export, four counts up to 750.
inline CallSet CiCallSet() {
    return {{10, 37, 100, 750}, {0, 7}, {0, 1}, {1, 4, 10}, {0, 4500}, {10, 100}, 4, {1, 3},
            {{0.0, 1.0}, {2.0, 0.05}, {0.8, 0.15}}, {0.0, 2.5, -4.0}, {1.0, 100.0}, {0.1, 1e-3},
            {{1.0, -1.0}, {100.0, 0.0}}};
}

// The long run's: every channel, 20 counts, five smoothing pairs, five windows.
inline CallSet FullCallSet() {
    return {{10, 11, 12, 16, 25, 33, 50, 64, 99, 100, 128, 200, 250, 333, 500, 512, 600, 700, 749, 750},
            {0, 7},
            {0, 1},
            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
            {0, 1500, 3000, 4500, 5800},
            {10, 100, 750},
            20,
            {1, 3, 8},
            {{0.0, 1.0}, {0.5, 0.01}, {2.0, 0.05}, {0.8, 0.15}, {3.0, 1.0}},
            {0.0, 2.5, -4.0},
            {1.0, 100.0},
            {0.1, 1e-3},
            {{1.0, -1.0}, {100.0, 0.0}}};
}

// Fills the series of c from the closes of rows from, from + 1, ...: the
// pair series with the closes themselves, the other series with relative
// moves scaled to a few units, which keeps tanh off saturation.
inline void FillSeries(kestrova_calls::Call& c, const std::vector<CloseRow>& closes, int from) {
    using kestrova_calls::Kind;
    using kestrova_calls::Role;
    const auto& roles = c.target->roles;
    int series = 0;
    for (std::size_t i = 0; i < roles.size(); ++i) {
        if (kestrova_calls::KindOf(roles[i]) != Kind::Series) continue;
        const std::size_t pair = static_cast<std::size_t>(series++ % 10);
        std::vector<double>& s = c.contents[i];
        s.resize(static_cast<std::size_t>(c.length));
        const double first = closes[static_cast<std::size_t>(from)][pair];
        for (std::int64_t k = 0; k < c.length; ++k) {
            const double close = closes[static_cast<std::size_t>(from + k)][pair];
            s[static_cast<std::size_t>(k)] = roles[i] == Role::Pair ? close : 40.0 * (close / first - 1.0);
        }
    }
}

// Calls visit(call, label) for every call of the set for export e, the call
// ready to bind and run, the label naming its arguments.
template <class Visit>
void ForEachCall(const kestrova_calls::Export& e, const CallSet& set, const std::vector<CloseRow>& closes,
                 Visit visit) {
    using kestrova_calls::Role;
    const std::vector<int>& counts = e.Rolling() ? set.rollingCounts : set.counts;
    std::vector<std::size_t> choices;
    for (Role r : e.roles) {
        switch (r) {
            case Role::Start: choices.push_back(set.starts.size() * counts.size()); break;
            case Role::Count: choices.push_back(counts.size()); break;
            case Role::Threads: choices.push_back(set.threads.size()); break;
            case Role::Mode: choices.push_back(set.modes.size()); break;
            case Role::Channel: choices.push_back(set.channels.size()); break;
            case Role::Top: choices.push_back(set.ranges.size()); break;
            case Role::Width: choices.push_back(set.smoothing.size()); break;
            case Role::Shift: choices.push_back(set.shifts.size()); break;
            case Role::Scale: choices.push_back(set.scales.size()); break;
            case Role::Softening: choices.push_back(set.softenings.size()); break;
            default: choices.push_back(1); break;
        }
    }
    std::vector<std::size_t> pick(e.roles.size(), 0);
    for (;;) {
        kestrova_calls::Args a;
        std::string label;
        auto note = [&](const char* name, double v) {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, " %s=%.17g", name, v);
            label += buffer;
        };
        for (std::size_t i = 0; i < e.roles.size(); ++i) {
            const std::size_t p = pick[i];
            switch (e.roles[i]) {
                case Role::Start: {
                    const int start = set.starts[p % set.starts.size()];
                    const int count = counts[p / set.starts.size()];
                    a.ints[i] = start;
                    a.ints[e.IndexOf(Role::End)] = start + count;
                    note("start", start);
                    note("end", start + count);
                    break;
                }
                case Role::Count: a.ints[i] = counts[p]; note("count", a.ints[i]); break;
                case Role::Threads: a.ints[i] = set.threads[p]; note("threads", a.ints[i]); break;
                case Role::Mode: a.ints[i] = set.modes[p]; note("mode", a.ints[i]); break;
                case Role::Channel: a.ints[i] = set.channels[p]; note("channel", a.ints[i]); break;
                case Role::Top:
                    a.reals[i] = set.ranges[p][0];
                    a.reals[e.IndexOf(Role::Bottom)] = set.ranges[p][1];
                    note("top", set.ranges[p][0]);
                    note("bottom", set.ranges[p][1]);
                    break;
                case Role::Width:
                    a.reals[i] = set.smoothing[p][0];
                    a.reals[e.IndexOf(Role::Damping)] = set.smoothing[p][1];
                    note("width", set.smoothing[p][0]);
                    note("damping", set.smoothing[p][1]);
                    break;
                case Role::Shift: a.reals[i] = set.shifts[p]; note("shift", a.reals[i]); break;
                case Role::Scale: a.reals[i] = set.scales[p]; note("scale", a.reals[i]); break;
                case Role::Softening: a.reals[i] = set.softenings[p]; note("softening", a.reals[i]); break;
                default: break;
            }
        }
        if (e.Rolling()) {  // the history ends rollingExtraBars bars after the first window
            a.ints[e.IndexOf(Role::Bars)] = a.ints[e.IndexOf(Role::Count)] + set.rollingExtraBars;
            a.ints[e.IndexOf(Role::FirstBar)] = 0;
            note("bars", a.ints[e.IndexOf(Role::Bars)]);
            note("first", 0);
        }
        for (int from : set.windowsFrom) {
            kestrova_calls::Call c;
            c.target = &e;
            c.args = a;
            c.Settle();
            FillSeries(c, closes, from);
            visit(c, label + " from=" + std::to_string(from));
        }
        std::size_t i = 0;
        while (i < pick.size() && ++pick[i] == choices[i]) pick[i++] = 0;
        if (i == pick.size()) return;
    }
}

}  // namespace kestrova_test
