#include "rolling.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "status.h"

namespace kestrova_cli {
namespace {

// Fresh copies of one window's prices and room for the layer's outputs.
class WindowBuffers {
public:
    WindowBuffers(int count, int seriesCount)
        : count_(std::max(count, 0)),
          prices_(static_cast<std::size_t>(kPairCount) * static_cast<std::size_t>(std::max(count, 1))),
          outputs_(static_cast<std::size_t>(seriesCount) * static_cast<std::size_t>(std::max(count, 1))) {
        const std::size_t stride = static_cast<std::size_t>(std::max(count, 1));
        for (int p = 0; p < kPairCount; ++p) pricePointers_[p] = prices_.data() + p * stride;
        for (int s = 0; s < seriesCount; ++s) outputPointers_.push_back(outputs_.data() + s * stride);
    }

    // Copies bars lastBar - count + 1 ... lastBar and calls the layer.
    double Run(const PriceTable& table, const LayerSpec& request, int lastBar) {
        const int start = lastBar - count_ + 1;
        for (int p = 0; p < kPairCount; ++p) {
            std::copy_n(table.prices[p].begin() + start, count_, pricePointers_[p]);
        }
        return CallLayer(request, pricePointers_.data(), outputPointers_.data());
    }

    // Element i of output series s of the last call.
    double Output(int s, int i) const { return outputPointers_[s][i]; }

private:
    int count_;
    std::vector<double> prices_, outputs_;
    std::array<double*, kPairCount> pricePointers_{};
    std::vector<double*> outputPointers_;
};

// The pieces a rolling history with progress is split into, one rolling
// call each: up to kProgressPieces, enough for a bar that moves, and each
// with at least kWindowsPerThread windows for every thread. Every piece
// starts its threads and waits for its slowest window, longer when another
// program holds a processor; 100 windows each keep that to a few percent
// (docs/performance.md).
constexpr int kProgressPieces = 20;
constexpr int kWindowsPerThread = 100;

int ProgressPieces(int rows, int threads) {
    return std::clamp(rows / (std::max(threads, 1) * kWindowsPerThread), 1, kProgressPieces);
}

SeriesTable EmptyTable(const LayerSpec& request, int rows) {
    SeriesTable table;
    table.names = SeriesNames(request);
    table.times.resize(static_cast<std::size_t>(rows));
    table.columns.assign(table.names.size(), std::vector<double>(static_cast<std::size_t>(rows)));
    return table;
}

// The earliest window among those ending at bars first ... last whose layer
// call fails, given the rolling call's result for them (the result of that
// window). Only the bars whose outputs the rolling call left NaN can be it,
// and each window is independent, so the first of them whose own call fails
// is the one.
// `firstOutput` is the first series the rolling call wrote, bar b at element
// b - origin.
LayerFailure EarliestFailure(const PriceTable& prices, const LayerSpec& request, int first, int last,
                             const std::vector<double>& firstOutput, int origin, double result) {
    WindowBuffers buffers(request.params.count, SeriesCount(request));
    for (int bar = first; bar <= last; ++bar) {
        if (!std::isnan(firstOutput[static_cast<std::size_t>(bar - origin)])) continue;
        const double own = buffers.Run(prices, request, bar);
        if (IsFailure(request, own)) return {bar, own};
    }
    return {last, result};  // not reached: the rolling call met a failing window
}

}  // namespace

LayerRun RollingHistory(const PriceTable& prices, const LayerSpec& request, int firstBar, int lastBar, int threads,
                        const ProgressFn& progress) {
    const int count = request.params.count;
    firstBar = std::max(firstBar, count - 1);
    const int rows = std::max(lastBar - firstBar + 1, 0);
    const int seriesCount = SeriesCount(request);
    LayerRun run{EmptyTable(request, rows), std::nullopt};
    if (rows == 0) return run;

    // The library's rolling export writes each window's values at the
    // window's last bar, so its outputs cover the bars from the first
    // window's first bar on: row r is element r + count - 1.
    std::vector<std::vector<double>> outputs(static_cast<std::size_t>(seriesCount),
                                             std::vector<double>(static_cast<std::size_t>(rows + count - 1)));
    // With progress to show, the rows go in pieces.
    const int pieces = progress ? ProgressPieces(rows, threads) : 1;
    for (int piece = 0; piece < pieces; ++piece) {
        const int begin = static_cast<int>(static_cast<long long>(rows) * piece / pieces);
        const int end = static_cast<int>(static_cast<long long>(rows) * (piece + 1) / pieces);
        // The call sees bars firstBar + begin - count + 1 ... firstBar + end - 1
        // and computes from its bar count - 1 on. It only reads the prices.
        double* in[kPairCount];
        double* out[kestrova_layers::kMaxOutputs] = {};
        for (int p = 0; p < kPairCount; ++p)
            in[p] = const_cast<double*>(prices.prices[p].data()) + (firstBar + begin - count + 1);
        for (int c = 0; c < seriesCount; ++c) out[c] = outputs[static_cast<std::size_t>(c)].data() + begin;
        const double result = CallRollingLayer(request, end - begin + count - 1, count - 1, threads, in, out);
        if (progress) progress(end, rows);
        if (result != 0.0) {
            run.failure = EarliestFailure(prices, request, firstBar + begin, firstBar + end - 1, outputs[0],
                                          firstBar - count + 1, result);
            run.table = EmptyTable(request, 0);
            return run;
        }
    }
    for (int row = 0; row < rows; ++row) {
        run.table.times[static_cast<std::size_t>(row)] = prices.times[static_cast<std::size_t>(firstBar + row)];
        for (int c = 0; c < seriesCount; ++c)
            run.table.columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(row)] =
                outputs[static_cast<std::size_t>(c)][static_cast<std::size_t>(row + count - 1)];
    }
    return run;
}

LayerRun SingleWindow(const PriceTable& prices, const LayerSpec& request, int lastBar) {
    const int count = request.params.count;
    WindowBuffers buffers(count, SeriesCount(request));
    const double result = buffers.Run(prices, request, lastBar);
    if (IsFailure(request, result)) return {EmptyTable(request, 0), LayerFailure{lastBar, result}};
    LayerRun run{EmptyTable(request, std::max(count, 0)), std::nullopt};
    for (int i = 0; i < count; ++i) {
        run.table.times[i] = prices.times[lastBar - count + 1 + i];
        for (int s = 0; s < SeriesCount(request); ++s) run.table.columns[s][i] = buffers.Output(s, i);
    }
    return run;
}

std::string FailureMessage(const PriceTable& prices, const LayerSpec& request, const LayerFailure& failure) {
    const TimeFormat format = ChooseTimeFormat(prices.times);
    return fmt::format("{} on the {} bars ending {}: {}", ExportName(request), request.params.count,
                       FormatTimestamp(prices.times[failure.bar], format), DescribeResult(failure.result));
}

}  // namespace kestrova_cli
