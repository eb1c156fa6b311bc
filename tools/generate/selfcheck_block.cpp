// The self-check's fixed data and expected values (block
// mql-selfcheck-values of mql/Include/KestrovaSelfCheck.mqh, shared by the
// MQL4 and MQL5 kits), computed with this build of the library. The script
// makes the same calls with the same parameters (the #defines of the block)
// and compares what the terminal's DLL returns with these values.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "blocks.h"
#include "abi/layer_call.h"
#include "kestrova.h"
#include "layers/cluster_layers.h"
#include "test_support.h"

namespace kestrova_generate {
namespace {

using Series = std::vector<double>;

constexpr int kBars = 16;
const int kPoints[] = {0, kBars / 2, kBars - 1};

// Call parameters, written into the block as #defines for the script.
constexpr double kTop = 1.0, kBottom = -1.0;
constexpr double kScale = 100.0, kShift = 2.5;
constexpr int kSpectralMode = 1, kFivePointMode = 0;
constexpr double kWidth = 0.5, kDamping = 0.02;
constexpr double kClusterScale = 1.0, kPairShift = 3.0, kSoftening = 0.5;
constexpr int kPairChannel = 4, kSignalChannel = 7;
// The rolling functions run windows of kRollingCount bars over the kBars
// bars; their check points are the last bar before the first window (left
// as it was), the first window's bar and the last.
constexpr int kRollingCount = 10;
const int kRollingPoints[] = {kRollingCount - 2, kRollingCount - 1, kBars - 1};

// Exact decimal text of a double: 17 significant digits read back to the
// same value.
std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Prices rounded to a power-of-two fraction, so that their decimal text is
// exact and the terminal reads the same doubles.
double Dyadic(double v, double steps) { return std::round(v * steps) / steps; }

// Ten pair series of kBars bars, oldest first, in pair order: four random
// walks for the majors, the crosses formed from them.
std::vector<Series> Pairs() {
    kestrova_test::Random rng(20240611);
    const Series eurusd = kestrova_test::RandomWalk(rng, kBars, 1.0850, 0.006);
    const Series gbpusd = kestrova_test::RandomWalk(rng, kBars, 1.2710, 0.006);
    const Series usdchf = kestrova_test::RandomWalk(rng, kBars, 0.8840, 0.006);
    const Series usdjpy = kestrova_test::RandomWalk(rng, kBars, 148.20, 0.006);
    std::vector<Series> pairs(10, Series(kBars));
    for (int i = 0; i < kBars; ++i) {
        const double values[10] = {
            eurusd[i], gbpusd[i], usdchf[i], usdjpy[i],
            eurusd[i] / gbpusd[i], eurusd[i] * usdchf[i], eurusd[i] * usdjpy[i],
            gbpusd[i] * usdchf[i], gbpusd[i] * usdjpy[i], usdjpy[i] / usdchf[i],
        };
        for (int p = 0; p < 10; ++p) {
            const bool yen = p == 3 || p == 6 || p == 8 || p == 9;  // USDJPY, EURJPY, GBPJPY, CHFJPY
            pairs[p][i] = Dyadic(values[p], yen ? 256.0 : 16384.0);
        }
    }
    return pairs;
}

// A series that crosses zero, for the normalisations: eighths in [-3, 3].
Series Wave() {
    Series w(kBars);
    for (int i = 0; i < kBars; ++i) w[i] = ((i * 37) % 49 - 24) / 8.0;
    return w;
}

struct Block {
    std::ostringstream text;

    void Define(const char* name, const std::string& value) { text << "#define " << name << " " << value << "\n"; }
    // A double constant keeps its decimal point, so it reads as a double.
    void Define(const char* name, double value) {
        std::string number = Number(value);
        if (number.find_first_of(".e") == std::string::npos) number += ".0";
        Define(name, number);
    }
    void Array(const std::string& type, const std::string& name, const std::vector<std::string>& items) {
        text << type << " " << name << "[" << items.size() << "] =\n{\n";
        for (std::size_t i = 0; i < items.size(); ++i) {
            text << (i % 6 == 0 ? "   " : " ") << items[i] << (i + 1 < items.size() ? "," : "");
            if (i % 6 == 5 || i + 1 == items.size()) text << "\n";
        }
        text << "};\n";
    }
    void Doubles(const std::string& name, const Series& values) {
        std::vector<std::string> items;
        for (double v : values) items.push_back(Number(v));
        Array("double", name, items);
    }
};

// The expected values of one call: its result, then the check points of each
// array it writes, in parameter order.
Series Expect(double result, std::initializer_list<const Series*> outputs, const int (&points)[3] = kPoints) {
    Series values{result};
    for (const Series* output : outputs)
        for (int p : points) values.push_back((*output)[p]);
    return values;
}

}  // namespace

std::string MqlSelfCheckValues() {
    const std::vector<Series> pairs = Pairs();
    const Series wave = Wave();
    Block b;
    // The call parameters, in the block's order: whole numbers as they are,
    // the others as doubles.
    const struct {
        const char* name;
        double value;
        bool whole;
    } defines[] = {
        {"KC_BARS", kBars, true},
        {"KC_TOP", kTop, false},
        {"KC_BOTTOM", kBottom, false},
        {"KC_SCALE", kScale, false},
        {"KC_SHIFT", kShift, false},
        {"KC_SPECTRAL_MODE", kSpectralMode, true},
        {"KC_FIVE_POINT_MODE", kFivePointMode, true},
        {"KC_WIDTH", kWidth, false},
        {"KC_DAMPING", kDamping, false},
        {"KC_CLUSTER_SCALE", kClusterScale, false},
        {"KC_PAIR_SHIFT", kPairShift, false},
        {"KC_SOFTENING", kSoftening, false},
        {"KC_PAIR_CHANNEL", kPairChannel, true},
        {"KC_SIGNAL_CHANNEL", kSignalChannel, true},
    };
    for (const auto& d : defines) {
        if (d.whole) b.Define(d.name, std::to_string(static_cast<int>(d.value)));
        else b.Define(d.name, d.value);
    }
    b.Array("int", "KcPoints", {std::to_string(kPoints[0]), std::to_string(kPoints[1]), std::to_string(kPoints[2])});
    b.Define("KC_ROLLING_COUNT", std::to_string(kRollingCount));
    b.Array("int", "KcRollingPoints", {std::to_string(kRollingPoints[0]), std::to_string(kRollingPoints[1]),
                                       std::to_string(kRollingPoints[2])});
    b.text << "// Ten pair series of KC_BARS bars each, oldest bar first, in pair order.\n"
           << "double KcPrices[" << 10 * kBars << "] =\n{\n";
    const char* const names[10] = {"EURUSD", "GBPUSD", "USDCHF", "USDJPY", "EURGBP",
                                   "EURCHF", "EURJPY", "GBPCHF", "GBPJPY", "CHFJPY"};
    for (int p = 0; p < 10; ++p) {
        b.text << "   // " << names[p] << "\n";
        for (int i = 0; i < kBars; ++i)
            b.text << (i % 8 == 0 ? "   " : " ") << Number(pairs[p][i]) << (p < 9 || i + 1 < kBars ? "," : "")
                   << (i % 8 == 7 ? "\n" : "");
    }
    b.text << "};\n";
    b.Doubles("KcWave", wave);

    // Fresh copies for each call: the cluster functions smooth their pair
    // arrays in place.
    auto copies = [&] { return pairs; };
    Series s, out(kBars, 0.0), product(kBars, 0.0);

    s = pairs[0];
    b.Doubles("KcExpectNormRange", Expect(NormRange(0, kBars, kTop, kBottom, s.data()), {&s}));
    s = wave;
    b.Doubles("KcExpectNormToTrueMax", Expect(NormToTrueMax(0, kBars, s.data()), {&s}));
    s = wave;
    b.Doubles("KcExpectNormToHypTan", Expect(NormToHypTan(0, kBars, s.data()), {&s}));
    Series first = pairs[0], second = pairs[1];
    b.Doubles("KcExpectGetPairCorrLinear",
              Expect(GetPairCorrLinear(0, kBars, first.data(), second.data(), product.data()), {&product}));
    second = pairs[2];
    b.Doubles("KcExpectGetPairCorrShape",
              Expect(GetPairCorrShape(0, kBars, first.data(), second.data(), product.data()), {&product}));
    b.Doubles("KcExpectGetFirstDeriv", Expect(GetFirstDeriv(0, kBars, kScale, first.data(), out.data()), {&out}));
    s = pairs[0];
    b.Doubles("KcExpectGetSmoothing", Expect(GetSmoothing(kBars, kSpectralMode, kWidth, kDamping, s.data()), {&s}));
    b.Doubles("KcExpectGetTaylorSum", Expect(GetTaylorSum(0, kBars, kShift, kScale, first.data(), out.data()), {&out}));

    // The cluster and rolling functions, each called by name on fresh copies
    // of the pairs; the rolling ones only read them, and every output starts
    // at 0, so that the bars before the first window show they are left.
    const auto cluster = [&](const std::string& name, kestrova_layers::Params params, int outputs,
                             bool rolling = false, const int (&points)[3] = kPoints) {
        std::vector<Series> p = copies();
        std::vector<Series> o(static_cast<std::size_t>(outputs), Series(kBars, 0.0));
        const double* in[10];
        double* at[kestrova_layers::kMaxOutputs] = {};
        for (int k = 0; k < 10; ++k) in[k] = p[static_cast<std::size_t>(k)].data();
        for (int k = 0; k < outputs; ++k) at[k] = o[static_cast<std::size_t>(k)].data();
        const double r = kestrova::CallLayerExport(name, params, in, at, {kBars, 0, 0});
        std::vector<const Series*> written;
        // The raw layer's EURUSD series shows its smoothing in place.
        if (name == "GetRawClusterIndexes") written.push_back(&p[0]);
        for (const Series& series : o) written.push_back(&series);
        Series values{r};
        for (const Series* series : written)
            for (int point : (rolling ? kRollingPoints : points)) values.push_back((*series)[point]);
        b.Doubles("KcExpect" + name, values);
    };
    const auto params = [](int channel, int count, int mode, double shift, double softening) {
        return kestrova_layers::Params{.channel = channel, .count = count, .mode = mode, .width = kWidth,
                                       .damping = kDamping, .shift = shift, .scale = kClusterScale,
                                       .softening = softening};
    };
    cluster("GetRawClusterIndexes", params(1, kBars, kSpectralMode, 0.0, kSoftening), 5);
    cluster("GetNDClusterIndexes", params(1, kBars, kFivePointMode, 0.0, kSoftening), 5);
    cluster("GetNormDiffIndexPair", params(kPairChannel, kBars, kFivePointMode, kPairShift, kSoftening), 4);
    for (int member = 0; member < kestrova_layers::kPairCount; ++member)
        cluster(kestrova_layers::ExportName(kestrova_layers::Layer::PerPair, member + 1),
                params(member + 1, kBars, kFivePointMode, 0.0, kSoftening), 3);
    cluster("GetNDIRHTSignals", params(kSignalChannel, kBars, kFivePointMode, 0.0, kSoftening), 3);
    cluster("GetRollingRawClusterIndexes", params(1, kRollingCount, kSpectralMode, 0.0, kSoftening), 5, true);
    cluster("GetRollingNDClusterIndexes", params(1, kRollingCount, kFivePointMode, kPairShift, kSoftening), 5, true);
    cluster("GetRollingNormDiffIndexPair", params(kPairChannel, kRollingCount, kFivePointMode, 0.0, kSoftening), 4,
            true);
    cluster("GetRollingNormDiffIndexFamily", params(kSignalChannel, kRollingCount, kFivePointMode, 0.0, kSoftening),
            3, true);
    cluster("GetRollingNDIRHTSignals", params(kSignalChannel, kRollingCount, kFivePointMode, 0.0, kSoftening), 3,
            true);

    // Statuses, each from one refused call; nothing is written.
    const auto refused = [&](const std::string& name, const kestrova_layers::Params& args) {
        std::vector<Series> p = copies();
        std::vector<Series> o(kestrova_layers::kMaxOutputs, Series(kBars, 0.0));
        const double* in[10];
        double* at[kestrova_layers::kMaxOutputs];
        for (int k = 0; k < 10; ++k) in[k] = p[static_cast<std::size_t>(k)].data();
        for (int k = 0; k < kestrova_layers::kMaxOutputs; ++k) at[k] = o[static_cast<std::size_t>(k)].data();
        return kestrova::CallLayerExport(name, args, in, at);
    };
    s = pairs[0];
    const Series statuses = {
        static_cast<double>(GetSmoothing(KESTROVA_MAX_BARS + 1, kFivePointMode, kWidth, kDamping, s.data())),
        static_cast<double>(NormRange(5, 4, kTop, kBottom, s.data())),
        static_cast<double>(GetTaylorSum(0, kBars, 25.0, kScale, s.data(), out.data())),
        refused("GetNormDiffIndexPair", params(11, kBars, kFivePointMode, 0.0, kSoftening)),
        refused("GetNDIRHTSignals", params(kSignalChannel, kBars, kFivePointMode, 0.0, 0.0)),
    };
    b.Doubles("KcExpectStatuses", statuses);
    return b.text.str();
}

}  // namespace kestrova_generate
