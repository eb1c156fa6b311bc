#include "layers.h"

#include <cmath>

#include <fmt/format.h>

#include "kestrova.h"
#include "pairs.h"
#include "status.h"

namespace kestrova_cli {
namespace {

using FamilyExport = double(KESTROVA_CALL*)(int32_t, int32_t, double, double, double, double*, double*, double*,
                                            double*, double*, double*, double*, double*, double*, double*, double*,
                                            double*, double*);

// The per-pair exports in pair order.
constexpr FamilyExport kFamily[kPairCount] = {
    GetNormDiffIndexEURUSD, GetNormDiffIndexGBPUSD, GetNormDiffIndexUSDCHF, GetNormDiffIndexUSDJPY,
    GetNormDiffIndexEURGBP, GetNormDiffIndexEURCHF, GetNormDiffIndexEURJPY, GetNormDiffIndexGBPCHF,
    GetNormDiffIndexGBPJPY, GetNormDiffIndexCHFJPY};

}  // namespace

int SeriesCount(const LayerSpec& request) {
    switch (request.layer) {
    case Layer::Raw:
    case Layer::ND: return kCurrencyCount;
    case Layer::Pair: return 4;
    case Layer::Family:
    case Layer::Signals: break;
    }
    return 3;
}

std::vector<std::string> SeriesNames(const LayerSpec& request) {
    if (request.layer == Layer::Raw || request.layer == Layer::ND) return {kCurrencyNames.begin(), kCurrencyNames.end()};
    std::vector<std::string> names = {std::string(kPairNames[request.pair]), std::string(BaseCurrency(request.pair)),
                                      std::string(QuoteCurrency(request.pair))};
    if (request.layer == Layer::Pair) names.push_back("energy");
    return names;
}

std::string ExportName(const LayerSpec& request) {
    switch (request.layer) {
    case Layer::Raw: return "GetRawClusterIndexes";
    case Layer::ND: return "GetNDClusterIndexes";
    case Layer::Pair: return "GetNormDiffIndexPair";
    case Layer::Family: return fmt::format("GetNormDiffIndex{}", kPairNames[request.pair]);
    case Layer::Signals: break;
    }
    return "GetNDIRHTSignals";
}

std::string LayerTitle(const LayerSpec& request) {
    switch (request.layer) {
    case Layer::Raw: return "Raw cluster indexes";
    case Layer::ND: return "ND cluster indexes";
    case Layer::Pair: return fmt::format("{} differential index", kPairNames[request.pair]);
    case Layer::Family: return fmt::format("{} differentials (per-pair export)", kPairNames[request.pair]);
    case Layer::Signals: break;
    }
    return fmt::format("{} IRHT signals", kPairNames[request.pair]);
}

std::string ParameterText(const LayerSpec& request) {
    const LayerParams& p = request.params;
    std::string text = fmt::format("count {}, mode {}, width {}, damping {}", p.count, p.mode, p.width, p.damping);
    if (request.layer == Layer::ND || request.layer == Layer::Pair || request.layer == Layer::Signals) {
        text += fmt::format(", shift {}", p.shift);
    }
    if (request.layer != Layer::Raw) text += fmt::format(", scale {}", p.scale);
    if (request.layer == Layer::Signals) text += fmt::format(", softening {}", p.softening);
    return text;
}

double CallLayer(const LayerSpec& request, double* const* in, double* const* out) {
    const LayerParams& p = request.params;
    const int channel = request.pair + 1;
    switch (request.layer) {
    case Layer::Raw:
        return GetRawClusterIndexes(p.count, p.mode, p.width, p.damping, in[0], in[1], in[2], in[3], in[4], in[5],
                                    in[6], in[7], in[8], in[9], out[0], out[1], out[2], out[3], out[4]);
    case Layer::ND:
        return GetNDClusterIndexes(p.count, p.mode, p.width, p.damping, p.shift, p.scale, in[0], in[1], in[2], in[3],
                                   in[4], in[5], in[6], in[7], in[8], in[9], out[0], out[1], out[2], out[3], out[4]);
    case Layer::Pair:
        return GetNormDiffIndexPair(channel, p.count, p.mode, p.width, p.damping, p.shift, p.scale, in[0], in[1],
                                    in[2], in[3], in[4], in[5], in[6], in[7], in[8], in[9], out[0], out[1], out[2],
                                    out[3]);
    case Layer::Family:
        // The export writes base, quote, pair; the tool's columns are pair, base, quote.
        return kFamily[request.pair](p.count, p.mode, p.width, p.damping, p.scale, in[0], in[1], in[2], in[3], in[4],
                                  in[5], in[6], in[7], in[8], in[9], out[1], out[2], out[0]);
    case Layer::Signals: break;
    }
    return GetNDIRHTSignals(channel, p.count, p.mode, p.width, p.damping, p.shift, p.scale, p.softening, in[0],
                            in[1], in[2], in[3], in[4], in[5], in[6], in[7], in[8], in[9], out[0], out[1], out[2]);
}

bool IsFailure(const LayerSpec& request, double result) {
    if (std::isnan(result)) return true;
    if (request.layer == Layer::Raw) return IsStatusCode(result);
    return result < 0.0;
}

}  // namespace kestrova_cli
