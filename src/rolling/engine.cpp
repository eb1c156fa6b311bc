#include "rolling/engine.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <limits>

#include "core/storage.h"
#include "layers/run_layer.h"
#include "rolling/policy.h"
#include "rolling/workers.h"

namespace kestrova {
namespace {

using kestrova_layers::Layer;
using kestrova_layers::Params;

// One worker's room for a window: the copies of the prices, the layer's
// outputs and its working storage. About 200 KB, on the worker's stack.
struct Window {
    double prices[kPairCount][kMaxBars];
    double outputs[kestrova_layers::kMaxOutputs][kMaxBars];
    SignalsScratch ws;  // the widest layer's scratch, which holds every lower layer's
};

// The layer on one window.
double CallLayer(Layer layer, const Params& p, Window& w) {
    PairSeries pairs;
    for (int k = 0; k < kPairCount; ++k) pairs[static_cast<std::size_t>(k)] = w.prices[k];
    double* o[kestrova_layers::kMaxOutputs];
    for (int k = 0; k < kestrova_layers::kMaxOutputs; ++k) o[k] = w.outputs[k];
    return RunLayer(layer, p, pairs, o, w.ws);
}

// The earliest failing window one worker met.
struct Failure {
    int bar = INT_MAX;
    double result = 0.0;
};

struct Job {
    const RollingRequest& request;
    int outputCount;
    std::atomic<int> next;  // the next bar to compute
    Failure failures[kMaxWorkers];
};

// The window ending at `bar`; returns the layer's result.
double ComputeBar(Job& job, Window& w, int bar) {
    const RollingRequest& r = job.request;
    const int count = r.params.count;
    const int start = bar - count + 1;
    for (int k = 0; k < kPairCount; ++k) std::copy_n(r.pairs[k] + start, count, w.prices[k]);
    const double result = CallLayer(r.layer, r.params, w);
    const bool failed = kestrova_layers::IsFailedResult(r.layer, result);
    for (int o = 0; o < job.outputCount; ++o)
        r.outputs[o][bar] = failed ? std::numeric_limits<double>::quiet_NaN() : w.outputs[o][count - 1];
    return result;
}

void Record(Failure& failure, Layer layer, int bar, double result) {
    // Each worker takes bars in increasing order, so its first failure is
    // its earliest.
    if (failure.bar == INT_MAX && kestrova_layers::IsFailedResult(layer, result)) failure = {bar, result};
}

void Work(void* context, int worker) {
    Job& job = *static_cast<Job*>(context);
    Window w;
    for (;;) {
        const int bar = job.next.fetch_add(1, std::memory_order_relaxed);
        if (bar >= job.request.bars) break;
        Record(job.failures[worker], job.request.layer, bar, ComputeBar(job, w, bar));
    }
}

}  // namespace

DoubleResult RunRolling(const RollingRequest& request) {
    const int begin = std::max(request.first, request.params.count - 1);
    if (begin >= request.bars) return 0.0;
    const int windows = request.bars - begin;
    const int workers = ChooseWorkers(request.threads, windows, request.params.count, request.params.mode,
                                      AvailableProcessors());
    Job job{request, kestrova_layers::Info(request.layer).outputCount, {begin}, {}};
    RunWorkers(workers, Work, &job);
    Failure earliest;
    for (const Failure& f : job.failures)
        if (f.bar < earliest.bar) earliest = f;
    return earliest.result;
}

}  // namespace kestrova
