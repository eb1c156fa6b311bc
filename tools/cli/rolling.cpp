#include "rolling.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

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

SeriesTable EmptyTable(const LayerSpec& request, int rows) {
    SeriesTable table;
    table.names = SeriesNames(request);
    table.times.resize(static_cast<std::size_t>(rows));
    table.columns.assign(table.names.size(), std::vector<double>(static_cast<std::size_t>(rows)));
    return table;
}

}  // namespace

LayerRun RollingHistory(const PriceTable& prices, const LayerSpec& request, int firstBar, int lastBar, int threads,
                        const ProgressFn& progress) {
    const int count = request.params.count;
    firstBar = std::max(firstBar, count - 1);
    const int rows = std::max(lastBar - firstBar + 1, 0);
    const int seriesCount = SeriesCount(request);
    LayerRun run{EmptyTable(request, rows), std::nullopt};
    std::vector<double> results(static_cast<std::size_t>(rows));

    constexpr int kChunk = 8;  // windows claimed at once
    std::atomic<int> next{0}, done{0}, firstFailure{INT_MAX}, running{0};
    std::mutex mutex;
    std::condition_variable finished;
    const auto worker = [&] {
        WindowBuffers buffers(count, seriesCount);
        for (;;) {
            const int begin = next.fetch_add(kChunk);
            if (begin >= rows) break;
            const int end = std::min(begin + kChunk, rows);
            for (int row = begin; row < end; ++row) {
                // Rows after a failure are not needed: the earliest failure is reported.
                if (row > firstFailure.load()) break;
                const int bar = firstBar + row;
                const double result = buffers.Run(prices, request, bar);
                results[row] = result;
                if (IsFailure(request, result)) {
                    int seen = firstFailure.load();
                    while (row < seen && !firstFailure.compare_exchange_weak(seen, row)) {
                    }
                    continue;
                }
                run.table.times[row] = prices.times[bar];
                for (int s = 0; s < seriesCount; ++s) run.table.columns[s][row] = buffers.Output(s, count - 1);
            }
            done.fetch_add(end - begin);
        }
        std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    };

    const int workers = std::clamp(threads, 1, std::max(1, (rows + kChunk - 1) / kChunk));
    running = workers;
    std::vector<std::jthread> pool;
    for (int t = 0; t < workers; ++t) pool.emplace_back(worker);
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running.load() == 0; })) {
            if (progress) progress(std::min(done.load(), rows), rows);
        }
    }
    pool.clear();
    if (progress) progress(rows, rows);

    if (firstFailure.load() != INT_MAX) {
        const int row = firstFailure.load();
        run.failure = LayerFailure{firstBar + row, results[row]};
        run.table = EmptyTable(request, 0);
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

}  // namespace kestrova_cli
