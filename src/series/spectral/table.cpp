#include "series/spectral/table.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "maths/maths.h"
#include "series/spectral/direct.h"
#include "series/spectral/weights.h"

namespace kestrova {
namespace {

// The state of a length's table, and of a weight set, is one word, so that
// pinning it, letting it go, publishing it and evicting it are single
// atomic steps:
//   bits 0-15  pins: readers of a built table, workers of one being built
//   bit 16     built (a table) or holds weights (a weight set)
//   bit 17     being built; nobody may read it
// A table's words change from absent (0) to being built and from built to
// absent only under the arena lock; pins come and go without it.
using State = std::uint32_t;
constexpr State kPinMask = 0xFFFFu;
constexpr State kBuilt = State{1} << 16;
constexpr State kBuilding = State{1} << 17;

constexpr State Pins(State s) { return s & kPinMask; }

std::atomic<std::uint32_t> useClock{0};

template <class T>
void Touch(T& entry) {
    entry.lastUse.store(useClock.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Waits by yielding the processor while `progress` keeps changing; gives up
// once it has stood still for a second.
class Patience {
public:
    bool Wait(std::uint32_t progress) {
        const auto now = std::chrono::steady_clock::now();
        if (!started_ || progress != last_) {
            started_ = true;
            last_ = progress;
            since_ = now;
        } else if (now - since_ > std::chrono::seconds(1)) {
            return false;
        }
        std::this_thread::yield();
        return true;
    }

private:
    bool started_ = false;
    std::uint32_t last_ = 0;
    std::chrono::steady_clock::time_point since_;
};

// ---- The tables ----------------------------------------------------------

struct alignas(64) Length {
    std::atomic<State> state{0};
    std::atomic<std::uint32_t> lastUse{0};  // only steers which tables are evicted
    // While being built: the next panel to claim and the panels filled.
    std::atomic<int> nextPanel{0};
    std::atomic<int> donePanels{0};
    // Byte offset of the table in the arena, written before the table is
    // marked as being built and fixed while anybody pins it.
    std::size_t offset = 0;
};

Length lengths[kMaxBars + 1];
alignas(64) double arena[kCosineArenaBytes / sizeof(double)];
// Counts the times a table lost its last reader: what waiting for room
// watches.
std::atomic<std::uint32_t> releases{0};

double* TableData(const Length& length) { return arena + length.offset / sizeof(double); }

// On Linux, asks once for the arena's aligned 2 MiB pages to be backed by
// huge pages where the system allows it (transparent huge pages in
// "madvise" or "always" mode): a cold call then walks the page tables a few
// times for its table instead of a thousand. Pages are still touched only
// when a table is built; elsewhere, and where the system refuses, nothing
// changes.
void AdviseHugePages() {
#ifdef __linux__
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(arena) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(arena) + kCosineArenaBytes) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// Every entry is the direct transforms' own Cos(f.Argument(j, k)). A full
// panel's rows below n are one run of arguments for the batch cosine, which
// takes 16 lanes at a time at AVX-512; the last panel's partial rows go one
// by one.
void FillPanel(double* data, int n, int p) {
    const DctFactors f(n);
    const int rows = CosineTableRows(n);
    const int inside = std::min(kPanelWidth, n - p * kPanelWidth);
    double* panel = data + static_cast<std::size_t>(p) * static_cast<std::size_t>(rows) * kPanelWidth;
    for (int j = 0; j < rows; ++j)
        for (int m = 0; m < kPanelWidth; ++m)
            panel[j * kPanelWidth + m] = j < n && m < inside ? f.Argument(j, p * kPanelWidth + m) : 0.0;
    if (inside == kPanelWidth)
        maths::CosInPlace(panel, n * kPanelWidth);
    else
        for (int j = 0; j < n; ++j) maths::CosInPlace(panel + j * kPanelWidth, inside);
}

// Fills panels of n's table until none is left to claim, as one of its
// pinned workers, then waits until the last panel is filled; the worker's
// pin is then a reader's. False, the pin given up, when the build stands
// still for a second.
bool HelpBuild(int n, Length& length) {
    const int panels = CosineTablePanels(n);
    double* data = TableData(length);
    for (int p; (p = length.nextPanel.fetch_add(1, std::memory_order_relaxed)) < panels;) {
        FillPanel(data, n, p);
        // The last panel filled publishes the table: every worker becomes a
        // reader at once.
        if (length.donePanels.fetch_add(1, std::memory_order_acq_rel) + 1 == panels)
            length.state.fetch_xor(kBuilding | kBuilt, std::memory_order_acq_rel);
    }
    Patience patience;
    while ((length.state.load(std::memory_order_acquire) & kBuilding) != 0)
        if (!patience.Wait(static_cast<std::uint32_t>(length.donePanels.load(std::memory_order_relaxed)))) {
            length.state.fetch_sub(1, std::memory_order_release);
            return false;
        }
    return true;
}

// Builders place tables one at a time under this lock (a few microseconds
// of bookkeeping; the cosines are computed outside it).
std::atomic<bool> arenaLocked{false};

class ArenaLock {
public:
    ArenaLock() {
        while (arenaLocked.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    }
    ~ArenaLock() { arenaLocked.store(false, std::memory_order_release); }
    ArenaLock(const ArenaLock&) = delete;
    ArenaLock& operator=(const ArenaLock&) = delete;
};

// A table in the arena as the lock holder sees it.
struct Placed {
    std::size_t begin, end;
    int n;
    bool evictable;    // built and unpinned when looked at
    std::uint32_t age;  // uses since its last
};
// Only under the lock.
Placed placed[kMaxBars + 1];

// Where a table of `bytes` goes: of the ranges whose tables are all
// evictable, the one whose most recently used table was used longest ago
// (a free range first), then the one that evicts fewest bytes. Fills
// placed[0 ... count-1], sorted by place; -1 when no range qualifies.
std::ptrdiff_t Place(std::size_t bytes, int& count) {
    const std::uint32_t now = useClock.load(std::memory_order_relaxed);
    count = 0;
    for (int m = 2; m <= kMaxBars; ++m) {
        const State s = lengths[m].state.load(std::memory_order_relaxed);
        if (s == 0) continue;
        const std::size_t begin = lengths[m].offset;
        placed[count++] = Placed{begin, begin + CosineTableBytes(m), m, s == kBuilt,
                                 now - lengths[m].lastUse.load(std::memory_order_relaxed)};
    }
    std::sort(placed, placed + count, [](const Placed& a, const Placed& b) { return a.begin < b.begin; });
    std::ptrdiff_t best = -1;
    std::uint32_t bestAge = 0;
    std::size_t bestEvicted = 0;
    int first = 0;  // first table ending after the range's start
    for (int c = -1; c < count; ++c) {
        const std::size_t begin = c < 0 ? 0 : placed[c].end;
        const std::size_t end = begin + bytes;
        if (end > kCosineArenaBytes) break;
        while (first < count && placed[first].end <= begin) ++first;
        std::uint32_t age = UINT32_MAX;
        std::size_t evicted = 0;
        bool usable = true;
        for (int i = first; i < count && placed[i].begin < end; ++i) {
            usable = usable && placed[i].evictable;
            age = std::min(age, placed[i].age);
            evicted += placed[i].end - placed[i].begin;
        }
        if (usable && (best < 0 || age > bestAge || (age == bestAge && evicted < bestEvicted))) {
            best = static_cast<std::ptrdiff_t>(begin);
            bestAge = age;
            bestEvicted = evicted;
        }
    }
    return best;
}

enum class Start { kStarted, kTaken, kFull };

// Claims room for n's table, evicting what is in the way, and marks it as
// being built with the caller as its one worker. kTaken when another
// thread got to n first; kFull when the tables in every range are pinned.
Start StartBuild(int n) {
    const ArenaLock lock;
    static bool advised = false;
    if (!advised) AdviseHugePages(), advised = true;
    Length& length = lengths[n];
    if (length.state.load(std::memory_order_relaxed) != 0) return Start::kTaken;
    const std::size_t bytes = CosineTableBytes(n);
    for (;;) {
        int count = 0;
        const std::ptrdiff_t at = Place(bytes, count);
        if (at < 0) return Start::kFull;
        const std::size_t begin = static_cast<std::size_t>(at), end = begin + bytes;
        bool evicted = true;
        for (int i = 0; i < count; ++i) {
            if (placed[i].end <= begin || placed[i].begin >= end) continue;
            // Acquire: the last readers' use of the old table happens before
            // it is overwritten. Fails when a reader pinned it meanwhile.
            State expected = kBuilt;
            evicted = lengths[placed[i].n].state.compare_exchange_strong(
                          expected, 0, std::memory_order_acquire, std::memory_order_relaxed) &&
                      evicted;
        }
        if (!evicted) continue;
        length.offset = begin;
        length.nextPanel.store(0, std::memory_order_relaxed);
        length.donePanels.store(0, std::memory_order_relaxed);
        length.state.store(kBuilding | 1, std::memory_order_release);
        return Start::kStarted;
    }
}

// ---- The weight sets -----------------------------------------------------

struct alignas(64) WeightSet {
    std::atomic<State> state{0};
    std::atomic<std::uint32_t> lastUse{0};
    // Written only while being built, read only while pinned.
    int n = 0;
    double width = 0.0, damping = 0.0;
    double sinc[kMaxBars];
    double denominator[kMaxBars];
};

WeightSet weightSets[kWeightSets];

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Of the sets nobody pins, the one used longest ago, a never used one first;
// -1 when every set is pinned or being filled.
int UnpinnedSet(State& observed) {
    const std::uint32_t now = useClock.load(std::memory_order_relaxed);
    int best = -1;
    std::uint32_t bestAge = 0;
    for (int i = 0; i < kWeightSets; ++i) {
        const State s = weightSets[i].state.load(std::memory_order_relaxed);
        if (Pins(s) != 0 || (s & kBuilding) != 0) continue;
        const std::uint32_t age = s == 0 ? UINT32_MAX : now - weightSets[i].lastUse.load(std::memory_order_relaxed);
        if (best < 0 || age > bestAge) {
            best = i;
            bestAge = age;
            observed = s;
        }
    }
    return best;
}

int PinWeights(int n, double width, double damping) {
    for (int i = 0; i < kWeightSets; ++i) {
        WeightSet& w = weightSets[i];
        State s = w.state.load(std::memory_order_acquire);
        while ((s & kBuilt) != 0 && (s & kBuilding) == 0 && Pins(s) < kPinMask) {
            if (!w.state.compare_exchange_weak(s, s + 1, std::memory_order_acquire, std::memory_order_acquire))
                continue;
            // Pinned, so the key cannot change while it is compared.
            if (w.n == n && SameBits(w.width, width) && SameBits(w.damping, damping)) {
                Touch(w);
                return i;
            }
            w.state.fetch_sub(1, std::memory_order_release);
            break;
        }
    }
    State observed = 0;
    const int victim = UnpinnedSet(observed);
    if (victim < 0) return -1;
    WeightSet& w = weightSets[victim];
    if (!w.state.compare_exchange_strong(observed, kBuilding, std::memory_order_acquire, std::memory_order_relaxed))
        return -1;
    w.n = n;
    w.width = width;
    w.damping = damping;
    SpectralWeightParts(n, width, damping, w.sinc, w.denominator);
    Touch(w);
    w.state.store(kBuilt | 1, std::memory_order_release);
    return victim;
}

}  // namespace

PinnedCosineTable::PinnedCosineTable(int n, WhenFull whenFull) {
    if (n < 2 || n > kMaxBars) return;
    Length& length = lengths[n];
    Patience patience;
    for (;;) {
        State s = length.state.load(std::memory_order_acquire);
        if (s != 0 && Pins(s) < kPinMask) {
            // Acquire: a built table's entries, or a build's offset.
            if (!length.state.compare_exchange_weak(s, s + 1, std::memory_order_acquire, std::memory_order_relaxed))
                continue;
            if ((s & kBuilding) != 0 && !HelpBuild(n, length)) return;
            break;
        }
        if (s == 0) {
            const Start start = StartBuild(n);
            if (start == Start::kStarted) {
                if (!HelpBuild(n, length)) return;
                break;
            }
            if (start == Start::kTaken) continue;
            if (whenFull == WhenFull::kGiveUp) return;
        }
        // Every range of the arena pinned, or (hardly possible) the pin
        // count full: wait for readers to let go.
        if (!patience.Wait(releases.load(std::memory_order_relaxed))) return;
    }
    Touch(length);
    table_ = CosineTable{n, CosineTableRows(n), CosineTablePanels(n), TableData(length)};
}

bool CosineTableBuilt(int n) {
    return n >= 2 && n <= kMaxBars && (lengths[n].state.load(std::memory_order_relaxed) & kBuilt) != 0;
}

void ForgetCosineTables() {
    const ArenaLock lock;
    for (Length& length : lengths) {
        State expected = kBuilt;
        length.state.compare_exchange_strong(expected, 0, std::memory_order_acquire, std::memory_order_relaxed);
    }
}

PinnedCosineTable::~PinnedCosineTable() {
    if (!table_.data) return;
    if (Pins(lengths[table_.n].state.fetch_sub(1, std::memory_order_release)) == 1)
        releases.fetch_add(1, std::memory_order_relaxed);
}

PinnedWeights::PinnedWeights(const PinnedCosineTable& table, double width, double damping) {
    if (!table) return;
    set_ = PinWeights(table.table().n, width, damping);
    if (set_ < 0) return;
    sinc_ = weightSets[set_].sinc;
    denominator_ = weightSets[set_].denominator;
}

PinnedWeights::~PinnedWeights() {
    if (set_ >= 0) weightSets[set_].state.fetch_sub(1, std::memory_order_release);
}

}  // namespace kestrova
