#include "rolling/engine.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <limits>

#include "core/storage.h"
#include "layers/run_layer.h"
#include "rolling/policy.h"
#include "rolling/workers.h"
#include "series/spectral/batch.h"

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
DoubleResult CallLayer(Layer layer, const Params& p, Window& w) {
    PairSeries pairs;
    for (int k = 0; k < kPairCount; ++k) pairs[static_cast<std::size_t>(k)] = w.prices[k];
    double* o[kestrova_layers::kMaxOutputs];
    for (int k = 0; k < kestrova_layers::kMaxOutputs; ++k) o[k] = w.outputs[k];
    return RunLayer(layer, p, pairs, o, w.ws);
}

// A batch of consecutive windows' spectrally filtered series (see
// FilterWindowsSpectrally): 480 KB in 64-bit code, so it lives only on the
// threads the engine starts, never on the caller's stack.
struct Batch {
    alignas(64) double filtered[kPairCount][kMaxBars * kMaxWindowBatch];
};

// The earliest failing window one worker met.
struct Failure {
    int bar = INT_MAX;
    double result = 0.0;
};

struct Job {
    const RollingRequest& request;
    int outputCount;
    int batch;  // windows a batched worker takes at a time; 1: none batched
    std::atomic<int> next;  // the next bar to compute
    Failure failures[kMaxWorkers];
};

// Writes the window's outputs at `bar`; returns the layer's result.
DoubleResult Finish(Job& job, Window& w, int bar, double result) {
    const RollingRequest& r = job.request;
    const int count = r.params.count;
    const bool failed = kestrova_layers::IsFailedResult(r.layer, result);
    for (int o = 0; o < job.outputCount; ++o)
        r.outputs[o][bar] = failed ? std::numeric_limits<double>::quiet_NaN() : w.outputs[o][count - 1];
    return result;
}

// The window ending at `bar`; returns the layer's result.
DoubleResult ComputeBar(Job& job, Window& w, int bar) {
    const RollingRequest& r = job.request;
    const int count = r.params.count;
    const int start = bar - count + 1;
    for (int k = 0; k < kPairCount; ++k) std::copy_n(r.pairs[k] + start, count, w.prices[k]);
    return Finish(job, w, bar, CallLayer(r.layer, r.params, w));
}

void Record(Failure& failure, Layer layer, int bar, double result) {
    // Each worker takes bars in increasing order, so its first failure is
    // its earliest.
    if (failure.bar == INT_MAX && kestrova_layers::IsFailedResult(layer, result)) failure = {bar, result};
}

// The job.batch windows ending at first ... first + job.batch - 1, all
// within the history. A layer call in a mode that filters spectrally is
// that filter followed by the call in mode 0, so the windows are filtered
// together and each runs its layer in mode 0 on its own filtered series.
// Without a table (or with the level forced to another batch size
// meanwhile) each window is computed alone.
void ComputeBatch(Job& job, Window& w, Batch& batch, int first, Failure& failure) {
    const RollingRequest& r = job.request;
    const int count = r.params.count;
    const int start = first - count + 1;
    const double* prices[kPairCount];
    double* filtered[kPairCount];
    for (int k = 0; k < kPairCount; ++k) prices[k] = r.pairs[k] + start, filtered[k] = batch.filtered[k];
    const bool together =
        FilterWindowsSpectrally(count, r.params.width, r.params.damping, job.batch, prices, filtered);
    Params unfiltered = r.params;
    unfiltered.mode = 0;
    for (int i = 0; i < job.batch; ++i) {
        const int bar = first + i;
        if (!together) {
            Record(failure, r.layer, bar, ComputeBar(job, w, bar));
            continue;
        }
        for (int k = 0; k < kPairCount; ++k)
            for (int j = 0; j < count; ++j) w.prices[k][j] = batch.filtered[k][j * job.batch + i];
        Record(failure, r.layer, bar, Finish(job, w, bar, CallLayer(r.layer, unfiltered, w)));
    }
}

// A worker on a started thread, taking job.batch windows at a time; the
// last windows, too few for a batch, one at a time.
void WorkInBatches(void* context, int worker) {
    Job& job = *static_cast<Job*>(context);
    Window w;
    Batch batch;
    for (;;) {
        const int first = job.next.fetch_add(job.batch, std::memory_order_relaxed);
        if (first >= job.request.bars) break;
        if (first + job.batch <= job.request.bars) {
            ComputeBatch(job, w, batch, first, job.failures[worker]);
            continue;
        }
        for (int bar = first; bar < job.request.bars; ++bar)
            Record(job.failures[worker], job.request.layer, bar, ComputeBar(job, w, bar));
    }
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
    const int batch = WindowBatchSize();
    const bool batched = BatchWindows(windows, request.params.count, request.params.mode, batch);
    Job job{request, kestrova_layers::Info(request.layer).outputCount, batched ? batch : 1, {begin}, {}};
    // The batched workers need more stack than a caller may have: they run
    // on started threads only, and when none can be started the calling
    // thread does the work window by window.
    if (!batched)
        RunWorkers(workers, Work, &job);
    else if (RunWorkersOnThreads(workers, WorkInBatches, &job) == 0)
        Work(&job, 0);
    Failure earliest;
    for (const Failure& f : job.failures)
        if (f.bar < earliest.bar) earliest = f;
    return earliest.result;
}

}  // namespace kestrova
