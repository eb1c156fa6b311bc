#include "status.h"

#include <cmath>

#include <fmt/format.h>

namespace kestrova_cli {
namespace {

const char* SharedMeaning(int code) {
    switch (code) {
    case -1: return "the bar count exceeds 750";
    case -2: return "the bar count is below 10";
    case -3: return "damping is zero while width is not";
    case -4: return "width is negative (or NaN)";
    case -5: return "damping is negative (or NaN)";
    case -6: return "the window ends before it starts";
    case -7: return "a series cannot be normalised: it is zero over the whole window";
    case -8: return "a correlation is degenerate: one input is zero over the whole window";
    case -9: return "a Taylor sum did not converge within 50 terms";
    case -10: return "shift is greater than 20";
    case -11: return "shift is less than -20 (or NaN)";
    case -12: return "the channel is outside 1 ... 10";
    case -13: return "softening is below 1e-9 (or NaN)";
    default: return nullptr;
    }
}

constexpr const char* kBlockCurrency[] = {"USD", "EUR", "GBP", "CHF", "JPY"};

// The two series of correlation k of each currency block of the raw layer.
constexpr const char* kCorrelated[5][6] = {
    {"1/EURUSD with 1/GBPUSD", "1/EURUSD with USDCHF", "1/EURUSD with USDJPY", "1/GBPUSD with USDJPY",
     "1/GBPUSD with USDCHF", "USDJPY with USDCHF"},
    {"EURUSD with EURGBP", "EURUSD with EURCHF", "EURUSD with EURJPY", "EURGBP with EURCHF", "EURGBP with EURJPY",
     "EURCHF with EURJPY"},
    {"GBPUSD with GBPCHF", "GBPUSD with GBPJPY", "GBPCHF with GBPJPY", "1/EURGBP with GBPUSD",
     "1/EURGBP with GBPCHF", "1/EURGBP with GBPJPY"},
    {"1/GBPCHF with 1/USDCHF", "1/GBPCHF with 1/EURCHF", "1/GBPCHF with CHFJPY", "1/USDCHF with 1/EURCHF",
     "1/USDCHF with CHFJPY", "1/EURCHF with CHFJPY"},
    {"1/GBPJPY with 1/USDJPY", "1/GBPJPY with 1/EURJPY", "1/GBPJPY with 1/CHFJPY", "1/USDJPY with 1/EURJPY",
     "1/USDJPY with 1/CHFJPY", "1/EURJPY with 1/CHFJPY"}};

// Meaning of a cluster code -(100 b + 10 + k) or -(100 b + 16), or nothing.
std::string ClusterMeaning(int code) {
    const int block = -code / 100, rest = -code % 100;
    if (block < 1 || block > 5 || rest < 10 || rest > 16) return {};
    if (rest == 16) {
        return fmt::format("the {} cluster index cannot be scaled: it is zero (or NaN) over the whole window",
                           kBlockCurrency[block - 1]);
    }
    return fmt::format("the shape correlation of {} in the {} block is degenerate: one of them is zero over the "
                       "whole window",
                       kCorrelated[block - 1][rest - 10], kBlockCurrency[block - 1]);
}

}  // namespace

bool IsStatusCode(double result) {
    if (!(result < 0.0) || result != std::floor(result) || result < -516.0) return false;
    const int code = static_cast<int>(result);
    return SharedMeaning(code) != nullptr || !ClusterMeaning(code).empty();
}

std::string DescribeResult(double result) {
    if (std::isnan(result)) return "result NaN: the prices lead to an undefined value (a zero or infinite price?)";
    if (IsStatusCode(result)) {
        const int code = static_cast<int>(result);
        const char* shared = SharedMeaning(code);
        return fmt::format("status {}: {}", code, shared ? std::string(shared) : ClusterMeaning(code));
    }
    if (result < 0.0) {
        return fmt::format("result {}: the raw layer's product of correlation coefficients is negative, so the "
                           "layers above it write nothing",
                           result);
    }
    return fmt::format("result {}", result);
}

}  // namespace kestrova_cli
