#include "series/spectral/table.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "series/spectral/direct.h"
#include "series/spectral/weights.h"

namespace kestrova {
namespace {

constexpr int kMaxPanels = (kMaxBars + kPanelWidth - 1) / kPanelWidth;
constexpr std::size_t kSlotDoubles = static_cast<std::size_t>(kMaxPanels) * kMaxTableRows * kPanelWidth;

// A slot's whole state, and each of its weight sets', is one word, so that
// claiming it, pinning it and letting it go are single atomic steps:
//   bits 0-15   readers holding it
//   bits 16-29  n of a table (0: never built)
//   bit 30      a weight set holds weights
//   bit 31      being built; nobody may read it
// A reader pins only what is built (incrementing the readers); a builder
// claims only what has no readers, setting the building bit in one
// compare-and-swap, and publishes with a release store. Weight sets are
// pinned only by readers of their slot, so a slot being rebuilt has none
// pinned and can empty them.
using State = std::uint32_t;
constexpr State kReaderMask = 0xFFFFu;
constexpr int kLengthShift = 16;
constexpr State kLengthMask = 0x3FFFu << kLengthShift;
constexpr State kHoldsWeights = State{1} << 30;
constexpr State kBuilding = State{1} << 31;

constexpr State Readers(State s) { return s & kReaderMask; }
constexpr int LengthOf(State s) { return static_cast<int>((s & kLengthMask) >> kLengthShift); }
constexpr bool Building(State s) { return (s & kBuilding) != 0; }
constexpr State Built(int n, State readers) { return (static_cast<State>(n) << kLengthShift) | readers; }

struct alignas(64) WeightSet {
    std::atomic<State> state{0};
    std::atomic<std::uint32_t> lastUse{0};
    // Written only while being built, read only while pinned.
    double width = 0.0, damping = 0.0;
    double sinc[kMaxBars];
    double denominator[kMaxBars];
};

struct alignas(64) Slot {
    std::atomic<State> state{0};
    std::atomic<std::uint32_t> lastUse{0};  // only steers which slot is rebuilt
    WeightSet weights[kWeightSetsPerSlot];
    alignas(64) double cosines[kSlotDoubles];
};

Slot slots[kCosineTableSlots];
std::atomic<std::uint32_t> useClock{0};

int Rows(int n) { return (n + kRowBlock - 1) / kRowBlock * kRowBlock; }
int Panels(int n) { return (n + kPanelWidth - 1) / kPanelWidth; }

template <class T>
void Touch(T& pinned) {
    pinned.lastUse.store(useClock.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Of the entries without readers, the one used longest ago, a never used one
// first; -1 when every entry is held or being built.
template <class T, int kCount>
int Unheld(T (&entries)[kCount], State& observed) {
    const std::uint32_t now = useClock.load(std::memory_order_relaxed);
    int best = -1;
    std::uint32_t bestAge = 0;
    for (int i = 0; i < kCount; ++i) {
        const State s = entries[i].state.load(std::memory_order_relaxed);
        if (Readers(s) != 0 || Building(s)) continue;
        const std::uint32_t age = s == 0 ? UINT32_MAX : now - entries[i].lastUse.load(std::memory_order_relaxed);
        if (best < 0 || age > bestAge) {
            best = i;
            bestAge = age;
            observed = s;
        }
    }
    return best;
}

// Every entry is the direct transforms' own cos(f.Argument(j, k)).
void Fill(double* data, int n) {
    const DctFactors f(n);
    const int rows = Rows(n);
    double* entry = data;
    for (int p = 0; p < Panels(n); ++p)
        for (int j = 0; j < rows; ++j)
            for (int m = 0; m < kPanelWidth; ++m) {
                const int k = p * kPanelWidth + m;
                *entry++ = (j < n && k < n) ? std::cos(f.Argument(j, k)) : 0.0;
            }
}

// Pins a built slot of length n. Sets beingBuilt when a slot of n is still
// being built.
int PinBuilt(int n, bool& beingBuilt) {
    for (int i = 0; i < kCosineTableSlots; ++i) {
        Slot& slot = slots[i];
        State s = slot.state.load(std::memory_order_acquire);
        while (LengthOf(s) == n) {
            if (Building(s)) {
                beingBuilt = true;
                break;
            }
            if (Readers(s) == kReaderMask) break;
            if (slot.state.compare_exchange_weak(s, s + 1, std::memory_order_acquire, std::memory_order_acquire)) {
                Touch(slot);
                return i;
            }
        }
    }
    return -1;
}

// Builds the table for n in the free slot used longest ago and returns it
// pinned once.
int Build(int n) {
    State observed = 0;
    const int victim = Unheld(slots, observed);
    if (victim < 0) return -1;
    Slot& slot = slots[victim];
    // Acquire: the last readers' release of the old table happens before
    // it is overwritten.
    if (!slot.state.compare_exchange_strong(observed, kBuilding | Built(n, 0), std::memory_order_acquire,
                                            std::memory_order_relaxed))
        return -1;
    for (WeightSet& w : slot.weights) w.state.store(0, std::memory_order_relaxed);
    Fill(slot.cosines, n);
    Touch(slot);
    slot.state.store(Built(n, 1), std::memory_order_release);
    return victim;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int PinWeights(Slot& slot, int n, double width, double damping) {
    for (int i = 0; i < kWeightSetsPerSlot; ++i) {
        WeightSet& w = slot.weights[i];
        State s = w.state.load(std::memory_order_acquire);
        while ((s & kHoldsWeights) != 0 && !Building(s) && Readers(s) < kReaderMask) {
            if (!w.state.compare_exchange_weak(s, s + 1, std::memory_order_acquire, std::memory_order_acquire))
                continue;
            // Pinned, so the key cannot change while it is compared.
            if (SameBits(w.width, width) && SameBits(w.damping, damping)) {
                Touch(w);
                return i;
            }
            w.state.fetch_sub(1, std::memory_order_release);
            break;
        }
    }
    State observed = 0;
    const int victim = Unheld(slot.weights, observed);
    if (victim < 0) return -1;
    WeightSet& w = slot.weights[victim];
    if (!w.state.compare_exchange_strong(observed, kBuilding, std::memory_order_acquire, std::memory_order_relaxed))
        return -1;
    w.width = width;
    w.damping = damping;
    SpectralWeightParts(n, width, damping, w.sinc, w.denominator);
    Touch(w);
    w.state.store(kHoldsWeights | 1, std::memory_order_release);
    return victim;
}

}  // namespace

std::size_t CosineTableStorageBytes() { return sizeof slots; }

PinnedCosineTable::PinnedCosineTable(int n) {
    if (n < 2 || n > kMaxBars) return;
    bool beingBuilt = false;
    slot_ = PinBuilt(n, beingBuilt);
    // While another thread builds n, a second copy would only take a slot
    // from another length: the caller evaluates directly meanwhile. A race
    // for the free slot may have been lost to a builder of n, so look once
    // more.
    if (slot_ < 0 && !beingBuilt) {
        slot_ = Build(n);
        if (slot_ < 0) slot_ = PinBuilt(n, beingBuilt);
    }
    if (slot_ >= 0) table_ = CosineTable{n, Rows(n), Panels(n), slots[slot_].cosines};
}

PinnedCosineTable::~PinnedCosineTable() {
    if (slot_ >= 0) slots[slot_].state.fetch_sub(1, std::memory_order_release);
}

PinnedWeights::PinnedWeights(const PinnedCosineTable& table, double width, double damping) {
    if (!table) return;
    set_ = PinWeights(slots[table.slot_], table.table().n, width, damping);
    if (set_ < 0) return;
    slot_ = table.slot_;
    const WeightSet& w = slots[slot_].weights[set_];
    sinc_ = w.sinc;
    denominator_ = w.denominator;
}

PinnedWeights::~PinnedWeights() {
    if (set_ >= 0) slots[slot_].weights[set_].state.fetch_sub(1, std::memory_order_release);
}

}  // namespace kestrova
