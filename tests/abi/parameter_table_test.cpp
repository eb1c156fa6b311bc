// The parameter table's ordered rules are the library's checks: every export
// that takes a checked parameter, called with values on and around the
// rules' bounds (NaN and infinities included), returns the status of the
// first rule that refuses them, or a result that is no rule's status.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "abi/parameters.h"
#include "export_calls.h"
#include "test_support.h"

namespace {

using kestrova_calls::Kind;
using kestrova_calls::KindOf;
using kestrova_calls::Role;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The values drawn for each checked parameter: each rule's bound, the
// doubles either side of it, NaN and the infinities.
const std::map<std::string, std::vector<double>> kEdges = {
    {"count", {9, 10, 11, 750, 751, -5}},
    {"width", {0.0, -0.0, 2.0, -1e-300, kNaN, kInf, -kInf}},
    {"damping", {0.0, -0.0, 0.05, -1.0, kNaN, kInf}},
    {"shift", {0.0, 3.0, 20.0, std::nextafter(20.0, kInf), -20.0, std::nextafter(-20.0, -kInf), kNaN}},
    {"channel", {-1, 0, 1, 10, 11}},
    {"softening", {1e-9, std::nextafter(1e-9, 0.0), 1e-3, 0.0, kNaN, kInf}},
    {"mode", {0, 1}},
};

// Valid values of everything else: a short window, an empty history.
const std::map<std::string, double> kFixed = {
    {"start", 0}, {"end", 20}, {"bars", 0}, {"first", 0}, {"threads", 1},
    {"top", 1}, {"bottom", -1}, {"scale", 1},
};

TEST(ParameterTable, RulesGiveEveryExportsStatusInOrder) {
    kestrova_test::Random rng(22);
    constexpr int kLength = 751;
    std::vector<std::vector<double>> arrays;
    for (std::size_t k = 0; k < kestrova_calls::kMaxParams; ++k)
        arrays.push_back(kestrova_test::RandomWalk(rng, kLength, 1.0 + 0.1 * static_cast<double>(k)));
    int checked = 0;
    for (const auto& e : kestrova_calls::AllExports()) {
        ASSERT_TRUE(e.problem.empty()) << e.problem;
        const auto takes = [&](std::string_view name) {
            for (std::size_t i = 0; i < e.names.size(); ++i)
                if (e.names[i] == name && KindOf(e.roles[i]) != Kind::Series) return true;
            return false;
        };
        bool checkedHere = false;
        for (const auto& rule : kestrova_parameters::kRules) checkedHere = checkedHere || takes(rule.parameter);
        if (!checkedHere) continue;
        ++checked;
        for (int draw = 0; draw < 300; ++draw) {
            std::map<std::string_view, double> values;
            kestrova_calls::Args args;
            std::vector<std::vector<double>> copies = arrays;  // the call may rewrite them
            for (std::size_t i = 0; i < e.names.size(); ++i) {
                const std::string name(e.names[i]);
                if (KindOf(e.roles[i]) == Kind::Series) {
                    args.series[i] = copies[i].data();
                    continue;
                }
                const auto edges = kEdges.find(name);
                const double v = edges != kEdges.end()
                                     ? edges->second[rng.Next() % edges->second.size()]
                                     : kFixed.at(name);
                values[e.names[i]] = v;
                if (KindOf(e.roles[i]) == Kind::Int) args.ints[i] = static_cast<std::int32_t>(v);
                else args.reals[i] = v;
            }
            const auto* refusal = kestrova_parameters::FirstRefusal(
                takes, [&](std::string_view name) { return values.at(name); });
            const double got = e.call(args);
            std::string trace = e.name;
            for (const auto& [name, v] : values) {
                trace += ' ';
                trace += name;
                trace += '=';
                trace += std::to_string(v);
            }
            SCOPED_TRACE(trace);
            if (refusal != nullptr) {
                EXPECT_EQ(got, refusal->status) << "rule over " << refusal->parameter;
            } else {
                for (const auto& rule : kestrova_parameters::kRules)
                    EXPECT_NE(got, rule.status) << "refused although no rule does";
            }
        }
    }
    EXPECT_GT(checked, 20);  // the cluster, rolling, smoothing and Taylor exports
}

}  // namespace
