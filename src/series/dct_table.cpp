#include "series/dct_table.h"

#include <atomic>
#include <cmath>
#include <cstdint>

#include "series/dct.h"

namespace kestrova {
namespace {

constexpr int kMaxPanels = (kMaxBars + kPanelWidth - 1) / kPanelWidth;
constexpr std::size_t kSlotDoubles = static_cast<std::size_t>(kMaxPanels) * kMaxTableRows * kPanelWidth;

// A slot's whole state is one word, so that claiming it, pinning it and
// letting it go are single atomic steps:
//   bits 0-15   readers holding the table
//   bits 16-30  n of the table (0: never built)
//   bit 31      being built; nobody may read it
// A reader pins only a built slot of its n (incrementing the readers); a
// builder claims only a slot without readers, by setting n and the building
// bit in one compare-and-swap, and publishes it with a release store.
using State = std::uint32_t;
constexpr State kReaderMask = 0xFFFFu;
constexpr int kLengthShift = 16;
constexpr State kBuilding = State{1} << 31;

constexpr State Readers(State s) { return s & kReaderMask; }
constexpr int LengthOf(State s) { return static_cast<int>((s & ~kBuilding) >> kLengthShift); }
constexpr bool Building(State s) { return (s & kBuilding) != 0; }
constexpr State Built(int n, State readers) { return (static_cast<State>(n) << kLengthShift) | readers; }

struct alignas(64) Slot {
    std::atomic<State> state{0};
    std::atomic<std::uint32_t> lastUse{0};  // only steers which slot is rebuilt
    alignas(64) double cosines[kSlotDoubles];
};

Slot slots[kCosineTableSlots];
std::atomic<std::uint32_t> useClock{0};

int Rows(int n) { return (n + kRowBlock - 1) / kRowBlock * kRowBlock; }
int Panels(int n) { return (n + kPanelWidth - 1) / kPanelWidth; }

void Touch(Slot& slot) {
    slot.lastUse.store(useClock.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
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

// Claims the slot without readers that was used longest ago (a never used
// one first), builds the table for n in it and returns it pinned once.
int Build(int n) {
    const std::uint32_t now = useClock.load(std::memory_order_relaxed);
    int victim = -1;
    State victimState = 0;
    std::uint32_t victimAge = 0;
    for (int i = 0; i < kCosineTableSlots; ++i) {
        const State s = slots[i].state.load(std::memory_order_relaxed);
        if (Readers(s) != 0 || Building(s)) continue;
        const std::uint32_t age = LengthOf(s) == 0 ? UINT32_MAX : now - slots[i].lastUse.load(std::memory_order_relaxed);
        if (victim < 0 || age > victimAge) {
            victim = i;
            victimState = s;
            victimAge = age;
        }
    }
    if (victim < 0) return -1;
    Slot& slot = slots[victim];
    // Acquire: the last readers' release of the old table happens before
    // it is overwritten.
    if (!slot.state.compare_exchange_strong(victimState, kBuilding | Built(n, 0), std::memory_order_acquire,
                                            std::memory_order_relaxed))
        return -1;
    Fill(slot.cosines, n);
    Touch(slot);
    slot.state.store(Built(n, 1), std::memory_order_release);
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

}  // namespace kestrova
