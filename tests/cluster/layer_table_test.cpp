// The layer table says which parameters each export takes. Checked against
// the exports themselves: a value the library refuses, given to a parameter
// the table lists, returns that parameter's status; given to one it does
// not list, changes nothing the call returns or writes.
#include <gtest/gtest.h>

#include "cluster_calls.h"

namespace kestrova_test {
namespace {

using kestrova_layers::Param;

struct Refusal {
    Param param;
    void (*set)(ClusterArgs&);
    double status;
};

const Refusal kRefusals[] = {
    {Param::Count, [](ClusterArgs& a) { a.count = 751; }, KESTROVA_E_TOO_LONG},
    {Param::Width, [](ClusterArgs& a) { a.width = -1.0; }, KESTROVA_E_WIDTH_NEGATIVE},
    {Param::Damping, [](ClusterArgs& a) { a.damping = -1.0; }, KESTROVA_E_DAMPING_NEGATIVE},
    {Param::Shift, [](ClusterArgs& a) { a.shift = 50.0; }, KESTROVA_E_SHIFT_TOO_HIGH},
    {Param::Channel, [](ClusterArgs& a) { a.channel = 11; }, KESTROVA_E_CHANNEL},
    {Param::Softening, [](ClusterArgs& a) { a.softening = 0.0; }, KESTROVA_E_SOFTENING},
};

TEST(LayerTable, ListsExactlyTheParametersEachExportChecks) {
    Random rng(31);
    const Prices prices = RandomPrices(rng, 60);
    for (const auto& e : AllClusterExports()) {
        const auto& info = kestrova_layers::Info(e.layer);
        ClusterCall plain(prices, e.outputs);
        const ClusterArgs valid;
        const double result = plain.Run(e, valid);
        ASSERT_GT(result, 0.0) << e.name;
        for (const auto& r : kRefusals) {
            // The per-pair exports are chosen by the pair: they take no channel.
            const bool takes = info.Takes(r.param) && !(e.layer == Layer::PerPair && r.param == Param::Channel);
            ClusterArgs args;
            r.set(args);
            ClusterCall call(prices, e.outputs);
            const double got = call.Run(e, args);
            SCOPED_TRACE(e.name + " " + std::string(kestrova_layers::Info(r.param).name));
            if (takes) {
                EXPECT_EQ(got, r.status);
                EXPECT_TRUE(call.OutputsUntouched());
            } else {
                EXPECT_TRUE(SameBits(got, result));
                for (int o = 0; o < e.outputs; ++o) EXPECT_TRUE(SameSeries(call.Output(o), plain.Output(o)));
            }
        }
    }
}

}  // namespace
}  // namespace kestrova_test
